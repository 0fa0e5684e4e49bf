/*
 * Runs the whole-file jobs, chiefly renumbering and cleanup, on an address file written by each
 * test, and compares the bytes afterwards. A job gets the path, a progress object and an alerts
 * object; answers are pushed before the call, and passing false as the last argument leaves out
 * the confirming question. The rule behind most of the tests is all or nothing: a job that is
 * declined, cancelled or fails while writing must leave the old bytes. A leftover work file shows
 * as an extra entry in the directory, a replaced main file as a changed inode.
 */
#include "MaintenanceFixture.h"

#include "../FileSizeLimit.h"
#include "db/CleanupDatabase.h"
#include "db/RenumberDatabase.h"
#include "db/SortDatabase.h"
#include "db/Statistics.h"
#include "platform/Alerts.h"
#include "platform/FileError.h"
#include "platform/ScriptedAlerts.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kardeno {
namespace {

using test::addressBytes;
using test::DatabaseFiles;
using test::deletedBytes;
using test::fieldText;
using test::ScriptedProgress;

// The date is handed to the cleanup as a parameter and ends up in the Kontakt field of the records
// it marks, so the expected bytes do not depend on the day of the run.
const QByteArray Today = "05.03.2024";

QByteArray person(int number, const QString& name)
{
    return test::person(QString::number(number), name);
}

// Builds the expected record by setting the number on top of the old bytes instead of starting
// from an empty record. Bytes of the slot that the new text does not reach stay as they were, and
// the comparison covers them too.
QByteArray withNumber(QByteArray record, const QByteArray& number)
{
    AddressRecord r;
    r.bytes = record;
    r.setField(AddressRecord::Kundennummer, number);
    return r.bytes;
}

// Writing a new file and renaming it over the old one changes the inode even when the contents are
// equal. An unchanged inode therefore shows what a comparison of bytes cannot: that the file was
// not replaced.
ino_t inodeOf(const QString& path)
{
    // Zeroed, so that a failed stat gives 0 and not an undefined value.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

// Hidden entries are listed as well, so a work file whose name begins with a dot would also be
// noticed.
bool onlyTheMainFileIsLeft(const DatabaseFiles& files)
{
    return QDir(files.dir()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("Kunden.ADR")};
}

// --- renumbering ---

TEST(RenumberDatabaseTest, numbersFromTheFirstCustomerNumberOverDeletedRecords)
{
    DatabaseFiles files;
    // The new number is the start number plus the record's index, and deleted records use up their
    // place: index 5 gets 1005 although it is only the second live address. The long number at
    // index 6 is there for the slot rule checked below.
    QList<QByteArray> records{person(77, QStringLiteral("Null"))};
    for (int i = 1; i <= 4; ++i)
        records.append(deletedBytes());
    records.append(person(3, QStringLiteral("Fünf")));
    records.append(person(123456789, QStringLiteral("Sechs")));
    files.writeMain(records);

    ScriptedProgress progress;
    ScriptedAlerts alerts;
    alerts.pushAnswer(AnswerYes);
    // The last parameter is left at its default here, and with it the question is asked.
    EXPECT_EQ(renumberDatabase(files.mainPath(), 1000, progress, alerts), MaintenanceResult::Done);

    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmRenumber));
    EXPECT_EQ(alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::YesNo));
    EXPECT_EQ(files.record(0), withNumber(records[0], "1000"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(files.record(i), deletedBytes()) << i;
    EXPECT_EQ(files.record(5), withNumber(records[5], "1005"));
    // The text slot rule: the bytes after the new zero keep the longer old number's tail.
    EXPECT_EQ(files.record(6), withNumber(records[6], "1006"));
    // "123456789" becomes "1006" and a zero byte in places 0 to 4, so places 5 to 8 still hold
    // "6789".
    EXPECT_EQ(files.record(6).mid(5, 4), QByteArray("6789"));
    EXPECT_EQ(files.recordCount(), 7);

    EXPECT_EQ(progress.opened, 1);
    EXPECT_EQ(progress.closed, 1);
    // One step per record, deleted ones included. Steps count from 0 and final is the last index,
    // so 7 records end at 6 of 6.
    ASSERT_EQ(progress.steps.size(), 7);
    EXPECT_EQ(progress.steps.last().current, 6);
    EXPECT_EQ(progress.steps.last().final, 6);
}

TEST(RenumberDatabaseTest, leavesAlmostEmptyRecordsWithTheirNumberAndAsksNothingAboutThem)
{
    DatabaseFiles files;
    // Only a number and a town are filled in. Such a record is not renumbered but still takes up
    // its place, so "Voll" at index 1 gets 1 + 1 = 2.
    const QByteArray almostEmpty = addressBytes(
        {{AddressRecord::Kundennummer, QStringLiteral("42")}, {AddressRecord::Ort, QStringLiteral("Köln")}});
    files.writeMain({almostEmpty, person(9, QStringLiteral("Voll")), almostEmpty});

    SilentProgress progress;
    ScriptedAlerts alerts;
    EXPECT_EQ(renumberDatabase(files.mainPath(), 1, progress, alerts), MaintenanceResult::Done);
    EXPECT_EQ(alerts.shown().size(), 1); // message 11 only, never message 28
    EXPECT_EQ(fieldText(files.record(0), AddressRecord::Kundennummer), QStringLiteral("42"));
    EXPECT_EQ(fieldText(files.record(1), AddressRecord::Kundennummer), QStringLiteral("2"));
    EXPECT_EQ(fieldText(files.record(2), AddressRecord::Kundennummer), QStringLiteral("42"));
}

TEST(RenumberDatabaseTest, aNoChangesNothing)
{
    DatabaseFiles files;
    files.writeMain({person(5, QStringLiteral("A")), person(6, QStringLiteral("B"))});
    const QByteArray before = files.mainBytes();
    ScriptedProgress progress;
    ScriptedAlerts alerts;
    alerts.pushAnswer(AnswerNo);
    EXPECT_EQ(renumberDatabase(files.mainPath(), 1, progress, alerts), MaintenanceResult::Declined);
    EXPECT_EQ(files.mainBytes(), before);
    // The question comes before the progress display opens, so a refusal leaves nothing to close.
    EXPECT_EQ(progress.opened, 0);
}

// The numbers change all at once or not at all.
TEST(RenumberDatabaseTest, aCancelLeavesTheFileAsItWas)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    for (int i = 0; i < 6; ++i)
        records.append(person(500 + i, QStringLiteral("P%1").arg(i)));
    files.writeMain(records);
    const QByteArray before = files.mainBytes();

    // The first, a middle and the last of the six steps. At step 5 the new contents are nearly
    // complete, yet a cancel must still keep them from taking the old file's place.
    for (const double step : {0.0, 2.0, 5.0}) {
        ScriptedProgress progress;
        progress.cancelAt(QStringLiteral("ZEK-Kardeno arbeitet..."), step);
        ScriptedAlerts alerts;
        EXPECT_EQ(renumberDatabase(files.mainPath(), 1, progress, alerts, false), MaintenanceResult::Cancelled);
        EXPECT_EQ(files.mainBytes(), before) << step;
        EXPECT_TRUE(onlyTheMainFileIsLeft(files)) << step;
        // The progress display has to be closed on the way out of a cancel as well, and just once.
        EXPECT_EQ(progress.closed, 1);
    }
}

