# Record reads, the free-slot scan, appending and "kardeno list" on a generated database of a million addresses.
kardeno_add_bench(bench_db
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseBench.cpp
    LIBS kardeno_cli kardeno_db)
