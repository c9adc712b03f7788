# One program per bench/ui_*.cpp, on the windows, run with the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
file(GLOB TOVIN_UI_BENCHES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui_*.cpp)
foreach(source ${TOVIN_UI_BENCHES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE tovin_ui Qt6::Test)
endforeach()

# The debug helper's speed on the real JDK: a step, and the start to the first stop.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/debug_helper_step.cpp AND TARGET tovin_platform)
  find_package(Qt6 REQUIRED COMPONENTS Core Test)
  add_executable(bench_debug_helper_step ${CMAKE_CURRENT_SOURCE_DIR}/debug_helper_step.cpp)
  target_include_directories(bench_debug_helper_step PRIVATE ${PROJECT_SOURCE_DIR}/tovin/platform/e2e)
  target_link_libraries(bench_debug_helper_step PRIVATE tovin_platform Qt6::Test)
endif()

# The resident compiler against the javac process on the real JDK, and the helper's memory.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/resident_compile.cpp AND TARGET tovin_platform)
  find_package(Qt6 REQUIRED COMPONENTS Core Test)
  add_executable(bench_resident_compile ${CMAKE_CURRENT_SOURCE_DIR}/resident_compile.cpp)
  target_include_directories(bench_resident_compile PRIVATE ${PROJECT_SOURCE_DIR}/tovin/platform/e2e)
  target_link_libraries(bench_resident_compile PRIVATE tovin_platform Qt6::Test GTest::gtest)
endif()

# Tovin's process tree beside Geany's: the build's own Tovin unless another is named.
if(TARGET bench_ui_tree_memory AND TARGET tovin)
  target_compile_definitions(bench_ui_tree_memory PRIVATE TOVIN_EXE="$<TARGET_FILE:tovin>")
  add_dependencies(bench_ui_tree_memory tovin)
endif()

# The test runner waiting ahead against JUnit's console launcher on the real JDK, and its memory.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/test_runner.cpp AND TARGET tovin_platform)
  find_package(Qt6 REQUIRED COMPONENTS Core Test)
  add_executable(bench_test_runner ${CMAKE_CURRENT_SOURCE_DIR}/test_runner.cpp)
  target_include_directories(bench_test_runner PRIVATE ${PROJECT_SOURCE_DIR}/tovin/platform/e2e)
  target_link_libraries(bench_test_runner PRIVATE tovin_platform Qt6::Test GTest::gtest)
endif()

# The Java shell's engine against the JDK's own jshell, and its memory.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/java_shell.cpp AND TARGET tovin_platform)
  find_package(Qt6 REQUIRED COMPONENTS Core Test)
  add_executable(bench_java_shell ${CMAKE_CURRENT_SOURCE_DIR}/java_shell.cpp)
  target_include_directories(bench_java_shell PRIVATE ${PROJECT_SOURCE_DIR}/tovin/platform/e2e)
  target_link_libraries(bench_java_shell PRIVATE tovin_platform Qt6::Test)
endif()
