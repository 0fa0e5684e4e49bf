// One database, several programs: sort, cleanup and renumbering take the database for themselves, every other use
// shares it, and who cannot get it changes nothing.
#include "DbTestSupport.h"
#include "MaintenanceFixture.h"

#include "db/AddressDatabase.h"
#include "db/CleanupDatabase.h"
#include "db/RenumberDatabase.h"
#include "db/SortDatabase.h"
#include "platform/FileLock.h"
#include "platform/ScriptedAlerts.h"

#include <QDir>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

using test::DatabaseFiles;
using test::deletedBytes;
using test::person;

// Another program's lock, as flock sees it: taken on a file opened apart from this process's own locks.
class OtherProgram {
public:
    // A flock lock belongs to the open file, not to the process. Opening the path a second time
    // therefore conflicts with locks taken elsewhere in this same process, just as another program
    // would.
    explicit OtherProgram(const QString& path, int operation)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test.
        EXPECT_EQ(::flock(m_fd, operation | LOCK_NB), 0);
    }
    // Closing the only descriptor of this open file also gives up its lock.
    ~OtherProgram() { ::close(m_fd); }
    // Tries a lock and drops it again on close, so a probe does not disturb the next one. A file
    // that cannot be opened counts as not lockable.
    static bool canLock(const QString& path, int operation)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0;
        ::close(fd);
        return locked;
    }

private:
    int m_fd = -1;
};

struct Job {
    const char* name;
    std::function<void(const QString& path)> run;
};

// Sorting by name and cleaning both change this database; renumbering gives it numbers from 1.
QList<QByteArray> unsortedWithGaps()
{
    // Albers belongs before Weber, the middle record is deleted, and the numbers 7 and 9 do not
    // start at 1. Each job thus has something to change, which the test with the open database
    // relies on.
    return {person(QStringLiteral("7"), QStringLiteral("Weber")), deletedBytes(),
            person(QStringLiteral("9"), QStringLiteral("Albers"))};
}

const Job Jobs[] = {
    {"sort",
     [](const QString& path) {
         SilentProgress progress;
         ScriptedAlerts alerts;
         DatabaseSorter sorter(path, progress, alerts);
         // Reports 2^40 bytes free, so the result does not depend on the disk the test runs on.
         sorter.freeBytes = [](const QString&) { return qint64(1) << 40; };
         EXPECT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::Sorted);
     }},
    {"cleanup",
     [](const QString& path) {
         SilentProgress progress;
         ScriptedAlerts alerts;
         EXPECT_EQ(cleanupDatabase(path, "05.03.2024", progress, alerts, false), MaintenanceResult::Done);
     }},
    {"renumber",
     [](const QString& path) {
         SilentProgress progress;
         ScriptedAlerts alerts;
         EXPECT_EQ(renumberDatabase(path, 1, progress, alerts, false), MaintenanceResult::Done);
     }},
};

TEST(DatabaseLockingTest, aRewriteOfADatabaseAnotherProgramUsesChangesNothing)
{
    for (const Job& job : Jobs) {
        // A shared lock is enough to keep a rewrite out, since the rewrite needs the file
        // exclusively.
        for (const int otherHolds : {LOCK_SH, LOCK_EX}) {
            SCOPED_TRACE(testing::Message()
                         << job.name << (otherHolds == LOCK_SH ? " beside a reader" : " beside a sort"));
            DatabaseFiles files;
            files.writeMain(unsortedWithGaps());
            const QByteArray before = files.mainBytes();
            OtherProgram other(files.mainPath(), otherHolds);
            try {
                job.run(files.mainPath());
                // Reached only when the job returns normally; the exception skips it.
                ADD_FAILURE() << "no FileBusyError";
            } catch (const FileBusyError& error) {
                EXPECT_EQ(error.path(), files.mainPath());
            }
            EXPECT_EQ(files.mainBytes(), before);
            // No temporary or backup file may stay behind when the job gives up.
            EXPECT_EQ(QDir(files.dir()).entryList(QDir::Files), QStringList{QStringLiteral("Kunden.ADR")});
        }
    }
}

// The program's own shared lock must not stop its own rewrite, and afterwards it must again hold a
// shared lock, as before.
TEST(DatabaseLockingTest, theProgramThatHasTheDatabaseOpenRewritesItAndKeepsItOpenAfterwards)
{
    for (const Job& job : Jobs) {
        SCOPED_TRACE(job.name);
        DatabaseFiles files;
        files.writeMain(unsortedWithGaps());
        const QByteArray before = files.mainBytes();
        FileLock open; // the desktop program's lock on its open database
        ASSERT_EQ(open.lock(files.mainPath(), LockMode::Shared), FileLock::Outcome::Locked);

        job.run(files.mainPath());
        EXPECT_NE(files.mainBytes(), before);

        // Still shared with readers, still no place for another program's rewrite, on the file now there.
        struct stat now {};
        // Looked up by path after the job. Device and inode identify the file itself, so a lock
        // still held on a replaced file would not pass.
        ASSERT_EQ(::stat(QFile::encodeName(files.mainPath()).constData(), &now), 0);
        EXPECT_TRUE(open.holds(now.st_dev, now.st_ino));
        EXPECT_TRUE(OtherProgram::canLock(files.mainPath(), LOCK_SH));
        EXPECT_FALSE(OtherProgram::canLock(files.mainPath(), LOCK_EX));
    }
}

TEST(DatabaseLockingTest, anOpenDatabaseIsSharedAndCannotBeOpenedWhileAnotherProgramRewritesIt)
{
    test::DbFixture fixture;
    fixture.writeFile(fixture.context.state.databasePath, test::rawAddress("1", "Meier"));
    const QString path = fixture.context.state.databasePath;
    {
        AddressDatabase database(fixture.context, FileAccess::ReadOnly);
        EXPECT_EQ(database.recordCount(), 1);
        EXPECT_TRUE(OtherProgram::canLock(path, LOCK_SH));
        EXPECT_FALSE(OtherProgram::canLock(path, LOCK_EX));
        database.close();
        // After close() even an exclusive lock is possible, although the object still exists.
        EXPECT_TRUE(OtherProgram::canLock(path, LOCK_EX));
    }
    OtherProgram sorter(path, LOCK_EX);
    // Construction does not fail while the file is locked; the first access, recordCount(),
    // throws.
    AddressDatabase database(fixture.context);
    EXPECT_THROW(database.recordCount(), FileBusyError);
    // The busy file is reported by the exception alone, without an alert.
    EXPECT_TRUE(fixture.alerts.shown().isEmpty());
}

} // namespace
} // namespace kardeno
