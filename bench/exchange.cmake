# Import of 100,000 dBase records and export of 100,000 addresses as comma-separated values, in process.
kardeno_add_bench(bench_exchange
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeBench.cpp
    LIBS kardeno_exchange)
target_compile_definitions(bench_exchange PRIVATE KARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
