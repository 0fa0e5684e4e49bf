/*
 * Drives the maintenance commands sort, renumber, cleanup and stats through the batch entry point,
 * as a command line would. A test writes a small database, calls run() and checks three things:
 * the exit status, the two output texts and the records left in the file. Successive runs within
 * one test share the file, so a later command starts from what the earlier one stored. Rejected
 * calls must leave the file byte for byte as it was.
 */
#include "MaintenanceFixture.h"

#include "cli/BatchMain.h"
#include "platform/Alerts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

namespace kardeno {
namespace {

using test::DatabaseFiles;
using test::fieldText;
using test::person;

// The tests tell three values of status apart: 0 for success, 1 for a database the command refuses
// and 2 for a usage error.
struct BatchRun {
    int status;
    QString out;
    QString err;
};

class MaintenanceCommandsTest : public ::testing::Test {
protected:
    BatchRun run(QStringList arguments, const QString& database = {})
    {
        // The test's own arguments come first and the two paths are appended, so a test can leave
        // an option unfinished at the end of its list. An empty database name selects the main
        // file of the fixture.
        arguments << QStringLiteral("--db") << (database.isEmpty() ? files.mainPath() : database)
                  << QStringLiteral("--program-dir") << programDir.path();
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = runBatchCommand(arguments, out, err);
        return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data())};
    }

    // Reads the file again on each call, so the values are those on disk after the last command,
    // in file order.
    QStringList column(AddressRecord::Field field) const
    {
        QStringList values;
        for (int i = 0; i < files.recordCount(); ++i)
            values << fieldText(files.record(i), field);
        return values;
    }

    DatabaseFiles files;
    QTemporaryDir programDir; // no configuration: the defaults hold
};

