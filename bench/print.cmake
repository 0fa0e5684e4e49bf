# Printing: serial letters and the address list into a PDF job.
kardeno_add_bench(print_bench PrintBench.cpp LIBS kardeno_print)
target_compile_definitions(print_bench PRIVATE KARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The database and configuration of the print comparisons (bench/print-vs-reportlab).
add_executable(print_bench_data PrintBenchData.cpp)
target_link_libraries(print_bench_data PRIVATE kardeno_settings kardeno_db)
target_compile_definitions(print_bench_data PRIVATE KARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
