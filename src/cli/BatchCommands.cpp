// The list of batch commands and the text of kardeno help.

#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/OutputOptions.h"

namespace kardeno {
namespace {

int runHelp(BatchContext& batch)
{
    batch.out.write(helpText().toUtf8());
    return ExitOk;
}

} // namespace

const BatchCommand HelpBatchCommand{"help", runHelp, Drawing::Nothing, DatabaseLock::None, {}, ""};

// A command must be entered here to be found by name and to appear in the help; declaring it in
// the header is not enough. The list is built on the first call and holds pointers to the command
// objects, not copies.
const std::vector<const BatchCommand*>& batchCommands()
{
    static const std::vector<const BatchCommand*> commands{
        &ListBatchCommand,     &SearchBatchCommand,  &PrintBatchCommand, &LabelsBatchCommand,       &SortBatchCommand,
        &RenumberBatchCommand, &CleanupBatchCommand, &StatsBatchCommand, &AppointmentsBatchCommand, &ImportBatchCommand,
        &ExportBatchCommand,   &DialBatchCommand,    &HelpBatchCommand,
    };
    return commands;
}

// The name must match exactly, including case. An unknown name gives null, which the caller has to
// check.
const BatchCommand* findBatchCommand(const QString& name)
{
    for (const BatchCommand* command : batchCommands()) {
        if (name == QLatin1String(command->name))
            return command;
    }
    return nullptr;
}

// The common options are appended so that a usage text can name them too, as termine does with
// --program-dir, without each command listing them.
QString usageLine(const BatchCommand& command)
{
    return usageLine(command.name, command.usage, command.options + CommonOptions);
}

QString helpText()
{
    QString text = QStringLiteral("Aufruf: kardeno BEFEHL [Optionen]\n"
                                  "Ohne Befehl startet das Adressenprogramm mit seinen Fenstern.\n\n"
                                  "Befehle:\n");
    // Each line comes from the command's own declaration, so a new entry in batchCommands shows up
    // here by itself.
    for (const BatchCommand* command : batchCommands())
        text += QStringLiteral("  ") + usageLine(*command) + QLatin1Char('\n');
    text += QLatin1Char('\n') + optionHelp(QStringLiteral("Gemeinsame Optionen"), {&DbOption, &ProgramDirOption});
    text += QLatin1Char('\n') + optionHelp(QStringLiteral("Seitenbilder (print, labels)"), {&PngOption, &DpiOption});
    text += QStringLiteral("\nRückgabewert: 0 erfolgreich, 1 Fehler (Meldung auf stderr), 2 falscher Aufruf.\n");
    return text;
}

} // namespace kardeno