TEST(RenumberDatabaseTest, aFailedWriteNamesItsCauseAndTheFileItWasWritingAndKeepsTheOriginal)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    for (int i = 0; i < 4000; ++i) // more than the write buffer holds
        records.append(person(90000 + i, QStringLiteral("X%1").arg(i)));
    files.writeMain(records);
    const QByteArray before = files.mainBytes();

    // Stays empty if nothing is thrown, and the check of its beginning then fails.
    QString description;
    try {
        // The limit of 100 records is far below the 4000 to be written, so the failure comes in
        // the middle of the job. It ends with the try block, before the checks.
        test::FileSizeLimit limit(rlim_t(100) * AddressRecord::Size);
        ScriptedProgress progress;
        ScriptedAlerts alerts;
        renumberDatabase(files.mainPath(), 1, progress, alerts, false);
    } catch (const FileError& error) {
        description = error.description();
    }
    // The file named is the work file, which lies in the same directory as the main file; its name
    // starts with "Renumber-" and the rest varies.
    EXPECT_TRUE(
        description.startsWith(QStringLiteral("Die Datei ist zu groß: ") + files.dir() + QStringLiteral("/Renumber-")))
        << description.toStdString();
    EXPECT_EQ(files.mainBytes(), before);
    EXPECT_TRUE(onlyTheMainFileIsLeft(files));
}

