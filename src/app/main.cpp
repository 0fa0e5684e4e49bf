#include "app/ui/DesktopMain.h"
#include "app/wiring/RegisterCommands.h"
#include "cli/BatchMain.h"

int main(int argc, char** argv)
{
    if (argc > 1 && kardeno::isBatchCommand(argv[1]))
        return kardeno::runBatch(argc, argv);
    return kardeno::runDesktop(argc, argv, kardeno::registerAllCommands);
}
