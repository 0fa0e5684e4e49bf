// End to end: the distribution directory that the target dist builds is installed by its own instkar into a
// temporary home; the desktop entries pass desktop-file-validate, the installed kardeno starts and finds its
// forms and its help book.

#include "InstallerTestSupport.h"
#include "installer/InstallerTables.h"
#include "installer/Szdd.h"
#include "platform/ScriptedAlerts.h"
#include "platform/ui/DesktopHelpViewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEngineCore>
#include <QTemporaryDir>

using namespace kardeno;
using namespace kardeno::installertest;

namespace {

// The path is compiled in, so the target dist has to be built before these tests run.
const QString DistDir = QStringLiteral(KARDENO_DIST_DIR);

// The copy of the system environment keeps PATH and the library settings, and only what would lead
// outside the temporary home is changed. A set XDG_DATA_HOME or XDG_CONFIG_HOME would win over
// HOME and send the menu entries into the real home of whoever runs the tests. With both removed,
// the defaults .local/share and .config below the new HOME apply.
QProcessEnvironment homeEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // The offscreen platform lets the installed desktop program open its windows on a machine
    // without a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The program runs until it is ended: it started when it is still running after a while.
bool startsAndKeepsRunning(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                           QString* output)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // On this early return *output keeps what the caller had in it.
    if (!process.waitForStarted(30000))
        return false;
    // Here the timeout is the good case: false after four seconds means the program is still
    // running. One that ends sooner counts as not started, even with exit code 0.
    const bool ended = process.waitForFinished(4000);
    if (!ended) {
        // terminate() asks the program to close; kill() follows only when it has not gone after
        // ten seconds. The output is read after that, so that it holds the last messages too.
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    *output = QString::fromUtf8(process.readAll());
    return !ended;
}

} // namespace

TEST(DistInstall, TheDistributionHoldsInstkarTheCompressedProgramFilesAndTheForms)
{
    QStringList names = QDir(DistDir).entryList(QDir::Files, QDir::Name);
    for (const char* name : {"instkar", "karden_", "kardeno.qh_", "kardeno.qc_", "Brief_A4.FOR", "Ku_Lis.FOR",
                             "PaketKar.FOR", "Ku_WORD.EXP", "Ku_ASCF.EXP"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // The program may lie here in its compressed form only.
    EXPECT_FALSE(names.contains(QStringLiteral("kardeno")));
    for (const char* name : {"karden_", "kardeno.qh_", "kardeno.qc_"})
        EXPECT_TRUE(szdd::hasMagic(readBytes(DistDir + QLatin1Char('/') + QLatin1String(name)))) << name;
    // Expanding karden_ must give back the program of the build byte for byte, which also catches
    // a distribution left over from an earlier build.
    QByteArray program;
    ASSERT_TRUE(szdd::expand(readBytes(DistDir + QStringLiteral("/karden_")), &program, nullptr));
    EXPECT_EQ(program, readBytes(QStringLiteral(KARDENO_BIN_DIR "/kardeno")));
}

TEST(DistInstall, InstkarFromTheDistributionInstallsAWorkingKardeno)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = homeEnvironment(home.path());
    // Neither Programme nor KARDENO exists yet, so instkar has to make both levels.
    const QString target = home.filePath(QStringLiteral("Programme/KARDENO"));
    QString output;
    ASSERT_EQ(runTool(DistDir + QStringLiteral("/instkar"), {"--target", target}, &output, env), 0)
        << output.toStdString();
    EXPECT_TRUE(output.endsWith(QStringLiteral("Die Installierung wurde erfolgreich\nabgeschlossen!\n\n")))
        << output.toStdString();

    // The desktop entries of the group.
    const QStringList entries{home.filePath(".local/share/applications/zek-kardeno.desktop"),
                              home.filePath(".local/share/applications/zek-kardeno-hilfe.desktop"),
                              home.filePath(".local/share/desktop-directories/zek-buero-anwendungen.directory")};
    for (const QString& entry : entries) {
        QString says;
        // The exit code alone is not enough: desktop-file-validate can print warnings and still
        // return 0. Its output must therefore be empty as well.
        EXPECT_EQ(runTool(QStringLiteral("desktop-file-validate"), {entry}, &says), 0) << says.toStdString();
        EXPECT_TRUE(says.trimmed().isEmpty()) << entry.toStdString() << ": " << says.toStdString();
    }
    const QString programEntry = QString::fromUtf8(readBytes(entries.at(0)));
    EXPECT_TRUE(programEntry.contains(QStringLiteral("Name=ZEK-Kardeno für Windows\n")));
    // The line break right after the path shows that the entry starts the program without
    // arguments. The path stands unquoted, as it has no reserved characters.
    EXPECT_TRUE(programEntry.contains(QStringLiteral("Exec=") + target + QStringLiteral("/kardeno\n")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".config/menus/applications-merged/zek-buero-anwendungen.menu")));

    // The installed program: a batch command, and the desktop program, which keeps running (offscreen).
    const QString kardeno = target + QStringLiteral("/kardeno");
    ASSERT_TRUE(QFileInfo(kardeno).isExecutable());
    // The batch command comes first because it ends by itself and gives an exit code; the two
    // desktop starts below can be judged only by their still running.
    EXPECT_EQ(runTool(kardeno, {"help"}, &output, env), 0) << output.toStdString();
    EXPECT_TRUE(startsAndKeepsRunning(kardeno, {}, env, &output)) << output.toStdString();
    EXPECT_TRUE(startsAndKeepsRunning(kardeno, {"--help-book"}, env, &output)) << output.toStdString();
    for (const char* form : {"Brief_A4.FOR", "Brief_A5.FOR", "Ku_Lis.FOR", "Ku_ASCK.EXP"})
        EXPECT_EQ(readBytes(target + QLatin1Char('/') + QLatin1String(form)),
                  readBytes(QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + QLatin1String(form)))
            << form;
}

