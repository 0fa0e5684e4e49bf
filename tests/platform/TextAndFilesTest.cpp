/*
 * Exercises small platform helpers: trimming of text, the choice of temporary and work
 * directories, copying with alerts, and a beep whose handler can be replaced. Environment lookups
 * get their variables as a list, so the rules can be tried without touching the process's own
 * environment. The directory functions fill a string passed by the caller and reuse the directory
 * it names on the next call; a fresh string stands for a new state. Errors of a copy arrive in a
 * ScriptedAlerts object and beeps in a counter, where the tests read them.
 */
#include "platform/Beep.h"
#include "platform/Environment.h"
#include "platform/FileCopy.h"
#include "platform/FileError.h"
#include "platform/ScriptedAlerts.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kardeno;

TEST(Text, RTrimRemovesTrailingBlanksOnly)
{
    EXPECT_EQ(rTrim(QByteArray("  Meier   ")), QByteArray("  Meier"));
    EXPECT_EQ(rTrim(QByteArray("    ")), QByteArray());
    // The last blank goes, then the tab ends the trimming, so it counts as text.
    EXPECT_EQ(rTrim(QByteArray("a\t ")), QByteArray("a\t"));
    EXPECT_EQ(rTrim(QStringLiteral(" Müller  ")), QStringLiteral(" Müller"));
}

TEST(Environment, TempLookupAndTempDirRule)
{
    const struct {
        QStringList environment;
        QString tempDir;
    } cases[] = {
        {{"PATH=/usr/bin", "TEMP=/var/Tmp/"}, "/var/Tmp"},        // trailing separator removed, case kept
        {{"PATH=/usr/bin", "HOME=/home/x"}, "/tmp"},              // neither TEMP nor TMPDIR
        {{"TMPDIR=/run/user/7/", "HOME=/home/x"}, "/run/user/7"}, // no TEMP: TMPDIR
        {{"TMPDIR=/run/user/7", "TEMP=/var/tmp"}, "/var/tmp"},    // TEMP comes first
        {{"XTMPDIR=/falsch"}, "/tmp"},                            // TMPDIR by its exact name only
        {{"MYTEMP=X", "TEMP=/tmp"}, "X"},                         // the key may stand anywhere; first wins
        {{"temp=/lower/case"}, "/lower/case"},                    // compared case-blind
        {{"TEMP=   ", "TMPDIR=/t"}, "/t"},                        // blank counts as none
        {{"TEMP=/a//"}, "/a/"},                                   // only one separator goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.join(QLatin1Char(' ')).toStdString());
        // The key TEMP= is searched as text within an entry, while TMPDIR is looked up as a whole
        // name. That is why MYTEMP=X supplies a value and XTMPDIR=/falsch does not.
        EXPECT_EQ(tempDirFrom(getEnvironmentValue(QStringLiteral("TEMP="), c.environment),
                              environmentVariable(QStringLiteral("TMPDIR"), c.environment)),
                  c.tempDir);
    }
    // The key starts at the second character here, and the value is what follows the key, not what
    // follows a fixed position.
    EXPECT_EQ(getEnvironmentValue(QStringLiteral("TEMP="), {"ÄTEMP=ü", "x"}), QStringLiteral("ü"));
    // Ignoring case covers umlauts too, not just ASCII letters.
    EXPECT_EQ(getEnvironmentValue(QStringLiteral("TÄMP="), {"tämp=1"}), QStringLiteral("1"));
}

TEST(Environment, ProgramDirIsTheExecutablesDirectory)
{
    // Both sides are made canonical, so links and dots in either path make no difference.
    EXPECT_EQ(QDir(getProgramDir()).canonicalPath(), QDir(QStringLiteral(KARDENO_BIN_DIR)).canonicalPath());
    EXPECT_FALSE(getProgramDir().endsWith(QLatin1Char('/')));
}

TEST(Environment, PrivateTempDirIsOursAndClosed)
{
    QTemporaryDir base;
    QString remembered;
    const QString dir = privateTempDir(base.path(), remembered);
    EXPECT_EQ(remembered, dir);
    EXPECT_TRUE(dir.startsWith(base.path() + QStringLiteral("/kardeno-")));
    struct stat info{};
    // lstat does not follow links, so a link to a directory would fail the next check.
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(privateTempDir(base.path(), remembered), dir); // reused
}

TEST(Environment, PrivateTempDirRefusesAPlantedLink)
{
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    // The usual name holds only the user id and is therefore known beforehand. With a link already
    // in that place the function must choose another name.
    const QString usual = base.filePath(QStringLiteral("kardeno-%1").arg(::getuid()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), usual));
    QString remembered;
    const QString dir = privateTempDir(base.path(), remembered);
    EXPECT_NE(dir, usual);
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_FALSE(QFileInfo(dir).isSymLink());

    // A directory with a random name is this run's alone: it goes, with what is in it, when the program ends.
    QFile spool(QDir(dir).filePath(QStringLiteral("DruckLst.TMP")));
    ASSERT_TRUE(spool.open(QIODevice::WriteOnly));
    spool.close();
    // Called directly here, because the test has to see the effect before the process ends.
    removeFallbackTempDirs();
    EXPECT_FALSE(QFileInfo::exists(dir));
    // The clearing up must not follow the link into the directory it points to.
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
}

