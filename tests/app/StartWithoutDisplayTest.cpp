// kardeno started for its windows where there is no graphical session (over SSH, on a server): a German message
// that names the commands without windows, and exit code 1, instead of Qt's English complaint and an abort.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct StartCase {
    const char* name;
    QStringList arguments;
    const char* display; // nullptr: no DISPLAY at all
};

TEST(StartWithoutDisplay, SaysSoInGermanAndEndsWithOne)
{
    const StartCase cases[] = {
        {"no display", {}, nullptr},
        {"a display nobody answers", {}, ":4711"},
        {"the help book without a display", {QStringLiteral("--help-book")}, nullptr},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        QProcess kardeno;
        kardeno.setProcessEnvironment(environment);
        kardeno.start(QStringLiteral(KARDENO_BIN_DIR "/kardeno"), c.arguments);
        ASSERT_TRUE(kardeno.waitForFinished(60000));
        EXPECT_EQ(kardeno.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(kardeno.exitCode(), 1);
        const QString said = QString::fromUtf8(kardeno.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("braucht eine grafische Sitzung"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("\"kardeno help\""))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("qt.qpa")) || said.contains(QStringLiteral("platform plugin")))
            << said.toStdString();
        EXPECT_TRUE(kardeno.readAllStandardOutput().isEmpty());
    }
}

} // namespace
