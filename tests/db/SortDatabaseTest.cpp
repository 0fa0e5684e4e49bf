/*
 * Sorts real database files with DatabaseSorter and checks the bytes that remain on disk. A sort
 * reads the records, writes the kept ones in order to a temporary file beside the database, and
 * only then puts that file in the database's place. That order is why the tests for cancelling, a
 * crash, a full disk and a failed replacement can all demand an unchanged original. Progress,
 * alerts, free space and the moment before the replacement are supplied by the test and must be
 * set before sort is called. The crash and the full disk are played out in a child process, whose
 * exit code reports the outcome.
 */
#include "MaintenanceFixture.h"
#include "../CaseName.h"

#include "db/SortDatabase.h"
#include "platform/Alerts.h"
#include "platform/ScriptedAlerts.h"
#include "settings/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <climits>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace kardeno {
namespace {

using test::addressBytes;
using test::DatabaseFiles;
using test::fieldText;
using test::person;
using test::ScriptedProgress;

// These titles also name the phases: cancelAt and the recorded steps are matched by them, so they
// must equal the sorter's texts exactly, including the blank before the dots in the second one.
const QString ReadTitle = QStringLiteral("Einlesen der Datenbank...");
const QString WriteTitle = QStringLiteral("Speichern der sortierten Datenbank ...");

// Reads the field from each record in file order, so one comparison checks both the sequence and
// the number of records.
QStringList columnOf(const DatabaseFiles& files, AddressRecord::Field field)
{
    QStringList values;
    for (int i = 0; i < files.recordCount(); ++i)
        values.append(fieldText(files.record(i), field));
    return values;
}

// The sort's temporary files beside the database ("ABCSort-k3Xz9a.TMP").
QStringList tempFiles(const DatabaseFiles& files)
{
    // The six question marks stand for the random part of the name, so nothing else in the
    // directory is counted.
    return QDir(files.dir()).entryList({QStringLiteral("ABCSort-??????.TMP")}, QDir::Files);
}

bool tempFileLeft(const DatabaseFiles& files)
{
    return !tempFiles(files).isEmpty();
}

// Enough room unless a test says otherwise.
qint64 plentyOfSpace(const QString&)
{
    // The cast comes before the shift because a shift by 40 does not fit into an int.
    return qint64(1) << 40;
}

TEST(LeadingNumberTest, readsTheNumberAtTheStartOfAText)
{
    // Reading stops at the first character that no longer fits: "9 9" gives 9. An exponent letter
    // without digits is dropped, so "1e" is 1, while D works like E and "3D2" is 300. Text without
    // a leading number counts as 0, and so does a lone sign.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},  {"  42abc", 42}, {"-3.5", -3.5}, {"+7", 7}, {"abc", 0},   {"", 0},    {"-", 0},
        {".5", 0.5}, {"1e3", 1000},   {"2E-1", 0.2},  {"1e", 1}, {"3D2", 300}, {"9 9", 9}, {"0010", 10},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(SortFieldTest, namesAndRecordSlotsMatchTheDialogOrder)
{
    // The dialog order is not the record order: Kennung is the second choice but lies at offset
    // 26, behind Anrede at 13. A slot therefore has to be looked up through recordFieldOf and
    // cannot be derived from the position in the list.
    const struct {
        SortField field;
        const char* name;
        int offset;
        int size;
    } cases[] = {
        {SortField::Kundennummer, "Kundennummer", 0, 13},
        {SortField::Kennung, "Kennung", 26, 13},
        {SortField::Anrede, "Anrede", 13, 13},
        {SortField::Firma, "Firma", 39, 61},
        {SortField::Name, "Name", 100, 61},
        {SortField::Vorname, "Vorname", 161, 26},
        {SortField::Strasse, "Strasse", 187, 61},
        {SortField::Plz, "Plz", 248, 10},
        {SortField::Ort, "Ort", 258, 41},
        {SortField::Telefon, "Telefon", 299, 21},
        {SortField::Telefax, "Telefax", 320, 21},
        {SortField::Kontakt, "Kontakt", 443, 16},
    };
    // The loop runs to SortFieldCount, not to the end of the table, so a new sort field needs its
    // own row here.
    for (int i = 0; i < SortFieldCount; ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(static_cast<int>(c.field), i);
        EXPECT_EQ(sortFieldName(c.field), QString::fromLatin1(c.name));
        EXPECT_EQ(sortFieldFromName(QString::fromLatin1(c.name)), c.field);
        const TextSlot slot = AddressRecord::Slots[recordFieldOf(c.field)];
        EXPECT_EQ(slot.offset, c.offset) << c.name;
        EXPECT_EQ(slot.size, c.size) << c.name;
    }
    // Names must match exactly. The field is spelled "Strasse", so the form with the sharp s is
    // unknown, and unknown names give no value instead of a default field.
    EXPECT_EQ(sortFieldFromName(QStringLiteral("Straße")), std::nullopt);
    EXPECT_EQ(sortFieldFromName(QStringLiteral("Umsatz")), std::nullopt);
}

struct OrderCase {
    const char* name;
    SortField field;
    bool descending;
    bool numeric;
    // The two lists hold the same values, because no record in these cases may be dropped.
    QStringList values;   // the field's value of each record, in file order
    QStringList expected; // after sorting
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the contents of the struct.
void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class SortOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortOrderTest, putsTheRecordsInTheOrderOfTheField)
{
    const OrderCase& c = GetParam();
    const AddressRecord::Field field = recordFieldOf(c.field);
    DatabaseFiles files;
    QList<QByteArray> records;
    for (int i = 0; i < c.values.size(); ++i) {
        AddressRecord record;
        // Each record gets a name first, since one with only a postcode or a customer number would
        // be dropped by the sort. The field under test is written afterwards and may replace that
        // name or number.
        record.bytes = person(QString::number(i + 1), QStringLiteral("Name%1").arg(i));
        record.setField(field, toAnsi(c.values[i]));
        // Written last, so a case that sorts by Vorname would have its values overwritten here.
        record.setField(AddressRecord::Vorname, QByteArray::number(i)); // tells equal keys apart
        records.append(record.bytes);
    }
    files.writeMain(records);

    ScriptedProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    // Replaces the real disk query, so the result does not depend on the machine running the test.
    sorter.freeBytes = plentyOfSpace;
    ASSERT_EQ(sorter.sort({c.field, c.descending, c.numeric}), SortResult::Sorted);

    EXPECT_EQ(columnOf(files, field), c.expected);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_FALSE(tempFileLeft(files));
}

// In the ANSI code page Ö is 0xD6, above 'z' at 0x7A. It sorts last only if bytes are compared as
// unsigned; as a signed char it would be negative and come first.
const QString Oez = QStringLiteral("Öz");

// "Schmidtbach" and "Schmidtbauer" share their first nine bytes, so a comparison that stopped
// after eight would leave them in file order. As text "100" comes before "9" because '1' is less
// than '9'; as numbers 9 comes first. In the descending numeric case the keys are 7, 2.5, 0 and
// -5, so "abc" lands between the positive and the negative number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrderTest,
    ::testing::Values(
        OrderCase{"upper case before lower case, accents after z",
                  SortField::Name,
                  false,
                  false,
                  {QStringLiteral("anders"), Oez, QStringLiteral("Zahn")},
                  {QStringLiteral("Zahn"), QStringLiteral("anders"), Oez}},
        OrderCase{"descending reverses",
                  SortField::Name,
                  true,
                  false,
                  {QStringLiteral("Zahn"), QStringLiteral("anders"), Oez},
                  {Oez, QStringLiteral("anders"), QStringLiteral("Zahn")}},
        OrderCase{"a prefix sorts first, also past eight bytes",
                  SortField::Firma,
                  false,
                  false,
                  {QStringLiteral("Schmidtbauer"), QStringLiteral("Mei"), QStringLiteral("Schmidt"),
                   QStringLiteral("Meier"), QStringLiteral("Schmidtbach"), QStringLiteral("Schmidtbauer AG")},
                  {QStringLiteral("Mei"), QStringLiteral("Meier"), QStringLiteral("Schmidt"),
                   QStringLiteral("Schmidtbach"), QStringLiteral("Schmidtbauer"), QStringLiteral("Schmidtbauer AG")}},
        OrderCase{"numbers as text: 10 before 9",
                  SortField::Kundennummer,
                  false,
                  false,
                  {QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("10")},
                  {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}},
        OrderCase{"numbers as numbers: 9 first",
                  SortField::Kundennummer,
                  false,
                  true,
                  {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")},
                  {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}},
        OrderCase{"numbers descending, text without a number counts 0",
                  SortField::Plz,
                  true,
                  true,
                  {QStringLiteral("-5"), QStringLiteral("abc"), QStringLiteral("2.5"), QStringLiteral("7x")},
                  {QStringLiteral("7x"), QStringLiteral("2.5"), QStringLiteral("abc"), QStringLiteral("-5")}},
        OrderCase{"by Kennung, not by the neighbouring Anrede",
                  SortField::Kennung,
                  false,
                  false,
                  {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")},
                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        OrderCase{"by Kontakt at the end of the record",
                  SortField::Kontakt,
                  false,
                  false,
                  {QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("1999")},
                  {QStringLiteral("1999"), QStringLiteral("2023"), QStringLiteral("2024")}}),
    test::CaseName());

TEST(SortDatabaseTest, equalKeysKeepTheirOrderAndRecordsTravelWhole)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    for (int i = 0; i < 5; ++i) {
        AddressRecord record;
        // Even positions are Adam and odd ones Bauer. Sorting must give 0, 2, 4, 1, 3, and any
        // other order among equal names shows that ties were moved.
        record.bytes = person(QString::number(i + 1), i % 2 ? QStringLiteral("Bauer") : QStringLiteral("Adam"));
        // The two links and the byte at 530 differ in each record, so a link or reserved byte that
        // stayed behind or went to a neighbour breaks the comparison.
        record.setSpecialLink(40 + i);
        record.setMultimediaLink(70 + i);
        record.bytes[530] = char(0xA0 + i); // reserved bytes travel too
        records.append(record.bytes);
    }
    files.writeMain(records);
    // The sorted data arrives as a new file, so the permissions of the old one have to be carried
    // over. Group read is set to tell this mode apart from one that gives access to the owner
    // alone.
    QFile::setPermissions(files.mainPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    ASSERT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::Sorted);

    const QList<int> order{0, 2, 4, 1, 3};
    ASSERT_EQ(files.recordCount(), 5);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(files.record(j), records[order[j]]) << "position " << j;
    // Qt also reports what the current user may do in separate flags. The mask removes them,
    // leaving just the owner, group and other bits that were set above.
    const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(files.mainPath()) & modeBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

TEST(SortDatabaseTest, aDatabaseOfManyOutputWindowsComesOutWhole)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    QHash<QByteArray, QByteArray> byNumber;
    // A fixed seed gives the same data on each run. The arithmetic is unsigned, so its overflow
    // wraps in a defined way.
    std::uint32_t seed = 7;
    for (int i = 0; i < 20011; ++i) {
        seed = seed * 1103515245u + 12345u;
        // About one record in fifty is deleted. The counter i still advances, which leaves gaps in
        // the customer numbers but keeps them rising through the file.
        if (seed % 50 == 0) {
            records.append(test::deletedBytes());
            continue;
        }
        AddressRecord record;
        // At most 1000 different names for some 20000 records means many equal keys, which the
        // check on ties further down needs.
        record.bytes = person(QString::number(i), QStringLiteral("N%1").arg(seed % 1000));
        record.setField(AddressRecord::Ort, QByteArray::number(seed)); // unique enough to find the record again
        record.bytes[540] = char(i);
        records.append(record.bytes);
        // Keyed by the customer number, which is unique here, so each sorted record can be traced
        // back to its original bytes.
        byNumber.insert(record.field(AddressRecord::Kundennummer), record.bytes);
    }
    files.writeMain(records);

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    // A window of a single alignment unit makes the output pass through many windows, so errors
    // where one ends and the next begins can show.
    sorter.windowRecords = SortWindowAlignment;
    ASSERT_EQ(sorter.sort({SortField::Name, true, false}), SortResult::Sorted);

    const QByteArray sorted = files.mainBytes();
    const int count = int(sorted.size() / AddressRecord::Size);
    // Deleted records were never put into the table, so its size is the number of records that
    // must survive.
    ASSERT_EQ(count, byNumber.size());
    QByteArray previousName;
    int previousNumber = INT_MAX;
    for (int j = 0; j < count; ++j) {
        AddressRecord record;
        record.bytes = sorted.mid(j * AddressRecord::Size, AddressRecord::Size);
        const QByteArray number = record.field(AddressRecord::Kundennummer);
        // An unknown number yields an empty array from the table, so a damaged customer number
        // fails here just as a damaged record does.
        ASSERT_EQ(record.bytes, byNumber.value(number)) << "position " << j;
        const QByteArray name = record.field(AddressRecord::Name);
        if (j > 0) {
            ASSERT_LE(name, previousName) << "position " << j;
            if (name == previousName) {
                // Descending order does not reverse ties: equal names still have rising numbers,
                // as in the source file. Reading an ascending result backwards would fail here.
                ASSERT_GT(number.toInt(), previousNumber) << "equal names keep their order, position " << j;
            }
        }
        previousName = name;
        previousNumber = number.toInt();
    }
}

TEST(SortDatabaseTest, dropsDeletedAndAlmostEmptyRecords)
{
    DatabaseFiles files;
    // A customer number and a town are not enough to keep a record, and fields holding only blanks
    // count as empty. A street, a first name or a company alone is enough, as the next three
    // records show.
    const QByteArray almostEmpty = addressBytes(
        {{AddressRecord::Kundennummer, QStringLiteral("5")}, {AddressRecord::Ort, QStringLiteral("Berlin")}});
    const QByteArray blanksOnly = addressBytes({{AddressRecord::Kundennummer, QStringLiteral("6")},
                                                {AddressRecord::Name, QStringLiteral("   ")},
                                                {AddressRecord::Firma, QStringLiteral(" ")}});
    const QByteArray onlyStreet = addressBytes({{AddressRecord::Strasse, QStringLiteral("Hauptstr. 1")}});
    const QByteArray onlyVorname = addressBytes({{AddressRecord::Vorname, QStringLiteral("Eva")}});
    const QByteArray onlyFirma = addressBytes({{AddressRecord::Firma, QStringLiteral("Acme")}});
    files.writeMain(
        {test::deletedBytes(), onlyStreet, almostEmpty, onlyVorname, test::deletedBytes(), blanksOnly, onlyFirma});

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    ASSERT_EQ(sorter.sort({SortField::Kundennummer, false, false}), SortResult::Sorted);

    // The three survivors have no customer number, so their keys are equal and they must keep the
    // order they had in the file.
    EXPECT_EQ(files.mainBytes(), onlyStreet + onlyVorname + onlyFirma);
}

TEST(SortDatabaseTest, aDatabaseOfOnlyDeletedRecordsBecomesEmpty)
{
    DatabaseFiles files;
    files.writeMain({test::deletedBytes(), test::deletedBytes()});
    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    ASSERT_EQ(sorter.sort({}), SortResult::Sorted);
    // The database must remain as a file of zero bytes; removing it would not be the same result.
    EXPECT_TRUE(QFileInfo::exists(files.mainPath()));
    EXPECT_EQ(files.mainBytes().size(), 0);
}

TEST(SortDatabaseTest, anEmptyDatabaseEndsWithoutAMessage)
{
    DatabaseFiles files;
    files.writeMain({});
    ScriptedProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    // No free space at all: the sort has to notice the empty database before it asks for space, or
    // it would return NotEnoughSpace with an alert.
    sorter.freeBytes = [](const QString&) -> qint64 { return 0; };
    EXPECT_EQ(sorter.sort({}), SortResult::EmptyDatabase);
    EXPECT_FALSE(alerts.anyShown());
    // The progress display must not even open when there is nothing to sort.
    EXPECT_EQ(progress.opened, 0);
    EXPECT_EQ(files.mainBytes().size(), 0);
    EXPECT_FALSE(tempFileLeft(files));
}

TEST(SortDatabaseTest, needsMoreFreeSpaceThanTheFileTakes)
{
    DatabaseFiles files;
    files.writeMain(
        {person(QStringLiteral("2"), QStringLiteral("B")), person(QStringLiteral("1"), QStringLiteral("A"))});
    const QByteArray before = files.mainBytes();

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    QString askedFor;
    sorter.freeBytes = [&](const QString& directory) -> qint64 {
        askedFor = directory;
        // Exactly the size of the file is still too little; the limit is passed with one byte
        // more, as the second half of the test shows.
        return before.size();
    };
    EXPECT_EQ(sorter.sort({}), SortResult::NotEnoughSpace);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, messageText(Message::NoSpaceToSort));
    EXPECT_EQ(alerts.shown()[0].buttons, buttonSetCaptions(ButtonSet::Cancel));
    EXPECT_EQ(files.mainBytes(), before);
    // The space must be asked for where the temporary file is created, beside the database.
    // Canonical paths are compared because the same directory can be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(askedFor).canonicalFilePath(), QFileInfo(files.dir()).canonicalFilePath());

    // The alerts accumulate, so the first message has to go before the second run can be checked
    // for silence.
    alerts.clear();
    sorter.freeBytes = [&](const QString&) -> qint64 { return before.size() + 1; };
    EXPECT_EQ(sorter.sort({}), SortResult::Sorted);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(columnOf(files, AddressRecord::Name), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(SortDatabaseTest, showsBothPhasesInTheProgressDisplay)
{
    DatabaseFiles files;
    files.writeMain({person(QStringLiteral("1"), QStringLiteral("C")), test::deletedBytes(),
                     person(QStringLiteral("3"), QStringLiteral("A"))});
    ScriptedProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    ASSERT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::Sorted);

    EXPECT_EQ(progress.titles, (QList<QString>{ReadTitle, WriteTitle}));
    EXPECT_EQ(progress.opened, 2);
    EXPECT_EQ(progress.closed, 2);
    // Reading counts the stored records including the deleted one, so its steps run from 0 to 2.
    // Writing counts only the two that are kept, 0 and 1. In both phases final is the last index,
    // not the number of records.
    ASSERT_EQ(progress.steps.size(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(progress.steps[i].title, ReadTitle);
        EXPECT_EQ(progress.steps[i].current, i);
        EXPECT_EQ(progress.steps[i].final, 2);
    }
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(progress.steps[3 + j].title, WriteTitle);
        EXPECT_EQ(progress.steps[3 + j].current, j);
        EXPECT_EQ(progress.steps[3 + j].final, 1);
    }
}

struct CancelCase {
    const char* name;
    // The title of the progress display in which the cancel takes place.
    QString phase;
    // The zero-based step within that phase, compared below with the last step that was recorded.
    double step;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

class SortCancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(SortCancelTest, leavesTheFileByteForByteUnchanged)
{
    DatabaseFiles files;
    QList<QByteArray> records;
    for (int i = 0; i < 6; ++i)
        records.append(person(QString::number(i), QStringLiteral("N%1").arg(5 - i)));
    records.insert(2, test::deletedBytes());
    files.writeMain(records);
    const QByteArray before = files.mainBytes();

    ScriptedProgress progress;
    progress.cancelAt(GetParam().phase, GetParam().step);
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    EXPECT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::Cancelled);

    EXPECT_EQ(files.mainBytes(), before);
    EXPECT_FALSE(tempFileLeft(files));
    EXPECT_FALSE(alerts.anyShown());
    // The display must be closed on the way out of a cancelled phase too.
    EXPECT_EQ(progress.opened, progress.closed);
    // The cancelled step is the last one reported, so the sort stops at once and does not finish
    // the phase first.
    EXPECT_EQ(progress.steps.last().current, GetParam().step);
}

// With the inserted deleted record there are seven to read, steps 0 to 6, and six to write, steps
// 0 to 5. A cancel at the last writing step comes when nearly all the output exists, and it must
// still prevent the replacement.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortCancelTest,
    ::testing::Values(CancelCase{"reading first", ReadTitle, 0}, CancelCase{"reading last", ReadTitle, 6},
                      CancelCase{"writing first", WriteTitle, 0}, CancelCase{"writing middle", WriteTitle, 3},
                      CancelCase{"writing last", WriteTitle, 5}),
    test::CaseName());

QList<QByteArray> threeUnsortedAddresses()
{
    return {person(QStringLiteral("1"), QStringLiteral("Weber")), person(QStringLiteral("2"), QStringLiteral("Albers")),
            person(QStringLiteral("3"), QStringLiteral("Meyer"))};
}

TEST(SortDatabaseDeathTest, aCrashBeforeTheReplacementLeavesTheOriginalIntact)
{
    // In this style the child is a plain fork that continues from here with the same paths. The
    // "threadsafe" style would run the test again from its start and create other files.
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must work on this test's files
    DatabaseFiles files;
    files.writeMain(threeUnsortedAddresses());
    const QByteArray before = files.mainBytes();

    const auto sortAndCrash = [&] {
        SilentProgress progress;
        ScriptedAlerts alerts;
        DatabaseSorter sorter(files.mainPath(), progress, alerts);
        sorter.freeBytes = plentyOfSpace;
        // _exit runs no destructors, so the temporary file stays behind as after a real crash, and
        // the child does not clear away the directory the parent still needs.
        sorter.beforeReplace = [] { ::_exit(3); }; // the machine goes down here
        sorter.sort({SortField::Name, false, false});
        ::_exit(0);
    };
    // Code 3 can only come from the hook. If the sort ended without reaching it, the child would
    // leave with 0 and the test would fail.
    EXPECT_EXIT(sortAndCrash(), ::testing::ExitedWithCode(3), "");

    EXPECT_EQ(files.mainBytes(), before);
    // The sorted file was complete; nobody holds it any more, so the next sort removes it and finishes.
    ASSERT_EQ(tempFiles(files).size(), 1);
    // All three records are kept, so a complete temporary file has the same size as the original.
    EXPECT_EQ(DatabaseFiles::readFile(files.dir() + QLatin1Char('/') + tempFiles(files)[0]).size(), before.size());

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    EXPECT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::Sorted);
    EXPECT_EQ(columnOf(files, AddressRecord::Name),
              (QStringList{QStringLiteral("Albers"), QStringLiteral("Meyer"), QStringLiteral("Weber")}));
    EXPECT_FALSE(tempFileLeft(files));
}

TEST(SortDatabaseDeathTest, aFullDiskWhileWritingReportsMessage47AndKeepsTheOriginal)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must work on this test's files
    DatabaseFiles files;
    QList<QByteArray> records;
    for (int i = 0; i < 4000; ++i) // more than the write buffer holds
        records.append(person(QString::number(i), QStringLiteral("N%1").arg(9999 - i)));
    files.writeMain(records);
    const QByteArray before = files.mainBytes();