TEST_F(MaintenanceCommandsTest, sortsByTheNamedField)
{
    files.writeMain({person(QStringLiteral("10"), QStringLiteral("Berg")), test::deletedBytes(),
                     person(QStringLiteral("9"), QStringLiteral("Adam")),
                     person(QStringLiteral("100"), QStringLiteral("Christ"))});

    BatchRun result = run({QStringLiteral("sort"), QStringLiteral("--field"), QStringLiteral("Kundennummer")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    // Four records went in and three come out, since sorting drops the deleted one. Compared as
    // text, "100" comes before "9" because the first differing character decides.
    EXPECT_EQ(column(AddressRecord::Kundennummer),
              (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}));
    EXPECT_TRUE(result.out.contains(QStringLiteral("3 Adressen"))) << result.out.toStdString();

    // Also covers the --field=value spelling. Compared as numbers and descending, the same values
    // give 100, 10, 9.
    result = run({QStringLiteral("sort"), QStringLiteral("--field=Kundennummer"), QStringLiteral("--numeric"),
                  QStringLiteral("--descending")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(column(AddressRecord::Kundennummer),
              (QStringList{QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("9")}));

    result = run({QStringLiteral("sort"), QStringLiteral("--field"), QStringLiteral("Name")});
    EXPECT_EQ(column(AddressRecord::Name),
              (QStringList{QStringLiteral("Adam"), QStringLiteral("Berg"), QStringLiteral("Christ")}));
}

TEST_F(MaintenanceCommandsTest, wrongSortOptionsAreUsageErrors)
{
    files.writeMain(
        {person(QStringLiteral("2"), QStringLiteral("B")), person(QStringLiteral("1"), QStringLiteral("A"))});
    const QByteArray before = files.mainBytes();
    // In order: no field, an unknown field, a field option without its value, an unknown option,
    // and an option renumber does not take. In the third case run() puts --db right behind
    // --field, and that must still count as a usage error.
    const QList<QStringList> cases{
        {QStringLiteral("sort")},
        {QStringLiteral("sort"), QStringLiteral("--field"), QStringLiteral("Umsatz")},
        {QStringLiteral("sort"), QStringLiteral("--field")},
        {QStringLiteral("sort"), QStringLiteral("--field"), QStringLiteral("Name"), QStringLiteral("--upwards")},
        {QStringLiteral("renumber"), QStringLiteral("--all")},
    };
    for (const QStringList& arguments : cases) {
        const BatchRun result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // The message for the unknown field lists the valid names, so the user can correct the call.
    EXPECT_TRUE(run(cases[1]).err.contains(QStringLiteral("Kundennummer, Kennung")));
    EXPECT_EQ(files.mainBytes(), before);
}

TEST_F(MaintenanceCommandsTest, refusesWhatTheMenuRefuses)
{
    // A ZEK-Belvina customer file is never sorted or cleaned up.
    const QString belvina = files.dir() + QStringLiteral("/KUNDEN.ARD");
    const QByteArray records = person(QStringLiteral("2"), QStringLiteral("B")) + test::deletedBytes() +
                               person(QStringLiteral("1"), QStringLiteral("A"));
    DatabaseFiles::writeFile(belvina, records);
    for (const QString& command : {QStringLiteral("sort"), QStringLiteral("cleanup")}) {
        QStringList arguments{command};
        // Sort needs a valid field here; without one it would end with status 2 and the refusal
        // would go untested.
        if (command == QStringLiteral("sort"))
            arguments << QStringLiteral("--field") << QStringLiteral("Name");
        const BatchRun result = run(arguments, belvina);
        EXPECT_EQ(result.status, 1) << command.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("ZEK-Belvina"))) << result.err.toStdString();
        EXPECT_EQ(DatabaseFiles::readFile(belvina), records);
    }

    // A file of torn records is no address database.
    const QString torn = files.dir() + QStringLiteral("/Kaputt.ADR");
    // Three records of 542 bytes and 3 more make 1629 bytes, which is no whole number of records.
    DatabaseFiles::writeFile(torn, records + "xyz");
    const BatchRun result = run({QStringLiteral("cleanup")}, torn);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(DatabaseFiles::readFile(torn), records + "xyz");

    // A missing database is not created.
    const QString missing = files.dir() + QStringLiteral("/Fehlt.ADR");
    EXPECT_EQ(run({QStringLiteral("renumber")}, missing).status, 1);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(MaintenanceCommandsTest, renumbersAndCleansUpWithoutQuestions)
{
    files.writeMain({person(QStringLiteral("77"), QStringLiteral("A")), test::deletedBytes(),
                     person(QStringLiteral("78"), QStringLiteral("B"))});

    BatchRun result = run({QStringLiteral("renumber")});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString(); // no message 11
    // Numbers follow the position in the file, starting at 1 by default. The deleted record keeps
    // its mark but uses up number 2, so B becomes 3.
    EXPECT_EQ(column(AddressRecord::Kundennummer),
              (QStringList{QStringLiteral("1"), QString::fromUtf8(AddressRecord::DeletedMark), QStringLiteral("3")}));

    result = run({QStringLiteral("cleanup")});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString(); // no message 12
    // Cleanup keeps the file at three records: the live ones move together in their old order, and
    // the freed place at the end carries the deletion mark and an empty name.
    EXPECT_EQ(column(AddressRecord::Name), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QString()}));
    EXPECT_EQ(fieldText(files.record(2), AddressRecord::Kundennummer), QString::fromUtf8(AddressRecord::DeletedMark));
}

TEST_F(MaintenanceCommandsTest, statsShowsTheTableOfTheWindow)
{
    files.writeMain(
        {person(QStringLiteral("1"), QStringLiteral("A")), person(QStringLiteral("2"), QStringLiteral("B"))});
    // Four blank records of 156 bytes; only the file size matters to the table. No multimedia file
    // is written, which has to show as 0.
    DatabaseFiles::writeFile(files.dir() + QStringLiteral("/Kunden.ARS"), QByteArray(156 * 4, ' '));

    const BatchRun result = run({QStringLiteral("stats")});
    EXPECT_EQ(result.status, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Folgende Datenmengen existieren"));
    // 2 x 542 = 1084 bytes, divided by 1024 is 1.06 and shown as 1.1; 4 x 156 = 624 bytes give
    // 0.6. The sum of 1708 bytes gives 1.7.
    EXPECT_EQ(lines[1], QStringLiteral("Kunden:        2         1.1 K-Byte"));
    EXPECT_EQ(lines[2], QStringLiteral("Spezial:       4         0.6 K-Byte"));
    EXPECT_EQ(lines[3], QStringLiteral("Multimedia:    0         0 K-Byte"));
    EXPECT_EQ(lines[4], QStringLiteral("                         ------------------"));
    EXPECT_EQ(lines[5], QStringLiteral("                         1.7 K-Byte"));
    EXPECT_EQ(lines[6], QStringLiteral("                         ==========="));
}

} // namespace
} // namespace kardeno
