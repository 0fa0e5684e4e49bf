// A database this program may only read: it is read as usual, and a write says why it failed.
#include "DbTestSupport.h"

#include "db/Statistics.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

using test::DbFixture;
using test::rawAddress;

// Run as root, the child becomes an ordinary user: root may write any file.
void becomeOrdinaryUser()
{
    // Without root the 0444 mode already stops a write, and setgroups would fail for lack of
    // privilege.
    if (::geteuid() != 0)
        return;
    // The supplementary groups go first, then the group id, then the user id: once the user id is
    // given up, the process may no longer change the other two. Exit code 98 keeps a failed switch
    // apart from the codes the tests use.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(98);
}

// Mode 0755 lets another user enter the directory but create nothing in it; 0444 bars writing to
// the main file even for its owner. SetUp runs in the parent, so the bytes kept in before can be
// compared after the child has ended.
struct ReadOnlyDatabase : ::testing::Test {
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast"); // the child works on this test's files
        fixture.writeFile(fixture.context.state.databasePath, rawAddress("1", "Meier") + rawAddress("2", "Schulz"));
        before = fixture.mainBytes();
        ::chmod(QFile::encodeName(fixture.dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(fixture.context.state.databasePath).constData(), 0444);
    }

    DbFixture fixture;
    QByteArray before;
};

TEST_F(ReadOnlyDatabase, isReadAndAWriteShowsMessageTwoWithTheCauseAndTheFile)
{
    // Runs in the child that EXPECT_EXIT forks. A failed EXPECT in there would not reach the
    // parent, so the result travels as the exit code: 2 for a wrong read, 3 for a wrong report.
    const auto readAndWrite = [&] {
        becomeOrdinaryUser();
        AddressDatabase database(fixture.context);
        database.readAddress(1);
        // Indexes count from 0, so index 1 is the second record.
        if (database.address.trimmed(AddressRecord::Name) != "Schulz")
            ::_exit(2);
        database.address.setField(AddressRecord::Name, "Schmidt");
        const StoreResult stored = database.writeAddress(1);
        const QString expected = messageText(Message::DataNotSaved, {EACCES, QStringLiteral("Zugriff verweigert: ") +
                                                                                 fixture.context.state.databasePath});
        const bool reported =
            stored == StoreResult::WriteFailed && fixture.alerts.shown().size() == 1 && fixture.alerts.shown()[0].text == expected;
        ::_exit(reported ? 0 : 3);
    };
    EXPECT_EXIT(readAndWrite(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(fixture.mainBytes(), before);
}

TEST_F(ReadOnlyDatabase, readingOnlyCreatesNoFile)
{
    const auto readOnly = [&] {
        becomeOrdinaryUser();
        AddressDatabase database(fixture.context, FileAccess::ReadOnly);
        database.readSpecial(0);
        // Neither side file exists here: each counts as 0 records, and reading multimedia record 0
        // returns false.
        const bool read = database.recordCount() == 2 && database.specialCount() == 0 &&
                          database.multimediaCount() == 0 && !database.readMultimedia(0);
        const DataStatistics statistics =
            collectDataStatistics(fixture.context.state.databasePath, fixture.context.state.specialPath,
                                  fixture.context.state.multimediaPath, FileAccess::ReadOnly);
        ::_exit(read && statistics.main.records == 2 && statistics.special.bytes == 0 ? 0 : 4);
    };
    EXPECT_EXIT(readOnly(), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(QFileInfo::exists(fixture.context.state.specialPath));
    EXPECT_FALSE(QFileInfo::exists(fixture.context.state.multimediaPath));
    EXPECT_EQ(fixture.mainBytes(), before);
}

} // namespace
} // namespace kardeno
