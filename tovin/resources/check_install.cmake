# Installs the build into a fresh prefix and checks that one folder holds everything Tovin
# expects beside it, and that the desktop entry starts it there.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
set(app "${PREFIX}/lib/tovin")
foreach(name tovin strell tovin-supervisor ApplicGUITemplate.jjj SwingTemplateDraw.jjj SwingTemplateText.jjj
             ConsoleTemplate.jjj ClassOnly.jjj AppletTemplate.jjj helpfile.rtf aboutfile.rtf
             appletviewer/tovin/viewer/AppletViewer.class debughelper/tovin/debugger/Main.class
             residentcompiler/tovin/compiler/Main.class tovinhelpers.jar)
  if(NOT EXISTS "${app}/${name}")
    message(FATAL_ERROR "missing from the install folder: ${name}")
  endif()
endforeach()
foreach(program tovin strell tovin-supervisor)
  if(IS_DIRECTORY "${app}/${program}" OR NOT EXISTS "${app}/${program}")
    message(FATAL_ERROR "${program} is not a program file")
  endif()
endforeach()
# On the PATH: the launcher, and strell as a link into the install folder.
if(IS_SYMLINK "${PREFIX}/bin/tovin" OR NOT EXISTS "${PREFIX}/bin/tovin")
  message(FATAL_ERROR "the launcher bin/tovin is missing")
endif()
file(READ_SYMLINK "${PREFIX}/bin/strell" strell_link)
if(NOT strell_link STREQUAL "../lib/tovin/strell" OR NOT EXISTS "${PREFIX}/bin/strell")
  message(FATAL_ERROR "bin/strell does not lead to ${app}/strell: '${strell_link}'")
endif()
file(READ "${PREFIX}/share/applications/tovin.desktop" entry)
if(NOT entry MATCHES "\nExec=\"${app}/tovin\" %f\n" OR NOT entry MATCHES "\nPath=${app}\n"
   OR NOT entry MATCHES "\nMimeType=text/x-java;\n")
  message(FATAL_ERROR "the desktop entry does not start Tovin in ${app}:\n${entry}")
endif()
if(NOT EXISTS "${PREFIX}/share/icons/hicolor/scalable/apps/tovin.svg")
  message(FATAL_ERROR "the icon is missing")
endif()
file(REMOVE_RECURSE "${PREFIX}")
