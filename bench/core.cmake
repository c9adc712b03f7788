# One benchmark program per bench/core_*.cpp, on the core library.
file(GLOB TOVIN_CORE_BENCHES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core_*.cpp)
foreach(source ${TOVIN_CORE_BENCHES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE tovin_core benchmark::benchmark benchmark::benchmark_main)
  # The structures the Memory view's layout is measured on are the tests' own.
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tovin/core/tests)
endforeach()
