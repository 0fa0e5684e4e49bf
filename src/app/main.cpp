/*
 * Picks one of three run modes from the first argument: the help book, a batch command, or
 * otherwise the desktop program.
 */
#include "app/ui/DesktopMain.h"
#include "app/ui/HelpBookMain.h"
#include "app/wiring/RegisterCommands.h"
#include "cli/BatchMain.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--help-book") == 0)
        return kardeno::runHelpBook(argc, argv);
    if (argc > 1 && kardeno::isBatchCommand(argv[1]))
        return kardeno::runBatch(argc, argv);
    return kardeno::runDesktop(argc, argv, kardeno::registerAllCommands);
}