    // The child may write files of at most 100 records; its alerts tell the parent what happened.
    const auto sortOnAFullDisk = [&] {
        // Exceeding the size limit normally ends the process with this signal. When it is ignored,
        // the write fails with an error instead, which is what the sorter has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit applies to the whole process, and a lowered hard limit cannot be raised again
        // without privileges. It is therefore set in the child only, where it cannot affect the
        // tests that follow.
        const rlimit limit{rlim_t(100) * AddressRecord::Size, rlim_t(100) * AddressRecord::Size};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SilentProgress progress;
        ScriptedAlerts alerts;
        DatabaseSorter sorter(files.mainPath(), progress, alerts);
        sorter.freeBytes = plentyOfSpace;
        const SortResult result = sorter.sort({SortField::Name, false, false});
        // Message 47 with the cause and the file that could not be written.
        const QString text = alerts.shown().value(0).text;
        // A failed expectation in the child would not reach the parent, so the checks are gathered
        // in one value and passed on by the exit code. If no alert was shown, value(0) gives an
        // empty one and the text check simply fails.
        const bool reported =
            alerts.shown().size() == 1 && text.startsWith(messageText(Message::SortCopyFailed) + QStringLiteral("|")) &&
            text.contains(QStringLiteral("|Die Datei ist zu groß: ") + files.dir() + QStringLiteral("/ABCSort-")) &&
            text.endsWith(QStringLiteral(".TMP"));
        ::_exit(result == SortResult::ReplaceFailed && reported ? 47 : 1);
    };
    EXPECT_EXIT(sortOnAFullDisk(), ::testing::ExitedWithCode(47), "");

