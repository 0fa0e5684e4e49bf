#include "platform/ReplacementFile.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("Kunden.ADR"));
        write(target, "alt");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static struct stat statOf(const QString& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info;
    }
    QStringList tempFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("Test-*.TMP")}, QDir::Files | QDir::Hidden);
    }
    bool replaceWith(const QByteArray& bytes)
    {
        ReplacementFile file(target, QStringLiteral("Test.TMP"));
        return file.open() && file.append(bytes.constData(), bytes.size()) && file.commit();
    }

    QTemporaryDir dir;
    QString target;
};

TEST_F(ReplacementFileTest, twoReplacementsAtOnceWriteFilesOfTheirOwn)
{
    ReplacementFile first(target, QStringLiteral("Test.TMP"));
    ReplacementFile second(target, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_NE(first.tempPath(), second.tempPath());
    EXPECT_TRUE(
        QFileInfo(first.tempPath()).fileName().contains(QRegularExpression(QStringLiteral("^Test-\\w{6}\\.TMP$"))));
    EXPECT_EQ(QFileInfo(first.tempPath()).absolutePath(), QFileInfo(target).absolutePath());
    ASSERT_TRUE(first.append("eins", 4));
    ASSERT_TRUE(second.append("zwei", 4));
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(read(target), "eins");
    second.discard();
    EXPECT_EQ(read(target), "eins");
    EXPECT_EQ(tempFiles(), QStringList());
}

TEST_F(ReplacementFileTest, theReplacementKeepsModeGroupAndWherePossibleOwner)
{
    gid_t group = ::getegid();
    uid_t owner = ::geteuid();
    if (owner == 0) {
        // Run as root: the database of a user keeps its user and group.
        owner = 65534;
        group = 65534;
    } else {
        // Another group of ours, where there is one.
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != group)
                group = groups[i];
    }
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), owner, group), 0);
    for (const mode_t mode : {mode_t(0640), mode_t(0664), mode_t(0604), mode_t(02660)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        ASSERT_TRUE(replaceWith("neu"));
        const struct stat info = statOf(target);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(info.st_gid, group);
        EXPECT_EQ(info.st_uid, owner);
        EXPECT_EQ(read(target), "neu");
    }
}

TEST_F(ReplacementFileTest, aNewFileGetsTheUsualPermissions)
{
    QFile::remove(target);
    const mode_t mask = ::umask(027);
    EXPECT_TRUE(replaceWith("neu"));
    ::umask(mask);
    EXPECT_EQ(statOf(target).st_mode & 0777, 0640u);
}

TEST_F(ReplacementFileTest, leftoversOfEndedRunsGoButAFileInUseStays)
{
    ReplacementFile running(target, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(running.open());
    const QString leftover = dir.filePath(QStringLiteral("Test-a1B2c3.TMP"));
    write(leftover, "von einem Absturz");
    const QString other = dir.filePath(QStringLiteral("Test-zu-lang.TMP"));
    write(other, "kein Name dieser Art");

    ASSERT_TRUE(replaceWith("neu"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(running.tempPath()));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(running.append("x", 1) && running.finishWriting());
}

TEST_F(ReplacementFileTest, aLockOnTheOriginalMovesToTheNewFile)
{
    FileLock lock;
    ASSERT_EQ(lock.lock(target, LockMode::Exclusive), FileLock::Outcome::Locked);
    ASSERT_TRUE(replaceWith("neu"));
    const struct stat info = statOf(target);
    EXPECT_TRUE(lock.holds(info.st_dev, info.st_ino));
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0) << "another program could use the new file at once";
    ::close(fd);
}

TEST_F(ReplacementFileTest, failuresNameTheirCauseAndTheFile)
{
    // A directory in the way of the rename.
    const QString blocked = dir.filePath(QStringLiteral("Verzeichnis.ADR"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked + QStringLiteral("/belegt")));
    ReplacementFile file(blocked, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.append("x", 1));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(file.errorText().startsWith(QStringLiteral("Der Name bezeichnet ein Verzeichnis: ")))
        << file.errorText().toStdString();
    EXPECT_TRUE(file.errorText().endsWith(QStringLiteral(".TMP -> ") + blocked)) << file.errorText().toStdString();
    EXPECT_EQ(tempFiles(), QStringList());

    ReplacementFile missing(dir.filePath(QStringLiteral("fehlt/Kunden.ADR")), QStringLiteral("Test.TMP"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.lastError(), ENOENT);
    EXPECT_TRUE(missing.errorText().startsWith(QStringLiteral("Datei oder Verzeichnis nicht gefunden: ") + dir.path() +
                                               QStringLiteral("/fehlt/Test-")))
        << missing.errorText().toStdString();
    try {
        missing.throwLastError();
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.description(), missing.errorText());
    }
}

TEST_F(ReplacementFileTest, aFileSizeLimitFailsTheWriteAndNamesTheTemporaryFile)
{
    // The limit holds for the whole test process while it lasts.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    const rlimit limit{4096, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ReplacementFile file(target, QStringLiteral("Test.TMP"));
    const QByteArray big(3 << 20, 'x');
    const bool written = file.open() && file.append(big.constData(), big.size()) && file.commit();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(file.lastError(), EFBIG);
    EXPECT_TRUE(
        file.errorText().startsWith(QStringLiteral("Die Datei ist zu groß: ") + dir.path() + QStringLiteral("/Test-")))
        << file.errorText().toStdString();
    EXPECT_EQ(read(target), "alt");
    EXPECT_EQ(tempFiles(), QStringList());
}

} // namespace
} // namespace kardeno