TEST(RenumberDatabaseTest, numbersThatAreRightAlreadyLeaveTheFileUntouched)
{
    DatabaseFiles files;
    // Starting at 1, index 0 should have 1 and index 2 should have 3, which they already do; the
    // deleted record between them gets no number.
    files.writeMain({person(1, QStringLiteral("A")), deletedBytes(), person(3, QStringLiteral("C"))});
    const ino_t before = inodeOf(files.mainPath());
    SilentProgress progress;
    ScriptedAlerts alerts;
    EXPECT_EQ(renumberDatabase(files.mainPath(), 1, progress, alerts, false), MaintenanceResult::Done);
    EXPECT_EQ(inodeOf(files.mainPath()), before);
    EXPECT_TRUE(onlyTheMainFileIsLeft(files));
}

TEST(RenumberDatabaseTest, writesFractionalStartNumbersAsDecimals)
{
    DatabaseFiles files;
    files.writeMain({person(1, QStringLiteral("A")), person(1, QStringLiteral("B"))});
    SilentProgress progress;
    ScriptedAlerts alerts;
    // The sum is start plus index, 0.5 + 0 and 0.5 + 1, and it is written with a point, not with a
    // German decimal comma.
    renumberDatabase(files.mainPath(), 0.5, progress, alerts, false);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(fieldText(files.record(0), AddressRecord::Kundennummer), QStringLiteral("0.5"));
    EXPECT_EQ(fieldText(files.record(1), AddressRecord::Kundennummer), QStringLiteral("1.5"));
}

// --- cleanup ---

TEST(CleanupDatabaseTest, movesTheAddressesForwardAndMarksTheTail)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    // Index 3 is the only gap, so the records before it keep their place and the ones behind it
    // move forward by one.
    for (int i = 0; i < 10; ++i)
        records.append(i == 3 ? deletedBytes() : person(i + 1, QStringLiteral("Adresse %1").arg(i)));
    files.writeMain(records);

    ScriptedProgress progress;
    ScriptedAlerts alerts;
    alerts.pushAnswer(AnswerYes);
    EXPECT_EQ(cleanupDatabase(files.mainPath(), Today, progress, alerts), MaintenanceResult::Done);

    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmCleanup));
    ASSERT_EQ(files.recordCount(), 10);
    // Old index for each new place: place 3 now holds old record 4, place 8 old record 9. The file
    // keeps its 10 records, and place 9, which has become free, is marked as deleted.
    const QList<int> moved{0, 1, 2, 4, 5, 6, 7, 8, 9};
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(files.record(j), records[moved[j]]) << j;
    const QByteArray tail = files.record(9);
    EXPECT_EQ(tail, deletedAddressRecord(Today));
    EXPECT_EQ(fieldText(tail, AddressRecord::Kundennummer), QString::fromUtf8(AddressRecord::DeletedMark));
    EXPECT_TRUE(onlyTheMainFileIsLeft(files));
    // Steps follow the records read, the deleted one included, not the nine that are kept.
    EXPECT_EQ(progress.steps.size(), 10);
}

