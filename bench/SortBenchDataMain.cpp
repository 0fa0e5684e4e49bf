// Writes the database of the sort benchmarks: sort_bench_data FILE [ADDRESSES] (default 1,000,000).
#include "SortBenchData.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sort_bench_data FILE [ADDRESSES]\n");
        return 2;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 1000000;
    return kardeno::bench::writeSortBenchDatabase(QString::fromLocal8Bit(argv[1]), count) ? 0 : 1;
}