// Looks at the installed collection twice: first with the bare help engine, to see which book it
// names, then through DesktopHelpViewer, as the program uses it.
TEST(DistInstall, TheInstalledHelpBookOpensOnItsKeywords)
{
    QTemporaryDir home;
    const QString target = home.filePath(QStringLiteral("KARDENO"));
    QString output;
    ASSERT_EQ(runTool(DistDir + QStringLiteral("/instkar"), {"--target", target, "--no-menu"}, &output,
                      homeEnvironment(home.path())),
              0)
        << output.toStdString();
    // The collection names the book beside it, not the one of the build.
    {
        // The engine has a block of its own, so that it has closed the collection before the
        // viewer opens the same file.
        QHelpEngineCore engine(helpCollectionPath(target));
        // Reading only keeps the check from changing the installed collection.
        engine.setReadOnly(true);
        ASSERT_TRUE(engine.setupData());
        const QStringList books = engine.registeredDocumentations();
        ASSERT_EQ(books.size(), 1);
        // Both sides are made absolute, since the collection may name its book by a relative path.
        EXPECT_EQ(QFileInfo(engine.documentationFileName(books.first())).absoluteFilePath(),
                  QFileInfo(target + QStringLiteral("/kardeno.qch")).absoluteFilePath());
    }
    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "test_dist_install";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ScriptedAlerts alerts;
    // Declared after app and alerts and so destroyed before them; a widget must not outlive the
    // QApplication.
    DesktopHelpViewer viewer(helpCollectionPath(target), alerts, nullptr);
    viewer.showTopic(QStringLiteral("Absender"));
    // An alert here would mean that the viewer had something to complain of while opening the
    // topic.
    EXPECT_FALSE(alerts.anyShown());
    ASSERT_NE(viewer.window(), nullptr);
    for (const QString& keyword : helpKeywords())
        EXPECT_FALSE(viewer.pageOf(keyword).isEmpty()) << keyword.toStdString();
}