TEST(Environment, PrivateTempDirFailureIsAFileError)
{
    QString remembered;
    // The base directory is expected to exist; a missing one is reported by an exception, not by
    // an empty path.
    EXPECT_THROW(privateTempDir(QStringLiteral("/nonexistent-dir-for-kardeno/sub"), remembered), FileError);
}

// The work files with fixed names live in a directory of each process, so that two programs of one user never
// write into each other's; a second run in one process (another state) gets another one.
TEST(Environment, ProcessWorkDirIsThisProcessesAlone)
{
    QTemporaryDir base;
    QString remembered;
    const QString dir = processWorkDir(base.path(), remembered);
    EXPECT_EQ(remembered, dir);
    EXPECT_EQ(QFileInfo(dir).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
    // For process 1234 the name starts with Arbeit-1234-, so the owner can be told from the name
    // alone.
    EXPECT_TRUE(QFileInfo(dir).fileName().startsWith(QStringLiteral("Arbeit-%1-").arg(::getpid())));
    struct stat info{};
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(processWorkDir(base.path(), remembered), dir); // reused
    QString other;
    // An empty string asks for a new directory, even though this process already has one in the
    // same place.
    EXPECT_NE(processWorkDir(base.path(), other), dir);

    // Gone: a new one is made.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    // The string still names the removed directory, so the function must check that it exists
    // before reusing it.
    const QString again = processWorkDir(base.path(), remembered);
    EXPECT_NE(again, dir);
    EXPECT_TRUE(QFileInfo(again).isDir());
    QString none;
    EXPECT_THROW(processWorkDir(base.filePath(QStringLiteral("fehlt/nicht")), none), FileError);
}

// What programs that were killed left behind goes when the next work directory is made; the directories of running
// programs and other names stay.
TEST(Environment, ProcessWorkDirRemovesThoseOfEndedPrograms)
{
    QTemporaryDir base;
    QProcess ended;
    // A real process supplies a number that was in use and no longer is. The short sleep keeps it
    // alive until its number has been read, because processId() gives 0 once it has finished.
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 endedPid = ended.processId();
    ASSERT_GT(endedPid, 0);
    // Waiting also collects the ended child; until then its number would still count as taken.
    ASSERT_TRUE(ended.waitForFinished(10000));
    const QString abandoned = base.filePath(QStringLiteral("Arbeit-%1-abc123").arg(endedPid));
    // The parent of the test process serves as the running program.
    const QString running = base.filePath(QStringLiteral("Arbeit-%1-def456").arg(::getppid()));
    const QString otherName = base.filePath(QStringLiteral("Arbeit-keine-Zahl"));
    for (const QString& dir : {abandoned, running, otherName}) {
        // A subdirectory and a file in each make sure that the removal has to work recursively.
        ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/unten")));
        QFile list(dir + QStringLiteral("/DruckLst.TMP"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    }
    QString remembered;
    // Called for its side effect: making a new work directory clears away the abandoned one.
    processWorkDir(base.path(), remembered);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(running + QStringLiteral("/DruckLst.TMP")));
    EXPECT_TRUE(QFileInfo::exists(otherName + QStringLiteral("/DruckLst.TMP")));
}

TEST(FileCopy, CopiesInRoundsOf32000Bytes)
{
    QTemporaryDir dir;
    QByteArray data(70000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    QFile source(dir.filePath(QStringLiteral("quelle.bin")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(data);
    source.close();
    QFile target(dir.filePath(QStringLiteral("ziel.bin")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(QByteArray(100000, 'x')); // longer than the copy: must be truncated
    target.close();

    ScriptedAlerts alerts;
    QList<qint64> rounds;
    // The callback gets the bytes of the round just copied, not a running total; the return value
    // is the total.
    EXPECT_EQ(copyFile(source.fileName(), target.fileName(), alerts, [&](qint64 n) { rounds.append(n); }), 70000);
    // 70000 = 2 * 32000 + 6000, so the last round is a short one.
    EXPECT_EQ(rounds, (QList<qint64>{32000, 32000, 6000}));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), data);
    EXPECT_FALSE(alerts.anyShown());
}

TEST(FileCopy, MissingSourceAlertsAndReturnsZero)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("fehlt.FOR"));
    ScriptedAlerts alerts;
    EXPECT_EQ(copyFile(missing, dir.filePath(QStringLiteral("ziel")), alerts), 0);
    // Asserted, since the entry with index 0 is read next.
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].icon, IconStop);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("FEHLER! Ich kann die Datei|>>") + missing +
                                          QStringLiteral("<<|nicht finden!"));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringLiteral(" _Abbruch "));
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ziel"))));
}

TEST(FileCopy, UnwritableTargetReturnsZero)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("quelle")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("abc");
    source.close();
    ScriptedAlerts alerts;
    // The directory of the target is missing, so the target cannot be created; the result is the
    // same 0 as for a missing source.
    EXPECT_EQ(copyFile(source.fileName(), dir.filePath(QStringLiteral("gibtsnicht/ziel")), alerts), 0);
}

TEST(Beep, HandlerIsCalled)
{
    int beeps = 0;
    {
        setBeepHandler([&] { ++beeps; });
        // The handler refers to the local counter, so it is taken out at the end of the block,
        // before the counter goes away. Otherwise it would stay set for later tests.
        const auto restore = qScopeGuard([] { setBeepHandler({}); });
        defaultBeep();
        defaultBeep();
    }
    // Comes after the reset and must not reach the counter, which therefore stays at 2.
    defaultBeep();
    EXPECT_EQ(beeps, 2);
}
