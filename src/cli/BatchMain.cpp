#include "cli/BatchMain.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace kardeno {

bool isBatchCommand(const char* name)
{
    (void)name;
    return false;
}

int runBatch(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fputs("Unbekannter Befehl\n", stderr);
    return 2;
}

} // namespace kardeno
