/*
 * Checks the file locks built on flock, both between programs and among several FileLock objects
 * of this process. OtherProgram plays the foreign side through a descriptor of its own, and
 * otherCanLock probes from outside what is currently held. The objects of one process do not
 * exclude each other: the strongest lock among them is what others see, and it falls back when
 * that object ends. Further tests cover a refused upgrade, a file replaced by renaming, and the
 * ways a failure is reported.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

// Another program, as far as flock can tell: a lock on a file opened apart from this process's own locks.
class OtherProgram {
public:
    ~OtherProgram() { release(); }
    // Holds one lock at a time, so an earlier one is dropped first. LOCK_NB makes a conflict
    // return at once instead of blocking the test. False can also mean that the file could not be
    // opened.
    bool lock(const QString& path, int operation)
    {
        release();
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0 && ::flock(m_fd, operation | LOCK_NB) == 0)
            return true;
        release();
        return false;
    }
    void release()
    {
        // The lock belongs to the open file, so closing its only descriptor gives it up.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Only a probe: a lock that was obtained is released again on return and does not disturb the next
// step.
bool otherCanLock(const QString& path, int operation)
{
    OtherProgram other;
    return other.lock(path, operation);
}

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        path = m_dir.filePath(QStringLiteral("Kunden.ADR"));
        writeFile(path, "alt");
    }
    static void writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is closed at the end of the function, so the bytes are on disk before a test
        // uses them.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString path;
};

TEST_F(FileLockTest, sharedLocksGoTogetherAndAnExclusiveOneExcludesEveryOther)
{
    FileLock shared;
    ASSERT_EQ(shared.lock(path, LockMode::Shared), FileLock::Outcome::Locked);
    // A shared probe that succeeds and an exclusive one that fails together prove a shared lock;
    // both failing prove an exclusive one. The tests below read the state in this way.
    EXPECT_TRUE(otherCanLock(path, LOCK_SH));
    EXPECT_FALSE(otherCanLock(path, LOCK_EX));
    shared.unlock();
    EXPECT_TRUE(otherCanLock(path, LOCK_EX));

    FileLock exclusive;
    ASSERT_EQ(exclusive.lock(path, LockMode::Exclusive), FileLock::Outcome::Locked);
    EXPECT_FALSE(otherCanLock(path, LOCK_SH));
    EXPECT_FALSE(otherCanLock(path, LOCK_EX));
}

TEST_F(FileLockTest, aLockHeldByAnotherProgramMakesTheFileBusy)
{
    const struct {
        const char* name;
        int otherHolds;
        LockMode wanted;
        FileLock::Outcome outcome;
    } cases[] = {
        {"shared beside shared", LOCK_SH, LockMode::Shared, FileLock::Outcome::Locked},
        {"exclusive beside shared", LOCK_SH, LockMode::Exclusive, FileLock::Outcome::Busy},
        {"shared beside exclusive", LOCK_EX, LockMode::Shared, FileLock::Outcome::Busy},
        {"exclusive beside exclusive", LOCK_EX, LockMode::Exclusive, FileLock::Outcome::Busy},
    };
    for (const auto& c : cases) {
        // Both objects are new in each round, so no lock is carried over into the next case.
        OtherProgram other;
        ASSERT_TRUE(other.lock(path, c.otherHolds)) << c.name;
        FileLock lock;
        EXPECT_EQ(lock.lock(path, c.wanted), c.outcome) << c.name;
        EXPECT_EQ(lock.isLocked(), c.outcome == FileLock::Outcome::Locked) << c.name;
    }
}

TEST_F(FileLockTest, locksOfOneProcessNestAndFallBackToSharedWhenTheExclusiveOneEnds)
{
    FileLock open;
    ASSERT_EQ(open.lock(path, LockMode::Shared), FileLock::Outcome::Locked);
    {
        FileLock rewrite;
        // Granted although this process already holds a shared lock through another object. Two
        // independent flock calls would conflict here.
        ASSERT_EQ(rewrite.lock(path, LockMode::Exclusive), FileLock::Outcome::Locked);
        EXPECT_FALSE(otherCanLock(path, LOCK_SH));
        // A shared request under the exclusive lock succeeds as well, and it must not weaken what
        // others see. At the end of the block nested goes first, then rewrite.
        FileLock nested;
        EXPECT_EQ(nested.lock(path, LockMode::Shared), FileLock::Outcome::Locked);
    }
    // Back to the shared lock of the open database.
    EXPECT_TRUE(otherCanLock(path, LOCK_SH));
    EXPECT_FALSE(otherCanLock(path, LOCK_EX));
    open.unlock();
    EXPECT_TRUE(otherCanLock(path, LOCK_EX));
}

TEST_F(FileLockTest, aRefusedExclusiveLockKeepsTheSharedOne)
{
    FileLock open;
    ASSERT_EQ(open.lock(path, LockMode::Shared), FileLock::Outcome::Locked);
    OtherProgram reader;
    ASSERT_TRUE(reader.lock(path, LOCK_SH));

    FileLock rewrite;
    // flock does not change a lock atomically: a failed change from shared to exclusive can lose
    // the old lock. The object that still holds the shared one must not suffer from that.
    EXPECT_EQ(rewrite.lock(path, LockMode::Exclusive), FileLock::Outcome::Busy);
    EXPECT_EQ(rewrite.error(), EWOULDBLOCK);
    // The reader has to go before the probe, as its own shared lock would refuse LOCK_EX too and
    // hide a loss.
    reader.release();
    EXPECT_FALSE(otherCanLock(path, LOCK_EX)) << "the shared lock was lost";
}

TEST_F(FileLockTest, theLocksMoveToAFileRenamedOverTheLockedOne)
{
    FileLock open;
    ASSERT_EQ(open.lock(path, LockMode::Shared), FileLock::Outcome::Locked);
    FileLock rewrite;
    ASSERT_EQ(rewrite.lock(path, LockMode::Exclusive), FileLock::Outcome::Locked);

    const QString replacement = m_dir.filePath(QStringLiteral("neu.TMP"));
    writeFile(replacement, "neu");
    // The replacement is locked before it takes over the name, so there is no moment in which
    // another program could lock the new file.
    const int fd = ::open(QFile::encodeName(replacement).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    struct stat old {};
    // Device and inode of the old file have to be read before the rename, since afterwards the
    // path leads to the new one.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &old), 0);
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);
    // flock sticks to the inode and not to the name, so the locks of both objects would otherwise
    // stay on the replaced file. The descriptor is closed right after this, and the checks below
    // require that the locks outlive it.
    FileLock::moveLocks(old.st_dev, old.st_ino, fd);
    ::close(fd);

    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
    EXPECT_TRUE(open.holds(now.st_dev, now.st_ino));
    EXPECT_FALSE(otherCanLock(path, LOCK_SH));
    // The new file keeps the levels too: without rewrite, the shared lock of open remains.
    rewrite.unlock();
    EXPECT_TRUE(otherCanLock(path, LOCK_SH));
    EXPECT_FALSE(otherCanLock(path, LOCK_EX));
    open.unlock();
    EXPECT_TRUE(otherCanLock(path, LOCK_EX));
}

TEST_F(FileLockTest, aMissingFileIsNotLockedAndLockOrThrowLeavesItToTheCaller)
{
    const QString missing = m_dir.filePath(QStringLiteral("fehlt.ADR"));
    FileLock lock;
    EXPECT_EQ(lock.lock(missing, LockMode::Shared), FileLock::Outcome::Failed);
    EXPECT_EQ(lock.error(), ENOENT);
    // A missing file cannot be busy, so lockOrThrow returns quietly and without a lock. The caller
    // meets the error when opening the file.
    EXPECT_NO_THROW(lock.lockOrThrow(missing, LockMode::Exclusive));
    EXPECT_FALSE(lock.isLocked());
}

TEST_F(FileLockTest, lockOrThrowNamesTheBusyFile)
{
    OtherProgram sorter;
    ASSERT_TRUE(sorter.lock(path, LOCK_EX));
    FileLock lock;
    try {
        lock.lockOrThrow(path, LockMode::Shared);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "no FileBusyError";
    } catch (const FileBusyError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.code(), EWOULDBLOCK);
    }
}

TEST_F(FileLockTest, aReadOnlyFileCanBeLocked)
{
    // flock needs no write access, so even an exclusive lock has to work on a file without write
    // permission.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    FileLock lock;
    EXPECT_EQ(lock.lock(path, LockMode::Exclusive), FileLock::Outcome::Locked);
    EXPECT_FALSE(otherCanLock(path, LOCK_SH));
}

} // namespace
} // namespace kardeno
