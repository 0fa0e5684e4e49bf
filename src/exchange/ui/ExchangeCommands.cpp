/*
 * Carries the two exchange commands of the main menu from the first question to the run itself.
 * Each command shows an ExchangeDialog, stops when it was cancelled, and turns the answers into a
 * format and an OEM choice for runImport or runExport. The run gets a Desktop dialogs object,
 * which answers its questions with windows parented to the main window. Both of these classes
 * share the file dialog, cursor and repaint helpers below.
 */
#include "exchange/ui/ExchangeCommands.h"

#include "addresswin/AddressWindowOpener.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "db/AddressDatabase.h"
#include "exchange/ExportList.h"
#include "exchange/Zekexim.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "exchange/ui/FieldAssignmentWindow.h"

#include <QApplication>
#include <QFileDialog>

namespace kardeno {
namespace {

// An empty string stands for a cancelled dialog, so callers need no separate success flag.
QString runFileDialog(QFileDialog& dialog)
{
    // Our own dialog, so that filters, the default extension and the overwrite question behave alike everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Qt keeps override cursors on a stack: each call with true needs one with false, or the wait
// cursor stays on over the whole application.
void setBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void repaint(QWidget* widget)
{
    // QWidget::repaint() draws at once instead of waiting for the event loop, so the window is
    // redrawn in the middle of a run.
    if (widget)
        widget->repaint();
}

// "di&verse Datenbanken": the outside program, else message 50; the exchange goes on in the word-processor format.
void startVariousDatabases(AppContext& context)
{
    if (!startZekexim())
        showMessage(*context.alerts, ButtonSet::Cancel, Message::ZekeximMissing);
}

} // namespace

QString DesktopImportDialogs::chooseImportFile(const ImportFileChoice& choice)
{
    QFileDialog dialog(m_parent, choice.title);
    dialog.setObjectName(QStringLiteral("importFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QString filter = choice.filterName;
    // A name that already has parentheses is used as it is. Otherwise the pattern is appended in
    // Qt's form, with blanks between the parts: "*.txt;*.csv" becomes " (*.txt *.csv)".
    if (!filter.contains(QLatin1Char('(')))
        filter += QStringLiteral(" (") + QString(choice.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                  QLatin1Char(')');
    dialog.setNameFilters({filter, QStringLiteral("Alle Dateien (*.*)")});
    return runFileDialog(dialog);
}

char DesktopImportDialogs::askSeparator()
{
    SeparatorDialog dialog(m_parent);
    // The result of exec() is not looked at: leaving with Escape still yields the character that
    // stands in the input.
    dialog.exec();
    return dialog.separator();
}

bool DesktopImportDialogs::assignFields(FieldAssignment& assignment)
{
    FieldAssignmentWindow window(assignment, m_parent);
    return window.exec() == QDialog::Accepted;
}

void DesktopImportDialogs::setBusy(bool busy)
{
    setBusyCursor(busy);
}

void DesktopImportDialogs::repaintMainWindow()
{
    repaint(m_parent);
}

void DesktopExportDialogs::chooseAddresses(const QString& listPath)
{
    // Declared first, so the hooks exist until openAddressWindow has returned and the other locals
    // are gone.
    ScopedExportHooks hooks(listPath);
    hooks.hooks().setBusy = setBusyCursor;
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Export;
    options.title = QStringLiteral("Kundenexport");
    options.callerArg = -1;
    AddressDatabase db(m_context);
    openAddressWindow(db, options, m_parent);
}

QString DesktopExportDialogs::chooseExportFile(const ExportFormatInfo& format)
{
    QFileDialog dialog(m_parent, QStringLiteral("Exportdatei wählen"));
    dialog.setObjectName(QStringLiteral("exportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({format.filterName, QStringLiteral("alle Dateien (*.*)")});
    // Qt appends this extension to a name typed without one.
    dialog.setDefaultSuffix(format.extension);
    return runFileDialog(dialog);
}

void DesktopExportDialogs::setBusy(bool busy)
{
    setBusyCursor(busy);
}

void DesktopExportDialogs::repaintMainWindow()
{
    repaint(m_parent);
}

void importCommand(CommandServices& services)
{
    AppContext& context = services.context();
    ExchangeDialog dialog(ExchangeDialog::Direction::Import, services.mainWindow());
    dialog.exec();
    // The choice is asked, not the result of exec(), because the start button and the database
    // button both accept the dialog.
    if (dialog.choice() == ExchangeDialog::Choice::Cancelled)
        return;
    ImportFormat format = ImportFormat(dialog.format());
    if (dialog.choice() == ExchangeDialog::Choice::VariousDatabases) {
        startVariousDatabases(context);
        // Replaces whatever format button was checked, and the import goes on even when the
        // program could not be started.
        format = ImportFormat::Word;
    }
    AddressDatabase db(context);
    DesktopImportDialogs dialogs(services.mainWindow());
    runImport(db, format, dialog.convertOem(), dialogs, services.workProgress());
    services.refreshMainWindow();
}

void exportCommand(CommandServices& services)
{
    AppContext& context = services.context();
    ExchangeDialog dialog(ExchangeDialog::Direction::Export, services.mainWindow());
    dialog.exec();
    if (dialog.choice() == ExchangeDialog::Choice::Cancelled)
        return;
    int format = dialog.format();
    if (dialog.choice() == ExchangeDialog::Choice::VariousDatabases) {
        startVariousDatabases(context);
        // Index 0 is "&MS Word" in the dialog's export table.
        format = 0;
    }
    const FormOutputMode mode = dialog.convertOem() ? FormOutputMode::OemFile : FormOutputMode::AnsiFile;
    DesktopExportDialogs dialogs(context, services.mainWindow());
    runExport(context, format, mode, dialogs, services.workProgress());
}

void registerExchangeCommands(CommandTable& table)
{
    table.set(MainMenuIndex::Import, importCommand);
    table.set(MainMenuIndex::Export, exportCommand);
}

} // namespace kardeno