TEST(CleanupDatabaseTest, theMarkedRecordIsAClearedAddress)
{
    const QByteArray record = deletedAddressRecord(Today);
    ASSERT_EQ(record.size(), AddressRecord::Size);
    AddressRecord r;
    r.bytes = record;
    EXPECT_TRUE(r.isDeleted());
    EXPECT_EQ(r.field(AddressRecord::Umsatz), QByteArray("0"));
    EXPECT_EQ(r.field(AddressRecord::Kontakt), Today);
    // A link of -1 means that there is no special or multimedia record; 0 would point to the first
    // one.
    EXPECT_EQ(r.specialLink(), -1);
    EXPECT_EQ(r.multimediaLink(), -1);
    EXPECT_EQ(readInt16(record, AddressRecord::ReservedWordOffset), 0);
    EXPECT_EQ(r.trimmed(AddressRecord::Name), QByteArray());
    // mid without a length runs to the end of the record, so this also fixes where the record
    // ends: 529 + 13 = 542 bytes.
    EXPECT_EQ(record.mid(529), QByteArray(13, ' '));
}

TEST(CleanupDatabaseTest, dropsAlmostEmptyAddressesToo)
{
    DatabaseFiles files;
    const QByteArray almostEmpty =
        addressBytes({{AddressRecord::Kundennummer, QStringLiteral("2")}, {AddressRecord::Ort, QStringLiteral("Ulm")}});
    // Indexes 0 and 2 go, one for being almost empty and one for being deleted. The two named
    // addresses move to the front in their old order, and two marked records fill the tail, so the
    // file keeps its length of four records.
    const QList<QByteArray> records{almostEmpty, person(1, QStringLiteral("A")), deletedBytes(),
                                    person(4, QStringLiteral("B"))};
    files.writeMain(records);
    SilentProgress progress;
    ScriptedAlerts alerts;
    EXPECT_EQ(cleanupDatabase(files.mainPath(), Today, progress, alerts, false), MaintenanceResult::Done);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(files.mainBytes(), records[1] + records[3] + deletedAddressRecord(Today) + deletedAddressRecord(Today));
}

TEST(CleanupDatabaseTest, aFileWithNothingToRemoveIsLeftUntouched)
{
    DatabaseFiles files;
    files.writeMain({person(1, QStringLiteral("A")), person(2, QStringLiteral("B"))});
    const QByteArray before = files.mainBytes();
    // Equal bytes alone would also be found after a needless rewrite, so the inode is compared
    // too.
    const ino_t inode = inodeOf(files.mainPath());
    SilentProgress progress;
    ScriptedAlerts alerts;
    EXPECT_EQ(cleanupDatabase(files.mainPath(), Today, progress, alerts, false), MaintenanceResult::Done);
    EXPECT_EQ(files.mainBytes(), before);
    EXPECT_EQ(inodeOf(files.mainPath()), inode);
    EXPECT_TRUE(onlyTheMainFileIsLeft(files));
}

TEST(CleanupDatabaseTest, aCancelLeavesTheFileAsItWas)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    // Records 0, 3 and 6 are deleted, which gives the cleanup something to do; with nothing to
    // remove, unchanged bytes would prove nothing about the cancel.
    for (int i = 0; i < 8; ++i)
        records.append(i % 3 == 0 ? deletedBytes() : person(i, QStringLiteral("X%1").arg(i)));
    files.writeMain(records);
    const QByteArray before = files.mainBytes();

    // Eight records give steps 0 to 7, so the last value cancels at the final record.
    for (const double step : {0.0, 4.0, 7.0}) {
        ScriptedProgress progress;
        progress.cancelAt(QStringLiteral("ZEK-Kardeno arbeitet..."), step);
        ScriptedAlerts alerts;
        EXPECT_EQ(cleanupDatabase(files.mainPath(), Today, progress, alerts, false), MaintenanceResult::Cancelled);
        EXPECT_EQ(files.mainBytes(), before) << step;
        EXPECT_TRUE(onlyTheMainFileIsLeft(files)) << step;
        EXPECT_EQ(progress.closed, 1);
    }
}

