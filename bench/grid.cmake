# The grid's costs at the largest order against small baselines in the same run.
add_executable(grid_bench ${CMAKE_CURRENT_LIST_DIR}/grid_bench.cpp)
target_link_libraries(grid_bench PRIVATE toolkit Qt6::Widgets benchmark::benchmark)
