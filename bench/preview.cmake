# The print preview: time to the first page and paging to the end (bench/preview-vs-pdftoppm).
kardeno_add_bench(preview_bench PreviewBench.cpp LIBS kardeno_print)
target_compile_definitions(preview_bench PRIVATE KARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
