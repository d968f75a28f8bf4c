# TextToInteger against std::from_chars, and SumDiagonals over a dense reader
# (the baseline the grid's cell store is compared with).
add_executable(calc_bench ${CMAKE_CURRENT_LIST_DIR}/calc_bench.cpp)
target_link_libraries(calc_bench PRIVATE calc benchmark::benchmark)
