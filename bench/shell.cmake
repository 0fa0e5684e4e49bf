# The shell's per-step costs: the progress rule that long loops call once per record, the code-page conversion
# of a record, CopyFile against cp on the same file, and the work progress window drawing a loop of 100,000 steps.
kardeno_add_bench(bench_shell
    ${CMAKE_CURRENT_LIST_DIR}/ShellBench.cpp
    LIBS kardeno_app_ui kardeno_app kardeno_platform)
