// Build tool behind the target dist: kardeno-dist BIN-DIR FORMS-DIR DIST-DIR

#include "installer/Distribution.h"

#include <QString>

#include <cstdio>

// The exit code is 2 for a wrong number of arguments and 1 for a failed build, whose text goes to
// stderr. Paths are read in the local 8-bit encoding.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: kardeno-dist PROGRAMMVERZEICHNIS FORMULARVERZEICHNIS ZIELVERZEICHNIS\n");
        return 2;
    }
    QString error;
    if (!kardeno::buildDistribution(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                    QString::fromLocal8Bit(argv[3]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
