/*
 * Connects four main-menu entries to the database maintenance jobs. Each handler takes the shared
 * AppContext from its CommandServices and passes the paths in its state on to the job. Renumbering
 * and cleanup ask first, while sorting leaves the start to its own dialog; sorting and cleanup
 * also turn a Belvina database away before anything else happens. The handlers are reachable
 * through the command table only after registerMaintenanceCommands has run.
 */
#include "db/ui/MaintenanceMenuCommands.h"

#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "db/AddressDatabase.h"
#include "db/CleanupDatabase.h"
#include "db/RenumberDatabase.h"
#include "db/Statistics.h"
#include "db/ui/SortDialog.h"
#include "db/ui/StatisticsWindow.h"
#include "platform/Alerts.h"
#include "platform/CodePage.h"

#include <QApplication>

namespace kardeno {

namespace {

// The busy cursor while a job runs, however it ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Each destructor takes one cursor off Qt's override stack, so a copy would restore once too
    // often.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Sorting and cleanup would rewrite a ZEK-Belvina database in a form its own program cannot read. Their menu items
// are grey for one; this is the refusal for any way around the menu.
bool refusedForBelvina(AppContext& context)
{
    if (!isBelvinaDatabase(context.state.databasePath))
        return false;
    showMessage(*context.alerts, ButtonSet::Cancel, Message::BelvinaNotMaintained);
    return true;
}

} // namespace

void renumberDatabaseCommand(CommandServices& services)
{
    AppContext& context = services.context();
    if (showMessage(*context.alerts, ButtonSet::YesNo, Message::ConfirmRenumber) != AnswerYes)
        return;
    // Created after the question, so that the message box still shows the normal cursor.
    BusyCursor busy;
    renumberDatabase(context.state.databasePath, context.settings.firstCustomerNumber, services.workProgress(),
                     *context.alerts, false);
}

void sortDatabaseCommand(CommandServices& services)
{
    AppContext& context = services.context();
    if (refusedForBelvina(context))
        return;
    SortDialog dialog(context.state.databasePath, services.workProgress(), *context.alerts, services.mainWindow());
    dialog.exec();
    // Runs only after exec() has returned, so an exception from the sort does not have to pass
    // through Qt's event loop.
    dialog.rethrowFailure();
}

void cleanupDatabaseCommand(CommandServices& services)
{
    AppContext& context = services.context();
    if (refusedForBelvina(context))
        return;
    // The refusal comes first: nobody is asked to confirm a cleanup that will not run.
    if (showMessage(*context.alerts, ButtonSet::YesNo, Message::ConfirmCleanup) != AnswerYes)
        return;
    BusyCursor busy;
    cleanupDatabase(context.state.databasePath, toAnsi(context.clock->dateText()), services.workProgress(),
                    *context.alerts, false);
}

void showDataStatisticsCommand(CommandServices& services)
{
    const AppState& state = services.context().state;
    // The figures are collected once, before the window exists; it shows that snapshot for as long
    // as it is open.
    StatisticsWindow window(collectDataStatistics(state.databasePath, state.specialPath, state.multimediaPath),
                            services.mainWindow());
    window.exec();
}

void registerMaintenanceCommands(CommandTable& table)
{
    table.set(MainMenuIndex::Renumber, renumberDatabaseCommand);
    table.set(MainMenuIndex::Sort, sortDatabaseCommand);
    table.set(MainMenuIndex::Cleanup, cleanupDatabaseCommand);
    table.set(MainMenuIndex::Statistics, showDataStatisticsCommand);
}

} // namespace kardeno
