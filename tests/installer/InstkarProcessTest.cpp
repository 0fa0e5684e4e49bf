// instkar without windows, run as a process: its call syntax, exit codes and messages.

#include "../FifosAndDevices.h"
#include "InstallerTestSupport.h"
#include "installer/Szdd.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/resource.h>

using namespace kardeno;
using namespace kardeno::installertest;

namespace {

const QString Instkar = QStringLiteral(KARDENO_BIN_DIR "/instkar");

// The defaults also stand for a run that gave no answer: when the process does not start, runs too
// long or is killed, exitCode stays -1 and both texts stay empty. As the tests expect 0, 1 or 2,
// such a run cannot pass for a good one.
struct InstkarRun {
    int exitCode = -1;
    QString stdoutText;
    QString stderrText;
};

// Runs instkar in the C locale (whose system texts are English), with a file-size limit when one is given.
InstkarRun instkar(const QStringList& arguments, const QString& home, rlim_t fileSizeLimit = 0)
{
    // The caller's environment is kept as the base, so that search paths still work. HOME then
    // points into a temporary directory, and the two XDG variables go because they would take
    // precedence over HOME and lead menu files into the real user's folders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // The display and the Qt platform choice of the test run are not handed on: instkar has to
    // manage without them.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess process;
    process.setProcessEnvironment(environment);
    // The modifier runs in the child between fork and exec, so the limit binds instkar alone and
    // not the test program. The value is captured by copy, and 0 leaves the inherited limit as it
    // is.
    process.setChildProcessModifier([fileSizeLimit] {
        if (fileSizeLimit != 0) {
            // Soft and hard limit get the same value, so an unprivileged child cannot raise it
            // again.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    process.start(Instkar, arguments);
    InstkarRun run;
    // The wait ends after 120000 ms, two minutes. On a timeout the returned run still has its
    // defaults, and the destructor of QProcess kills the child that is left.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.stdoutText = QString::fromUtf8(process.readAllStandardOutput());
    run.stderrText = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A small distribution directory and an empty home, both deleted with the fixture. The tests
// change dist freely, for example by removing a file from it, because each test builds its own.
struct Fixture {
    QTemporaryDir dist;
    QTemporaryDir home;
    // A script of 17 bytes followed by 5000 more, 5017 in all. That is above the limit of 3000
    // bytes in the last test, while the two plain files stay far below it.
    QByteArray program = QByteArray("#!/bin/sh\nexit 0\n") + randomBytes(5000, 9);

    Fixture()
    {
        // A packed file has an underscore in place of the last letter of its installed name:
        // karden_ becomes kardeno, kardeno.qh_ becomes kardeno.qhc and kardeno.qc_ becomes
        // kardeno.qch.
        writeBytes(dist.filePath("karden_"), szdd::compress(program));
        writeBytes(dist.filePath("kardeno.qh_"), szdd::compress("Sammlung"));
        writeBytes(dist.filePath("kardeno.qc_"), szdd::compress("Buch"));
        // These two are stored without compression and keep their names, so the installer has to
        // handle both kinds in one run.
        writeBytes(dist.filePath("Brief_A4.FOR"), "Brief\r\n");
        writeBytes(dist.filePath("Ku_ASCK.EXP"), "Export\r\n");
    }
};

} // namespace

TEST(InstkarProcess, WrongCallsExitWith2AndShowTheUsage)
{
    QTemporaryDir home;
    // The rows are a missing target, options without their value, repeated and unknown options, a
    // bare path, --expand with too few or too many names or mixed with --target, and a value
    // joined by an equals sign.
    const QStringList cases[] = {
        {"--source", "T"},
        {"--target"},
        {"--target", "T/a", "--source"},
        {"--target", "T/a", "--target", "T/b"},
        {"--target", "T/a", "--no-menu", "--no-menu"},
        {"--target", "T/a", "--verbose"},
        {"T/a"},
        {"--expand", "in"},
        {"--expand", "in", "out", "more"},
        {"--target", "T/a", "--expand", "in", "out"},
        {"--target=T/a"},
    };
    for (QStringList arguments : cases) {
        // The capital T is a placeholder for the temporary directory: "T/a" becomes a path inside
        // home. The comparison is case-sensitive, so "--target" with its small t is left alone.
        // The loop variable is a copy because it is changed here.
        arguments.replaceInStrings(QStringLiteral("T"), home.path());
        const InstkarRun run = instkar(arguments, home.path());
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.stderrText.contains(QStringLiteral("Aufruf: instkar"))) << run.stderrText.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("T/a")));
}

TEST(InstkarProcess, ExpandsOneFileOrCopiesItUnchanged)
{
    QTemporaryDir dir;
    const QByteArray text = germanText(70000);
    writeBytes(dir.filePath("text.tx_"), szdd::compress(text));
    writeBytes(dir.filePath("plain.txt"), text);
    // Both runs write to the same out.txt, so the second one also has to replace a file that is
    // already there. The plain input lacks the SZDD magic and must come out byte for byte.
    for (const char* input : {"text.tx_", "plain.txt"}) {
        const InstkarRun run = instkar({"--expand", dir.filePath(input), dir.filePath("out.txt")}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << input << run.stderrText.toStdString();
        EXPECT_EQ(readBytes(dir.filePath("out.txt")), text) << input;
    }
    // The call itself is well formed, so a missing input gives 1 and not the 2 of a wrong call.
    // The message has to name the file, and no empty output may be left behind.
    const InstkarRun missing = instkar({"--expand", dir.filePath("fehlt"), dir.filePath("out2.txt")}, dir.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.stderrText.contains(QStringLiteral("fehlt"))) << missing.stderrText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out2.txt")));
}

TEST(InstkarProcess, InstallsWithoutWindowsAndSaysWhatItCopied)
{
    Fixture f;
    const QString target = f.home.filePath("Programme/KARDENO");
    // The target ends in a slash and its parent Programme does not exist yet: the installer has to
    // cope with the one and create the other.
    const InstkarRun run = instkar({"--target", target + "/", "--source", f.dist.path()}, f.home.path());
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    EXPECT_EQ(readBytes(target + "/kardeno"), f.program);
    EXPECT_EQ(readBytes(target + "/Brief_A4.FOR"), "Brief\r\n");
    // The whole text is compared, which fixes the order of the files and the installed names.
    // Progress goes to stderr, and stdout has to stay empty.
    EXPECT_EQ(run.stderrText, QStringLiteral("File: kardeno\nFile: kardeno.qhc\nFile: kardeno.qch\n"
                                             "File: Brief_A4.FOR\nFile: Ku_ASCK.EXP\nalle Dateien kopiert!\n"
                                             "Die Installierung wurde erfolgreich\nabgeschlossen!\n\n"));
    EXPECT_TRUE(run.stdoutText.isEmpty());
    // Without --no-menu the menu entries are written too. They are found under the temporary home
    // because instkar() removed the XDG variables.
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath(".local/share/applications/zek-kardeno.desktop")));
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath(".config/menus/applications-merged/zek-buero-anwendungen.menu")));
}