    EXPECT_EQ(files.mainBytes(), before);
    // Unlike after a crash, the sorter is still running when the write fails, so it must remove
    // its incomplete file itself.
    EXPECT_FALSE(tempFileLeft(files));
}

TEST(SortDatabaseTest, aFailedReplacementReportsMessage47AndKeepsTheOriginal)
{
    DatabaseFiles files;
    files.writeMain(threeUnsortedAddresses());
    const QByteArray before = files.mainBytes();

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(files.mainPath(), progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    // Something removes the sorted file before it can be renamed.
    sorter.beforeReplace = [&] {
        // The assertion leaves only this lambda, not the test. It also guards the index [0] in the
        // next line against an empty list.
        ASSERT_EQ(tempFiles(files).size(), 1);
        QFile::remove(files.dir() + QLatin1Char('/') + tempFiles(files)[0]);
    };
    EXPECT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::ReplaceFailed);

    ASSERT_EQ(alerts.shown().size(), 1);
    const QString text = alerts.shown()[0].text;
    // The alert text has parts separated by "|": first the message, then the system's reason. For
    // a failed rename the files follow as source and target with an arrow between them, so the
    // text ends in the path of the database.
    EXPECT_TRUE(text.startsWith(messageText(Message::SortCopyFailed) + QStringLiteral("|Datei oder Verzeichnis nicht "
                                                                                      "gefunden: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".TMP -> ") + files.mainPath())) << text.toStdString();
    EXPECT_EQ(alerts.shown()[0].icon, 3);
    EXPECT_EQ(files.mainBytes(), before);
}

TEST(SortDatabaseTest, aLinkedDatabaseIsSortedWhereTheLinkPoints)
{
    DatabaseFiles files;
    files.writeMain(threeUnsortedAddresses());
    // The sorter is given only this link, while the check at the end reads through the real path.
    const QString link = files.dir() + QStringLiteral("/Verweis.ADR");
    ASSERT_TRUE(QFile::link(files.mainPath(), link));

    SilentProgress progress;
    ScriptedAlerts alerts;
    DatabaseSorter sorter(link, progress, alerts);
    sorter.freeBytes = plentyOfSpace;
    ASSERT_EQ(sorter.sort({SortField::Name, false, false}), SortResult::Sorted);
    // Renaming the sorted file onto the link would replace the link with an ordinary file and
    // leave the real database unsorted. Both are checked: the link is still a link, and its target
    // is in order.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(columnOf(files, AddressRecord::Name),
              (QStringList{QStringLiteral("Albers"), QStringLiteral("Meyer"), QStringLiteral("Weber")}));
}

} // namespace
} // namespace kardeno
