# Sorting a generated database of a million addresses by Name, against GNU sort on the "kardeno list" dump of the
# same database in the same run.
kardeno_add_bench(bench_maintenance
    ${CMAKE_CURRENT_LIST_DIR}/MaintenanceBench.cpp
    LIBS kardeno_db)
target_compile_definitions(bench_maintenance PRIVATE KARDENO_BIN_DIR="${KARDENO_RUNTIME_DIR}")