TEST(InstkarProcess, AMissingFileExitsWith1AfterCopyingTheRest)
{
    Fixture f;
    // This file comes third in the copying order, so the checks below see one file from before the
    // failure, kardeno, and one from after it, Ku_ASCK.EXP.
    QFile::remove(f.dist.filePath("kardeno.qc_"));
    const QString target = f.home.filePath("KARDENO");
    const InstkarRun run = instkar({"--target", target, "--source", f.dist.path(), "--no-menu"}, f.home.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains(QStringLiteral("kardeno.qc_"))) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.contains(QStringLiteral("ACHTUNG: Während des installierens\n"
                                                       "ist ein Fehler Aufgetreten!! Platte voll??\n\n"
                                                       "Installation bitte wiederholen!")))
        << run.stderrText.toStdString();
    EXPECT_EQ(readBytes(target + "/kardeno"), f.program);
    EXPECT_TRUE(QFileInfo::exists(target + "/Ku_ASCK.EXP"));
    // With --no-menu not even the directory for the menu entries is created.
    EXPECT_FALSE(QFileInfo::exists(f.home.filePath(".local/share/applications")));
}

TEST(InstkarProcess, WithoutSourceItInstallsFromItsOwnDirectory)
{
    Fixture f;
    // The program is copied in among the packed files, so its own directory is a complete source
    // and --source can be left out.
    const QString copy = f.dist.filePath("instkar");
    ASSERT_TRUE(QFile::copy(Instkar, copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(Instkar)));
    // The helper instkar() starts the program at its fixed place, so the copy is run through
    // runTool with an environment made here. HOME is redirected again to keep the real one out of
    // it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), f.home.path());
    QString output;
    EXPECT_EQ(runTool(copy, {"--target", f.home.filePath("K"), "--no-menu"}, &output, environment), 0)
        << output.toStdString();
    EXPECT_EQ(readBytes(f.home.filePath("K/kardeno")), f.program);
}

