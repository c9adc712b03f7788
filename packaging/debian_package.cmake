# "cpack -G DEB" in the build folder makes tovin_<version>_amd64.deb: the install layout under
# /usr (Tovin's folder /usr/lib/tovin, the launcher /usr/bin/tovin, strell as /usr/bin/strell,
# the desktop entry and the icon), with the packages it needs to run declared.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tovin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Java IDE for students, with the strell re-indenter")
# Debian shows these lines as they are: each within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Tovin edits one Java source file and drives an installed JDK: Compile and
Run buttons, the compiler's messages under the editor with hints in plain
words, a console window for the program, wizards that start new programs
from templates, and tools such as Indent Code and a cross reference. It
finds an installed JDK by itself.
strell re-indents a C, C++ or Java file and works on its own from a
terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tovin developers <tovin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt 6, C and C++ libraries the programs link. The editor and the
# message list ask for "Courier New" and the help and about texts for Helvetica; the
# Liberation fonts are the ones fontconfig puts in their place with the same widths, so the
# text lays out as designed. A recommended package is left out by --no-install-recommends,
# hence a dependency.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Without a JDK Tovin starts and edits, but cannot compile; the student may also pick another.
# Without JUnit (junit5) Test says how to get it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "openjdk-17-jdk | default-jdk, junit5")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian asks of every package beside its programs: the copyright file, the changelog
# and a manual page per program, the last two compressed with gzip -9n (no name or time stamp
# inside, so a rebuild gives the same bytes). The lintian overrides give the reason for each
# finding that is deliberate.
set(TOVIN_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
install(FILES ${TOVIN_DEBIAN_DIR}/copyright DESTINATION share/doc/tovin)
install(FILES ${TOVIN_DEBIAN_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME tovin)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share\")
  foreach(pair \"changelog;doc/tovin/changelog.gz\" \"tovin.1;man/man1/tovin.1.gz\"
               \"strell.1;man/man1/strell.1.gz\")
    list(GET pair 0 source)
    list(GET pair 1 target)
    get_filename_component(folder \"\${root}/\${target}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    execute_process(COMMAND gzip -9n -c \"${TOVIN_DEBIAN_DIR}/\${source}\"
                    OUTPUT_FILE \"\${root}/\${target}\" RESULT_VARIABLE zipped)
    if(NOT zipped EQUAL 0)
      message(FATAL_ERROR \"gzip could not compress \${source}: \${zipped}\")
    endif()
    message(STATUS \"Installing: \${CMAKE_INSTALL_PREFIX}/share/\${target}\")
  endforeach()
")

include(CPack)

# Builds the package, installs it with apt, uses the installed Tovin as an unprivileged user and
# removes the package again (tools/test-package.sh). It needs root and changes the system, so
# it has a label of its own, runs alone, and is skipped (77) for anyone but root.
if(TARGET tovin AND TARGET strell AND TARGET tovin_e2e_tests)
  add_test(NAME tovin_package COMMAND ${PROJECT_SOURCE_DIR}/tools/test-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(tovin_package PROPERTIES
    LABELS package RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
