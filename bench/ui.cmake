# One program per bench/ui_*.cpp, on the windows, run with the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
file(GLOB TOVIN_UI_BENCHES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui_*.cpp)
foreach(source ${TOVIN_UI_BENCHES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE tovin_ui Qt6::Test)
endforeach()
