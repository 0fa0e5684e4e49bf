// The batch commands of kardeno: "kardeno COMMAND [options]" runs one job without windows.
//
// How to add a command:
//   1. Write src/cli/<Name>Command.cpp with a function
//          int run<Name>Command(kardeno::BatchContext& batch)
//      in namespace kardeno (include "cli/BatchContext.h"). It takes its own options from batch.arguments
//      (takeFlag, takeValue), returns batch.usageError(batch.arguments.usageProblem()) when something is left
//      over, works with batch.app (configuration read, --db applied), writes results to batch.out and German
//      messages to batch.err (batch.message), and returns ExitOk, ExitError or ExitUsage. A FileError thrown
//      inside is reported here as message 0 with exit status 1.
//   2. Add the source file to src/cli/CMakeLists.txt.
//   3. Add ONE line to KARDENO_BATCH_COMMANDS below: name, function, whether it paints (Paints: fonts and a
//      painting device, the GUI application object; DrawsNothing: the core application object only, which
//      starts much faster), the lock it holds on the database while it runs (Shared to read or write single
//      records, Exclusive to rewrite the database as a whole, None when it does not touch the database or takes
//      its lock itself, as import does for the time it writes), usage line.
// The shared options --db FILE and --program-dir DIR are handled here before the command runs, and so is the
// lock: when another program holds a conflicting one, the command does not run (message 72, exit status 1).

#include "cli/BatchMain.h"

#include "app/Startup.h"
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

#define KARDENO_BATCH_COMMANDS(X)                                                                                     \
    X("list", runListCommand, DrawsNothing, Shared, "kardeno list [--db DATEI] [--all] [--format tsv|csv|json]")      \
    X("search", runSearchCommand, DrawsNothing, Shared,                                                              \
      "kardeno search [--db DATEI] FELD=BEGRIFF ... [--format tsv|csv|json]")                                         \
    X("print", runPrintCommand, Paints, Shared,                                                                      \
      "kardeno print [--db DATEI] --form FORMULAR (--record N | --all | --list DATEI | --search FELD=BEGRIFF ... "    \
      "| --range nur|suche|von|ab|alle [--at N] [--search FELD=BEGRIFF ...]) [--copies N] "                           \
      "(--pdf AUSGABE.pdf | --printer NAME | --png ORDNER [--dpi N])")                                                 \
    X("labels", runLabelsCommand, Paints, Shared,                                                                    \
      "kardeno labels [--db DATEI] [--form FORMULAR] [--layout DATEI.AUF] (--all | --search FELD=BEGRIFF ... "       \
      "| --record N | --range nur|suche|von|ab|alle --at N) [--copies N] "                                            \
      "(--pdf AUSGABE.pdf | --printer NAME | --png ORDNER [--dpi N])")                                                 \
    X("sort", runSortCommand, DrawsNothing, Exclusive,                                                               \
      "kardeno sort [--db DATEI] --field FELD [--descending] [--numeric]")                                            \
    X("renumber", runRenumberCommand, DrawsNothing, Exclusive, "kardeno renumber [--db DATEI]")                      \
    X("cleanup", runCleanupCommand, DrawsNothing, Exclusive, "kardeno cleanup [--db DATEI]")                         \
    X("stats", runStatsCommand, DrawsNothing, Shared, "kardeno stats [--db DATEI]")                                  \
    X("termine", runAppointmentsCommand, DrawsNothing, None,                                                         \
      "kardeno termine [--program-dir VERZ] [--due] [--format tsv|csv|json]")                                         \
    X("import", runImportCommand, DrawsNothing, None,                                                                \
      "kardeno import [--db DATEI] --format word|amipro|profidata|dbase --file EINGABE [--separator Z] [--oem] "      \
      "--map ZIEL=FELD ... [--default ZIEL=TEXT ...]")                                                                 \
    X("export", runExportCommand, DrawsNothing, Shared,                                                              \
      "kardeno export [--db DATEI] --definition DATEI.EXP (--all | --search FELD=BEGRIFF ... | --list DATEI) [--oem] " \
      "--out AUSGABE")                                                                                                 \
    X("dial", runDialCommand, DrawsNothing, Shared, "kardeno dial [--db DATEI] --record N [--port GERÄT]")          \
    X("help", runHelpCommand, DrawsNothing, None, "kardeno help")