TEST(CleanupDatabaseTest, aFailedWriteNamesItsCauseAndTheFileItWasWritingAndKeepsTheOriginal)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    // Half of the records are dropped, but the 2000 that remain are still far more than the limit
    // of 100 records lets through.
    for (int i = 0; i < 4000; ++i) // more than the write buffer holds
        records.append(i % 2 == 0 ? deletedBytes() : person(i, QStringLiteral("X%1").arg(i)));
    files.writeMain(records);
    const QByteArray before = files.mainBytes();

    // The file-size limit holds for this whole process meanwhile.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. The hard limit keeps its value, because an ordinary process
    // could not raise it again afterwards.
    const rlimit limit{rlim_t(100) * AddressRecord::Size, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    QString description;
    try {
        ScriptedProgress progress;
        ScriptedAlerts alerts;
        cleanupDatabase(files.mainPath(), Today, progress, alerts, false);
    } catch (const FileError& error) {
        description = error.description();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler are put back before the checks, so that later tests and the output of this
    // one are not held to the small size.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(
        description.startsWith(QStringLiteral("Die Datei ist zu groß: ") + files.dir() + QStringLiteral("/Cleanup-")))
        << description.toStdString();
    EXPECT_EQ(files.mainBytes(), before);
    EXPECT_TRUE(onlyTheMainFileIsLeft(files));
}

TEST(CleanupDatabaseTest, aNoChangesNothing)
{
    DatabaseFiles files;
    // The deleted record comes first, so a cleanup that ignored the answer would move the address
    // and change the bytes.
    files.writeMain({deletedBytes(), person(1, QStringLiteral("A"))});
    const QByteArray before = files.mainBytes();
    ScriptedProgress progress;
    ScriptedAlerts alerts;
    alerts.pushAnswer(AnswerNo);
    EXPECT_EQ(cleanupDatabase(files.mainPath(), Today, progress, alerts), MaintenanceResult::Declined);
    EXPECT_EQ(files.mainBytes(), before);
    EXPECT_EQ(progress.opened, 0);
}

TEST(MaintenanceTest, anEmptyDatabaseStaysEmpty)
{
    DatabaseFiles files;
    // The file exists but has zero bytes. Both jobs must report Done, neither failing nor adding a
    // record.
    files.writeMain({});
    SilentProgress progress;
    ScriptedAlerts alerts;
    EXPECT_EQ(renumberDatabase(files.mainPath(), 1, progress, alerts, false), MaintenanceResult::Done);
    EXPECT_EQ(cleanupDatabase(files.mainPath(), Today, progress, alerts, false), MaintenanceResult::Done);
    EXPECT_EQ(files.mainBytes().size(), 0);
    EXPECT_TRUE(onlyTheMainFileIsLeft(files));
}

// The whole-file jobs open the database by its path. When that fails, the failure says so, so that message 0 is
// shown in its wording for data files that cannot be opened; a failure later on is an ordinary one.
TEST(MaintenanceTest, aFileThatCannotBeOpenedIsReportedAsAnOpeningFailure)
{
    DatabaseFiles files;
    const QString directory = files.dir(); // a directory cannot be opened as a database file
    SilentProgress progress;
    ScriptedAlerts alerts;
    // Each job is wrapped in a function without arguments so that one loop can check them. The
    // lambdas refer to the local objects above and do nothing until they are run.
    const struct {
        const char* job;
        std::function<void()> run;
    } jobs[] = {
        {"sort", [&] { DatabaseSorter(directory, progress, alerts).sort({}); }},
        {"renumber", [&] { renumberDatabase(directory, 1, progress, alerts, false); }},
        {"cleanup", [&] { cleanupDatabase(directory, Today, progress, alerts, false); }},
        {"statistics", [&] { collectDataStatistics(directory, files.dir() + "/x.ARS", files.dir() + "/x.ARM"); }},
        {"statistics, special file", [&] { collectDataStatistics(files.mainPath(), directory, directory); }},
    };
    // Written before the loop because the last job needs a main file that opens: only then does
    // its failure come from the special file.
    files.writeMain({person(1, QStringLiteral("Meier"))});
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.job);
        EXPECT_THROW(job.run(), FileOpenError);
    }
}

} // namespace
} // namespace kardeno
