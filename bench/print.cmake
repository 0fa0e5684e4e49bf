# Printing: serial letters and the address list into a PDF job.
kardeno_add_bench(print_bench PrintBench.cpp LIBS kardeno_print)
target_compile_definitions(print_bench PRIVATE KARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
