# Sorting a generated database of a million addresses by Name, against GNU sort on the "kardeno list" dump of the
# same database in the same run.
kardeno_add_bench(bench_maintenance
    ${CMAKE_CURRENT_LIST_DIR}/MaintenanceBench.cpp ${CMAKE_CURRENT_LIST_DIR}/SortBenchData.h
    LIBS kardeno_db)
target_compile_definitions(bench_maintenance PRIVATE KARDENO_BIN_DIR="${KARDENO_RUNTIME_DIR}")

# The database of the whole-process comparison bench/sort-vs-gnu-sort.
add_executable(sort_bench_data ${CMAKE_CURRENT_LIST_DIR}/SortBenchDataMain.cpp ${CMAKE_CURRENT_LIST_DIR}/SortBenchData.h)
target_link_libraries(sort_bench_data PRIVATE kardeno_db)
