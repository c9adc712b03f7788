# "cpack -G DEB" in the build folder makes tovin_<version>_amd64.deb: the install layout under
# /usr (Tovin's folder /usr/lib/tovin, the launcher /usr/bin/tovin, strell as /usr/bin/strell,
# the desktop entry and the icon), with the packages it needs to run declared.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tovin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Java IDE for students, with the strell re-indenter")
set(CPACK_PACKAGE_DESCRIPTION
    "Tovin edits one Java source file and drives an installed JDK: Compile and Run buttons, the
compiler's messages under the editor with hints in plain words, a console window for the
program, wizards that start new programs from templates, and tools such as Indent Code and a
cross reference. strell re-indents a C, C++ or Java file and works on its own from a terminal.")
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
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "openjdk-17-jdk | default-jdk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

# Builds the package, installs it with apt, uses the installed Tovin as an unprivileged user and
# removes the package again (tools/test-package.sh). It needs root and changes the system, so
# it has a label of its own, runs alone, and is skipped (77) for anyone but root.
if(TARGET tovin AND TARGET strell AND TARGET tovin_e2e_tests)
  add_test(NAME tovin_package COMMAND ${PROJECT_SOURCE_DIR}/tools/test-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(tovin_package PROPERTIES
    LABELS package RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