// The target of --expand is an output: a FIFO or device is written into and stays what it is, a directory or the
// input itself is refused, and a full disk keeps the old file; every failure is reported in German.
TEST(InstkarProcess, ExpandWritesIntoAFifoOrDeviceAndReportsEveryFailure)
{
    QTemporaryDir dir;
    const QByteArray text = germanText(70000);
    const QString input = dir.filePath("text.tx_");
    writeBytes(input, szdd::compress(text));
    const QString fifo = dir.filePath("rohr");
    ASSERT_TRUE(test::makeFifo(fifo));
    // Opening a FIFO for writing waits until somebody reads it, so the reader has to exist before
    // instkar starts.
    test::FifoReader reader(fifo);
    InstkarRun run = instkar({"--expand", input, fifo}, dir.path());
    EXPECT_EQ(reader.finish(), text);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    // An output written to a temporary file and renamed would have put a regular file in the place
    // of the FIFO.
    EXPECT_TRUE(test::isFifo(fifo));

    const QString old = dir.filePath("alt.txt");
    writeBytes(old, "die alte Datei");
    QDir(dir.path()).mkdir("ordner");
    const QString full = dir.filePath("voll");
    // Making a device node usually needs privileges. Where it fails, the row for the full device
    // is skipped and the listing at the end expects no "voll".
    const bool devices = test::makeFullDevice(full);
    // A limit of 0 means none. The 20000 bytes for the full disk are less than the 70000 of the
    // expanded text, so writing fails midway. Naming the input as output counts as a wrong call
    // and gives 2, the other failures give 1.
    const struct {
        const char* name;
        QString output;
        rlim_t limit;
        int exitCode;
        QString message;
    } cases[] = {
        {"a directory", dir.filePath("ordner"), 0, 1, QStringLiteral("Der Name bezeichnet ein Verzeichnis")},
        {"the input itself", input, 0, 2, QStringLiteral("ist die Eingabedatei")},
        {"a full disk", old, 20000, 1, QStringLiteral("Die Datei ist zu groß")},
        {"a full device", full, 0, 1, QStringLiteral("Kein Platz mehr auf dem Datenträger")},
    };
    for (const auto& c : cases) {
        if (!devices && c.output == full)
            continue;
        SCOPED_TRACE(c.name);
        run = instkar({"--expand", input, c.output}, dir.path(), c.limit);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText.toStdString();
        EXPECT_TRUE(run.stderrText.contains(c.message)) << run.stderrText.toStdString();
        // These are the system's own texts in the C locale, which instkar() sets. One of them in
        // the output would mean that an error was passed on untranslated.
        for (const char* english : {"Is a directory", "No space left", "File too large"})
            EXPECT_FALSE(run.stderrText.contains(QLatin1String(english))) << run.stderrText.toStdString();
    }
    EXPECT_EQ(readBytes(input), szdd::compress(text));
    EXPECT_EQ(readBytes(old), "die alte Datei");
    if (devices) {
        EXPECT_TRUE(test::isCharacterDevice(full));
    }
    // The exact listing shows that no failed run left a temporary file. QDir::Hidden would reveal
    // dot files, and QDir::System is needed for the FIFO and the device to be listed.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        devices ? QStringList({"alt.txt", "ordner", "rohr", "text.tx_", "voll"})
                : QStringList({"alt.txt", "ordner", "rohr", "text.tx_"}));
}

// Beyond a file-size limit a write fails: the installer says so and ends with 1 instead of being killed.
TEST(InstkarProcess, AFileSizeLimitFailsTheInstallationWithAMessage)
{
    Fixture f;
    const QString target = f.home.filePath("KARDENO");
    // The expanded program of 5017 bytes breaks the limit of 3000, the 7 bytes of Brief_A4.FOR do
    // not.
    const InstkarRun run = instkar({"--target", target, "--source", f.dist.path(), "--no-menu"}, f.home.path(), 3000);
    // A write beyond the limit raises SIGXFSZ, which ends a process by default. instkar() would
    // then return -1, so a 1 shows that the program survived the signal and got an ordinary write
    // error.
    EXPECT_EQ(run.exitCode, 1) << "killed by the signal: -1";
    EXPECT_TRUE(run.stderrText.contains(QStringLiteral("Die Datei ist zu groß"))) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.contains(QStringLiteral("Installation bitte wiederholen!")))
        << run.stderrText.toStdString();
    // The file that failed must not remain half written, and the copying goes on with the next
    // ones.
    EXPECT_FALSE(QFileInfo::exists(target + "/kardeno"));
    EXPECT_EQ(readBytes(target + "/Brief_A4.FOR"), "Brief\r\n");
}
