# strell's benchmark: a plain program that prints throughput and peak memory
# (run build-*/bench/strell_bench); it needs Debian's openjdk-17-source.
add_executable(strell_copy_loop ${CMAKE_CURRENT_LIST_DIR}/strell_copy_loop.cpp)
# The floor loops are built and linked as strell is (static), so the comparison is fair.
add_executable(strell_chunk_loop ${CMAKE_CURRENT_LIST_DIR}/strell_chunk_loop.cpp)
target_link_options(strell_copy_loop PRIVATE -static)
target_link_options(strell_chunk_loop PRIVATE -static)
add_executable(strell_bench ${CMAKE_CURRENT_LIST_DIR}/strell_bench.cpp)
target_link_libraries(strell_bench PRIVATE strell_lib)
target_compile_definitions(strell_bench PRIVATE
  STRELL_EXE="$<TARGET_FILE:strell>"
  COPY_LOOP_EXE="$<TARGET_FILE:strell_copy_loop>"
  CHUNK_LOOP_EXE="$<TARGET_FILE:strell_chunk_loop>")
add_dependencies(strell_bench strell strell_copy_loop strell_chunk_loop)
add_executable(strell_peak_memory ${CMAKE_CURRENT_LIST_DIR}/strell_peak_memory.cpp)
target_link_options(strell_peak_memory PRIVATE -static)
target_compile_definitions(strell_bench PRIVATE
  PEAK_MEMORY_EXE="$<TARGET_FILE:strell_peak_memory>")
add_dependencies(strell_bench strell_peak_memory)
