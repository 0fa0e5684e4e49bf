# Moving through large databases in the address window.
kardeno_add_bench(bench_addresswin
    ${CMAKE_CURRENT_LIST_DIR}/AddressWindowBench.cpp
    LIBS kardeno_addresswin kardeno_db)
