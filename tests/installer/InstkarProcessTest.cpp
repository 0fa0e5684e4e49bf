// instkar without windows, run as a process: its call syntax, exit codes and messages.

#include "InstallerTestSupport.h"
#include "installer/Szdd.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kardeno;
using namespace kardeno::installertest;

namespace {

const QString Instkar = QStringLiteral(KARDENO_BIN_DIR "/instkar");

struct InstkarRun {
    int exitCode = -1;
    QString stdoutText;
    QString stderrText;
};

InstkarRun instkar(const QStringList& arguments, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(Instkar, arguments);
    InstkarRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.stdoutText = QString::fromUtf8(process.readAllStandardOutput());
    run.stderrText = QString::fromUtf8(process.readAllStandardError());
    return run;
}

struct Fixture {
    QTemporaryDir dist;
    QTemporaryDir home;
    QByteArray program = QByteArray("#!/bin/sh\nexit 0\n") + randomBytes(5000, 9);

    Fixture()
    {
        writeBytes(dist.filePath("karden_"), szdd::compress(program));
        writeBytes(dist.filePath("kardeno.qh_"), szdd::compress("Sammlung"));
        writeBytes(dist.filePath("kardeno.qc_"), szdd::compress("Buch"));
        writeBytes(dist.filePath("Brief_A4.FOR"), "Brief\r\n");
        writeBytes(dist.filePath("Ku_ASCK.EXP"), "Export\r\n");
    }
};

} // namespace

TEST(InstkarProcess, WrongCallsExitWith2AndShowTheUsage)
{
    QTemporaryDir home;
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
    for (const char* input : {"text.tx_", "plain.txt"}) {
        const InstkarRun run = instkar({"--expand", dir.filePath(input), dir.filePath("out.txt")}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << input << run.stderrText.toStdString();
        EXPECT_EQ(readBytes(dir.filePath("out.txt")), text) << input;
    }
    const InstkarRun missing = instkar({"--expand", dir.filePath("fehlt"), dir.filePath("out2.txt")}, dir.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.stderrText.contains(QStringLiteral("fehlt"))) << missing.stderrText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out2.txt")));
}

TEST(InstkarProcess, InstallsWithoutWindowsAndSaysWhatItCopied)
{
    Fixture f;
    const QString target = f.home.filePath("Programme/KARDENO");
    const InstkarRun run = instkar({"--target", target + "/", "--source", f.dist.path()}, f.home.path());
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    EXPECT_EQ(readBytes(target + "/kardeno"), f.program);
    EXPECT_EQ(readBytes(target + "/Brief_A4.FOR"), "Brief\r\n");
    EXPECT_EQ(run.stderrText, QStringLiteral("File: kardeno\nFile: kardeno.qhc\nFile: kardeno.qch\n"
                                             "File: Brief_A4.FOR\nFile: Ku_ASCK.EXP\nalle Dateien kopiert!\n"
                                             "Die Installierung wurde erfolgreich\nabgeschlossen!\n\n"));
    EXPECT_TRUE(run.stdoutText.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath(".local/share/applications/zek-kardeno.desktop")));
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath(".config/menus/applications-merged/zek-buero-anwendungen.menu")));
}

TEST(InstkarProcess, AMissingFileExitsWith1AfterCopyingTheRest)
{
    Fixture f;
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
    EXPECT_FALSE(QFileInfo::exists(f.home.filePath(".local/share/applications")));
}

TEST(InstkarProcess, WithoutSourceItInstallsFromItsOwnDirectory)
{
    Fixture f;
    const QString copy = f.dist.filePath("instkar");
    ASSERT_TRUE(QFile::copy(Instkar, copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(Instkar)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), f.home.path());
    QString output;
    EXPECT_EQ(runTool(copy, {"--target", f.home.filePath("K"), "--no-menu"}, &output, environment), 0)
        << output.toStdString();
    EXPECT_EQ(readBytes(f.home.filePath("K/kardeno")), f.program);
}
