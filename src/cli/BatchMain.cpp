// The batch commands of kardeno: "kardeno COMMAND [options]" runs one job without windows.
//
// How to add a command:
//   1. Write src/cli/<Name>Command.cpp with a run function that takes a BatchContext& and returns ExitOk,
//      ExitError or ExitUsage, and the command's declaration beside it:
//          const BatchCommand <Name>BatchCommand{"name", run<Name>, Drawing::..., DatabaseLock::...,
//                                                {&SomeOption, ...}, "[--db] --some [--other]"};
//      (see cli/BatchCommand.h). Its options are declared once (cli/CommandOptions.h); the groups of options that
//      several commands share, with the code that reads them, are in cli/SelectionOptions.h and
//      cli/OutputOptions.h. The run function finds the values in batch.options, works with batch.app
//      (configuration read, --db applied), writes results to batch.out and German messages to batch.err
//      (batch.message); batch.usageError(text) reports wrong usage with the command's usage line. A FileError
//      thrown inside is reported here as message 0 with exit status 1.
//   2. Add the source file to src/cli/CMakeLists.txt, the declaration to cli/BatchCommand.h and to the list in
//      cli/BatchCommands.cpp (the order of kardeno help).
// The usage line in kardeno help and after a usage error is made from the declaration. The shared options
// --db FILE and --program-dir DIR are handled here before the command runs, and so is the lock: when another
// program holds a conflicting one, the command does not run (message 72, exit status 1). The command's own options
// are taken then; anything left over is wrong usage (exit status 2).

#include "cli/BatchMain.h"

#include "app/Startup.h"
#include "cli/BatchCommand.h"
#include "cli/BatchContext.h"
#include "cli/Interrupts.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/FileError.h"
#include "platform/FileLock.h"
#include "platform/QtTranslation.h"
#include "settings/ConfigFile.h"
#include "settings/StateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <csignal>
#include <cstring>
#include <memory>

namespace kardeno {
namespace {

QString commandName(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ? QStringLiteral("help") : argument;
}

QString defaultProgramDir()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

// The state a batch command starts from: the desktop program's initial state and settings, the configuration
// (read, never rewritten), the database named by --db or the configuration, else the default database.
void prepareContext(BatchContext& batch, const QString& programDir, const std::optional<QString>& database)
{
    AppState& state = batch.app.state;
    state = initialState(QDir::cleanPath(QDir(programDir).absolutePath()), processEnvironment());
    removeLeftoverWorkFiles(state); // what an earlier run that was killed left behind
    batch.app.settings = initialSettings(state, *batch.app.clock);

    const QString configPath = findConfigFile(state);
    state.noConfigFound = configPath.isEmpty();
    if (!configPath.isEmpty()) {
        QFile file(configPath);
        const bool read = file.open(QIODevice::ReadOnly) &&
                          readConfig(file.readAll(), batch.app.settings, state) != ConfigReadOutcome::Damaged;
        if (!read)
            batch.message(QStringLiteral("Die ZEK-Konfigdatei ist fehlerhaft (%1); es gelten die Grundeinstellungen.")
                              .arg(configPath));
    }
    if (!database) {
        applyDefaultDatabase(state); // unless the configuration named its own three files
        return;
    }
    state.databasePath = QFileInfo(*database).absoluteFilePath();
    const CompanionPaths companions = deriveCompanionPaths(state.databasePath);
    state.specialPath = companions.special;
    state.multimediaPath = companions.multimedia;
}

// Runs the command with its options while it holds its lock on the database. A signal noted meanwhile ends the
// process with 128 + its number.
int runLocked(BatchContext& batch, const BatchCommand& command, BatchArguments& arguments)
{
    FileLock lock;
    if (command.lock != DatabaseLock::None)
        lock.lockOrThrow(batch.app.state.databasePath,
                         command.lock == DatabaseLock::Exclusive ? LockMode::Exclusive : LockMode::Shared);
    batch.options = ParsedOptions::take(arguments, command.options);
    const QString problem = arguments.usageProblem();
    const int status = problem.isEmpty() ? command.run(batch) : batch.usageError(problem);
    if (const int signal = InterruptCatcher::caught()) {
        batch.message(QStringLiteral("Abgebrochen durch das Signal %1 (SIG%2).")
                          .arg(signal)
                          .arg(QString::fromLatin1(sigabbrev_np(signal))));
        return 128 + signal;
    }
    return status;
}

} // namespace

bool isBatchCommand(const char* name)
{
    if (!name || !*name)
        return false;
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0)
        return true;
    return name[0] != '-';
}

int runBatchCommand(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    const QString name = commandName(arguments.value(0));
    const BatchCommand* command = findBatchCommand(name);
    if (!command) {
        err.write(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(name).toUtf8());
        err.write(helpText().toUtf8());
        return ExitUsage;
    }

    BatchArguments options(arguments.mid(1));
    BatchAlerts alerts(err);
    BatchContext batch(out, err);
    batch.usage = usageLine(*command);
    batch.app.alerts = &alerts;
    batch.app.clock = &SystemClock::instance();
    batch.app.remark = [&batch](const QString& text) { batch.remarkOnce(text); };

    const ParsedOptions common = ParsedOptions::take(options, CommonOptions);
    const std::optional<QString> programDir = common.value(ProgramDirOption);
    const std::optional<QString> database = common.value(DbOption);
    if (database && database->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --db fehlt der Dateiname."));
    if (programDir && !QFileInfo(*programDir).isDir()) {
        batch.message(QStringLiteral("Das Programmverzeichnis %1 gibt es nicht.").arg(*programDir));
        return ExitError;
    }
    try {
        prepareContext(batch, programDir ? *programDir : defaultProgramDir(), database);
        return runLocked(batch, *command, options);
    } catch (const FileBusyError& error) {
        MessageDetail detail;
        detail.errorCode = error.code();
        detail.errorText = error.path();
        showMessage(alerts, ButtonSet::Cancel, Message::DatabaseBusy, detail);
        return ExitError;
    } catch (const FileError& error) {
        MessageDetail detail;
        detail.errorCode = error.code();
        detail.errorText = error.description();
        detail.openingDatabaseFile =
            batch.app.state.openingDatabaseFile || dynamic_cast<const FileOpenError*>(&error) != nullptr;
        showMessage(alerts, ButtonSet::Cancel, Message::SystemError, detail);
        return ExitError;
    } catch (const std::exception& error) {
        batch.message(QStringLiteral("Fehler: %1").arg(QString::fromLocal8Bit(error.what())));
        return ExitError;
    }
}

int runBatch(int argc, char** argv)
{
    // A file grown beyond the size limit fails its write with a message instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only a command that paints pays for the GUI application object (platform plugin and fonts); it needs no
    // display, since fonts and painting work on the offscreen platform.
    const BatchCommand* command = argc > 1 ? findBatchCommand(commandName(QString::fromLocal8Bit(argv[1]))) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->drawing == Drawing::Paints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    loadGermanQtTexts(*app);
    QStringList arguments = QCoreApplication::arguments().mid(1);

    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly))
        return ExitError;
    const int status = runBatchCommand(arguments, out, err);
    out.flush();
    err.flush();
    return status;
}

} // namespace kardeno