namespace kardeno {

#define KARDENO_DECLARE_BATCH_COMMAND(name, function, drawing, lock, usage) int function(BatchContext& batch);
KARDENO_BATCH_COMMANDS(KARDENO_DECLARE_BATCH_COMMAND)

namespace {

enum Drawing { DrawsNothing, Paints };
enum class DatabaseLock { None, Shared, Exclusive };

struct BatchCommand {
    const char* name;
    int (*run)(BatchContext&);
    Drawing drawing;
    DatabaseLock lock;
    const char* usage;
};

#define KARDENO_BATCH_TABLE_ENTRY(name, function, drawing, lock, usage) \
    {name, &function, drawing, DatabaseLock::lock, usage},
const BatchCommand Commands[] = {KARDENO_BATCH_COMMANDS(KARDENO_BATCH_TABLE_ENTRY)};

QString commandName(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ? QStringLiteral("help") : argument;
}

const BatchCommand* findCommand(const QString& name)
{
    for (const BatchCommand& command : Commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString helpText()
{
    QString text = QStringLiteral("Aufruf: kardeno BEFEHL [Optionen]\n"
                                  "Ohne Befehl startet das Adressenprogramm mit seinen Fenstern.\n\n"
                                  "Befehle:\n");
    for (const BatchCommand& command : Commands)
        text += QStringLiteral("  %1\n").arg(QString::fromUtf8(command.usage));
    text += QStringLiteral("\nGemeinsame Optionen:\n"
                           "  --db DATEI           die Adressendatei (sonst die der Konfiguration)\n"
                           "  --program-dir VERZ   wo Formulare und ZEKKarde.CFG liegen (sonst das Programmverzeichnis)\n\n"
                           "Seitenbilder (print, labels):\n"
                           "  --png ORDNER         jede Seite als PNG-Bild in ORDNER: Seite-0001.png, Seite-0002.png, ...\n"
                           "                       (bei mehr als 9999 Seiten mit mehr Stellen); wie die Druckvorschau sie\n"
                           "                       zeigt; allein oder zusätzlich zu --pdf oder --printer. Seitenbilder\n"
                           "                       eines früheren Aufrufs (Seite-*.png) in ORDNER werden ersetzt.\n"
                           "  --dpi N              Auflösung der Bilder, 10 bis 600 Punkte pro Zoll (sonst 96: die\n"
                           "                       Vorschau bei 100 %)\n\n"
                           "Rückgabewert: 0 erfolgreich, 1 Fehler (Meldung auf stderr), 2 falscher Aufruf.\n");
    return text;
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

} // namespace

int runHelpCommand(BatchContext& batch)
{
    const QString problem = batch.arguments.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);
    batch.out.write(helpText().toUtf8());
    return ExitOk;
}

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
    const BatchCommand* command = findCommand(name);
    if (!command) {
        err.write(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(name).toUtf8());
        err.write(helpText().toUtf8());
        return ExitUsage;
    }

    BatchArguments options(arguments.mid(1));
    BatchAlerts alerts(err);
    BatchContext batch(options, out, err);
    batch.usage = QString::fromUtf8(command->usage);
    batch.app.alerts = &alerts;
    batch.app.clock = &SystemClock::instance();
    batch.app.remark = [&batch](const QString& text) { batch.remarkOnce(text); };

    const std::optional<QString> programDir = options.takeValue(QStringLiteral("--program-dir"));
    const std::optional<QString> database = options.takeValue(QStringLiteral("--db"));
    if (database && database->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --db fehlt der Dateiname."));
    if (programDir && !QFileInfo(*programDir).isDir()) {
        batch.message(QStringLiteral("Das Programmverzeichnis %1 gibt es nicht.").arg(*programDir));
        return ExitError;
    }
    try {
        prepareContext(batch, programDir ? *programDir : defaultProgramDir(), database);
        FileLock lock;
        if (command->lock != DatabaseLock::None)
            lock.lockOrThrow(batch.app.state.databasePath,
                             command->lock == DatabaseLock::Exclusive ? LockMode::Exclusive : LockMode::Shared);
        const int status = command->run(batch);
        if (const int signal = InterruptCatcher::caught()) {
            batch.message(QStringLiteral("Abgebrochen durch das Signal %1 (SIG%2).")
                              .arg(signal)
                              .arg(QString::fromLatin1(sigabbrev_np(signal))));
            return 128 + signal;
        }
        return status;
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
    const BatchCommand* command = argc > 1 ? findCommand(commandName(QString::fromLocal8Bit(argv[1]))) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->drawing == Paints) {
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
