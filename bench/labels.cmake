# Label sheets: 1,000, 5,000 and 10,000 address labels on 3 x 8 sheets into a PDF job (bench/labels-vs-glabels
# compares the batch command with gLabels).
kardeno_add_bench(label_bench LabelBench.cpp LIBS kardeno_print)
target_compile_definitions(label_bench PRIVATE KARDENO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
