# Search scan over a generated database of a million addresses, against reading the same file once with dd.
kardeno_add_bench(bench_search
    ${CMAKE_CURRENT_LIST_DIR}/SearchBench.cpp
    LIBS kardeno_addresswin kardeno_db)
