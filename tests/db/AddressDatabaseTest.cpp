/*
 * Pins down the address database file, a row of 542-byte records, and the rules for numbering,
 * reusing and storing them. The database tests prepare a file, let an AddressDatabase work on it,
 * then compare the buffer, the returned result, the alerts shown or the raw bytes on disk. A
 * record is read into the buffer db.address, changed there with setField() and written back;
 * newSlot tells whether the buffer holds a record not yet stored. The current record in the shared
 * context steers the search for a free slot.
 */
#include "DbTestSupport.h"
#include "../CaseName.h"
#include "../FileSizeLimit.h"

#include "platform/FileError.h"
#include "settings/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kardeno;
using namespace kardeno::test;

namespace {

struct CompanionCase {
    const char* database;
    const char* special;
    const char* multimedia;
};

class CompanionPathTest : public ::testing::TestWithParam<CompanionCase> {};

TEST_P(CompanionPathTest, FollowsTheNamingRule)
{
    const CompanionCase c = GetParam();
    const CompanionPaths paths = deriveCompanionPaths(QString::fromUtf8(c.database));
    EXPECT_EQ(paths.special, QString::fromUtf8(c.special));
    EXPECT_EQ(paths.multimedia, QString::fromUtf8(c.multimedia));
}

// Two rules apply. KUNDEN.ARD, in upper or lower case, has the fixed companions Spezial.ARD and
// Multi.ARD in its own directory. The other names keep their base and trade the last extension for
// .ARS and .ARM, so a.b.ADR becomes a.b.ARS.
INSTANTIATE_TEST_SUITE_P(
    Names, CompanionPathTest,
    ::testing::Values(CompanionCase{"/daten/KUNDEN.ARD", "/daten/Spezial.ARD", "/daten/Multi.ARD"},
                      CompanionCase{"/daten/kunden.ard", "/daten/Spezial.ARD", "/daten/Multi.ARD"},
                      CompanionCase{"KUNDEN.ARD", "Spezial.ARD", "Multi.ARD"},
                      CompanionCase{"/daten/ALT.ADR", "/daten/ALT.ARS", "/daten/ALT.ARM"},
                      CompanionCase{"/daten/alt.adr", "/daten/alt.ARS", "/daten/alt.ARM"},
                      CompanionCase{"/daten/a.b.ADR", "/daten/a.b.ARS", "/daten/a.b.ARM"},
                      // A dot in a directory name is no extension; a name without one gets it appended.
                      CompanionCase{"/home/x.y/kunden", "/home/x.y/kunden.ARS", "/home/x.y/kunden.ARM"},
                      CompanionCase{"/daten/Müller.ADR", "/daten/Müller.ARS", "/daten/Müller.ARM"}));

TEST(CompanionPaths, ByExtensionIgnoresTheBelvinaName)
{
    // The same file that deriveCompanionPaths() would pair with Spezial.ARD gets its extension
    // swapped here instead. isBelvinaDatabase() ignores case but not the extension, so KUNDEN.ADR
    // does not match.
    const CompanionPaths paths = deriveCompanionPathsByExtension(QStringLiteral("/d/KUNDEN.ARD"));
    EXPECT_EQ(paths.special, QStringLiteral("/d/KUNDEN.ARS"));
    EXPECT_EQ(paths.multimedia, QStringLiteral("/d/KUNDEN.ARM"));
    EXPECT_TRUE(isBelvinaDatabase(QStringLiteral("/x/Kunden.Ard")));
    EXPECT_FALSE(isBelvinaDatabase(QStringLiteral("/x/KUNDEN.ADR")));
}

TEST(CustomerNumberText, IsPlainDecimal)
{
    EXPECT_EQ(customerNumberText(1), "1");
    EXPECT_EQ(customerNumberText(1004), "1004");
    EXPECT_EQ(customerNumberText(2.5), "2.5");
    EXPECT_EQ(customerNumberText(1e300), "0");
}

// Whole numbers take a way of their own: it writes what the general number text writes.
TEST(CustomerNumberText, WholeNumbersAsTheNumberTextWritesThem)
{
    // The limit is 1e15: 999999999999999 is still written in full, while 1e15 itself becomes "0".
    // The list also has negative zero and fractions, where both ways of writing must agree.
    for (const double number : {0.0, -0.0, 7.0, -7.0, 100000.0, 2147483648.0, 999999999999.0, -999999999999.0, 1e12,
                                1234567890123.0, 999999999999999.0, 1e15, 0.5, -12.25})
        EXPECT_EQ(customerNumberText(number), std::fabs(number) < 1e15 ? formatNumber(number) : QByteArray("0"))
            << number;
}

// ---- reading a file written from the byte layout ----

TEST(AddressDatabaseLayout, ReadsAFileWrittenFromTheByteLayout)
{
    DbFixture f;
    QByteArray r(542, ' ');
    // Writes a text and the zero byte ending it. The text must be shorter than its slot, otherwise
    // the zero lands in the next one.
    auto put = [&r](int offset, const QByteArray& text) {
        r.replace(offset, text.size(), text);
        r[offset + text.size()] = '\0';
    };
    put(0, "4711");
    put(13, "Herrn");
    put(26, "K");
    put(39, "M\xFCller GmbH");
    put(100, "M\xFCller");
    put(161, "Hans");
    // The literal is split because a hex escape takes in as many hex digits as follow; without the
    // split, the e would join DF.
    put(187, "Hauptstra\xDF" "e 1");
    put(248, "12345");
    put(258, "K\xF6ln");
    put(299, "0221 1234");
    put(320, "0221 1235");
    put(341, "erste");
    put(392, "zweite");
    put(443, "24.12.1993");
    put(459, "1234.5");
    // The link to the special data is a binary number of four bytes, lowest first, here 7; the
    // multimedia link at 481 is decimal text.
    r[477] = 7; r[478] = 0; r[479] = 0; r[480] = 0;
    put(481, "3");
    put(492, "Zusatz");
    put(508, "0221 9999");
    // Garbage after the zero byte of a slot must not show.
    r[13 + 6] = 'X';
    // A blank record goes first, so the filled one is record 1 and starts at byte 542; a reader
    // that ignored the index would be noticed.
    f.writeFile(f.context.state.databasePath, QByteArray(542, ' ') + r);

    AddressDatabase db(f.context);
    EXPECT_EQ(db.recordCount(), 2);
    db.readAddress(1);
    EXPECT_FALSE(db.newSlot);
    const AddressRecord& a = db.address;
    EXPECT_EQ(a.field(AddressRecord::Kundennummer), "4711");
    EXPECT_EQ(a.field(AddressRecord::Anrede), "Herrn");
    EXPECT_EQ(a.field(AddressRecord::Kennung), "K");
    EXPECT_EQ(a.field(AddressRecord::Firma), "M\xFCller GmbH");
    EXPECT_EQ(a.field(AddressRecord::Name), "M\xFCller");
    EXPECT_EQ(a.field(AddressRecord::Vorname), "Hans");
    EXPECT_EQ(a.field(AddressRecord::Strasse), "Hauptstra\xDF" "e 1");
    EXPECT_EQ(a.field(AddressRecord::Plz), "12345");
    EXPECT_EQ(a.field(AddressRecord::Ort), "K\xF6ln");
    EXPECT_EQ(a.field(AddressRecord::Telefon), "0221 1234");
    EXPECT_EQ(a.field(AddressRecord::Telefax), "0221 1235");
    EXPECT_EQ(a.field(AddressRecord::Bemerkung1), "erste");
    EXPECT_EQ(a.field(AddressRecord::Bemerkung2), "zweite");
    EXPECT_EQ(a.field(AddressRecord::Kontakt), "24.12.1993");
    EXPECT_EQ(a.field(AddressRecord::Umsatz), "1234.5");
    EXPECT_EQ(a.specialLink(), 7);
    EXPECT_EQ(a.multimediaLink(), 3);
    EXPECT_EQ(a.field(AddressRecord::Zusatz5), "Zusatz");
    EXPECT_EQ(a.field(AddressRecord::Modem), "0221 9999");

    // A record never written: every slot is blanks, every field empty after trimming.
    db.readAddress(0);
    // A blank record inside the file counts as existing; newSlot is for deleted records and for
    // indexes outside the file.
    EXPECT_FALSE(db.newSlot);
    for (int field = 0; field < AddressRecord::FieldCount; ++field) {
        // With no zero byte in the slot, the field runs over its full width, blanks included;
        // trimmed() reduces that to nothing.
        EXPECT_EQ(db.address.field(AddressRecord::Field(field)).size(), AddressRecord::Slots[field].size);
        EXPECT_TRUE(db.address.trimmed(AddressRecord::Field(field)).isEmpty());
    }
}

TEST(AddressDatabaseLayout, WriterProducesTheByteLayout)
{
    DbFixture f;
    AddressDatabase db(f.context);
    db.readAddress(0); // past the end of the new file: a cleared new record
    ASSERT_TRUE(db.newSlot);
    db.address.setField(AddressRecord::Firma, QByteArray(70, 'F'));
    db.address.setField(AddressRecord::Name, "Schmidt");
    db.address.setField(AddressRecord::Modem, "0301234");
    EXPECT_EQ(db.writeAddress(0), StoreResult::Stored);
    EXPECT_FALSE(db.newSlot);

    QByteArray expected(542, ' ');
    auto put = [&expected](int offset, const QByteArray& text) {
        expected.replace(offset, text.size(), text);
        expected[offset + text.size()] = '\0';
    };
    put(0, "1");                  // RecordCount 0 + FirstCustomerNumber 1
    put(39, QByteArray(60, 'F')); // 70 characters cut to 60 and a zero byte
    put(100, "Schmidt");
    put(443, "05.03.2024");
    put(459, "0");
    expected[475] = 0;
    expected[476] = 0;
    // In two's complement -1 is four bytes of FF, whatever the byte order.
    expected.replace(477, 4, QByteArray(4, '\xFF')); // no special data: -1
    put(508, "0301234");
    const QByteArray written = f.mainBytes();
    ASSERT_EQ(written.size(), 542);
    for (int i = 0; i < 542; ++i)
        EXPECT_EQ(written[i], expected[i]) << "byte " << i;
    EXPECT_EQ(written.mid(481, 11), QByteArray(11, ' ')); // no multimedia record
    EXPECT_EQ(written.mid(529, 13), QByteArray(13, ' '));
}

TEST(AddressDatabaseLayout, ShortTextKeepsTheBytesAfterItsZero)
{
    AddressRecord r;
    r.setField(AddressRecord::Name, "Langername");
    r.setField(AddressRecord::Name, "Kurz");
    // "Kurz" and its zero replace the first five bytes of "Langername", which leaves "rname" and
    // the old zero behind. The length 11 is given because the literal would otherwise end at its
    // first zero byte.
    EXPECT_EQ(r.bytes.mid(100, 11), QByteArray("Kurz\0rname\0", 11));
    EXPECT_EQ(r.field(AddressRecord::Name), "Kurz");
}

// ---- numbering, reading, deleting ----

TEST(AddressDatabase, NewEmptyFileGetsCustomerNumberOneAtRecordZero)
{
    DbFixture f;
    AddressDatabase db(f.context);
    EXPECT_EQ(db.recordCount(), 0);
    EXPECT_TRUE(QFile::exists(f.context.state.databasePath));
    EXPECT_EQ(db.findFreeAddress(), 0);
    db.readAddress(0);
    EXPECT_TRUE(db.newSlot);
    EXPECT_EQ(db.address.field(AddressRecord::Kundennummer), "1");
    EXPECT_EQ(db.address.field(AddressRecord::Kontakt), "05.03.2024");
    EXPECT_EQ(db.address.field(AddressRecord::Umsatz), "0");
    EXPECT_EQ(db.address.specialLink(), -1);
    EXPECT_EQ(db.address.multimediaLink(), -1);
}

TEST(AddressDatabase, ClearAddressNumbering)
{
    DbFixture f;
    f.writeFile(f.context.state.databasePath, rawAddress("1", "A") + rawAddress("2", "B") + rawAddress("3", "C"));
    struct Case {
        std::uint8_t numberingFlag;
        double first;
        QByteArray expected;
    };
    // A cleared address gets the record count plus the first number: 3 + 1 gives 4, and 3 + 1000
    // gives 1003. With manual numbering the slot stays at 13 blanks.
    const Case cases[] = {{0, 1, "4"}, {0, 1000, "1003"}, {1, 1, QByteArray(13, ' ')}};
    for (const Case& c : cases) {
        f.context.settings.settingFlags[SettingFlag::ManualNumbering] = c.numberingFlag;
        f.context.settings.firstCustomerNumber = c.first;
        AddressDatabase db(f.context);
        db.clearAddress();
        EXPECT_EQ(db.address.field(AddressRecord::Kundennummer), c.expected) << c.first;
    }
}

TEST(AddressDatabase, DeletedSlotIsReusedWithItsOwnNumber)
{
    DbFixture f;
    QByteArray file;
    for (int i = 0; i < 10; ++i)
        file += rawAddress(QByteArray::number(i + 1), "Name" + QByteArray::number(i));
    f.writeFile(f.context.state.databasePath, file);

    AddressDatabase db(f.context);
    f.context.state.currentRecord = 5;
    db.deleteAddress(3);
    EXPECT_EQ(f.context.state.currentRecord, 3); // min(5, 3), then the free slot found from there
    // Deleting marks the number slot and leaves the record in place, so the file keeps its ten
    // records and later indexes do not shift.
    EXPECT_TRUE(f.mainBytes().mid(3 * 542, 13).startsWith(deletedMark() + '\0'));
    EXPECT_EQ(f.mainBytes().size(), 10 * 542);

    f.context.state.currentRecord = 0;
    EXPECT_EQ(db.findFreeAddress(), 3);
    db.readAddress(3);
    EXPECT_TRUE(db.newSlot);
    // The number the slot had before, position 3 plus first number 1. Taking the record count, as
    // for an append, would give 11.
    EXPECT_EQ(db.address.field(AddressRecord::Kundennummer), "4");
    db.address.setField(AddressRecord::Name, "Neu");
    db.writeAddress(3);
    EXPECT_FALSE(db.newSlot);
    EXPECT_TRUE(f.alerts.shown().isEmpty());
    AddressRecord stored;
    // Reads from the file into a separate record, so the check does not just look at the buffer
    // again.
    ASSERT_TRUE(db.peekAddress(3, stored));
    EXPECT_EQ(stored.field(AddressRecord::Kundennummer), "4");
    EXPECT_EQ(stored.field(AddressRecord::Name), "Neu");
}

TEST(AddressDatabase, ReadOutOfRangeGivesAClearedNewSlot)
{
    DbFixture f;
    f.writeFile(f.context.state.databasePath, rawAddress("1", "A"));
    AddressDatabase db(f.context);
    for (int index : {-1, 1, 1000}) {
        // Reading the valid record first resets newSlot, so each index has to set it anew.
        db.readAddress(0);
        ASSERT_FALSE(db.newSlot);
        db.readAddress(index);
        EXPECT_TRUE(db.newSlot) << index;
        EXPECT_EQ(db.address.field(AddressRecord::Kundennummer), "2") << index;
        EXPECT_TRUE(db.address.trimmed(AddressRecord::Name).isEmpty());
    }
}

// The records deleted, the size of the file, the starting point and the slot to be found. With no
// match, expected equals records, the position for an append.
struct FreeCase {
    std::vector<int> deleted;
    int records;
    int currentRecord;
    int expected;
};

class FindFreeAddressTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FindFreeAddressTest, FindsTheFirstDeletedSlotFromTheCurrentRecord)
{
    const FreeCase c = GetParam();
    DbFixture f;
    QByteArray file;
    for (int i = 0; i < c.records; ++i) {
        const bool deleted = std::find(c.deleted.begin(), c.deleted.end(), i) != c.deleted.end();
        file += rawAddress(deleted ? deletedMark() : QByteArray::number(i + 1), "N");
    }
    f.writeFile(f.context.state.databasePath, file);
    f.context.state.currentRecord = c.currentRecord;
    AddressDatabase db(f.context);
    // A text in the buffer shows that the search leaves an unsaved entry alone.
    db.address.setField(AddressRecord::Name, "im Puffer");
    EXPECT_EQ(db.findFreeAddress(), c.expected);
    EXPECT_EQ(f.context.state.currentRecord, c.expected);
    EXPECT_EQ(db.address.field(AddressRecord::Name), "im Puffer");
}

// The search runs forward without wrapping: from 6, with 1 and 5 deleted, it finds neither and
// returns 8, the append position. A start outside the file is brought back into it, so 100 in a
// file of 8 records finds the last one, 7, and -4 finds 1.
INSTANTIATE_TEST_SUITE_P(Cases, FindFreeAddressTest,
                         ::testing::Values(FreeCase{{}, 0, 0, 0}, FreeCase{{}, 0, 7, 0}, FreeCase{{}, 5, 0, 5},
                                           FreeCase{{1, 5}, 8, 0, 1}, FreeCase{{1, 5}, 8, 3, 5},
                                           FreeCase{{1, 5}, 8, 6, 8}, FreeCase{{7}, 8, 100, 7},
                                           FreeCase{{1}, 8, -4, 1},
                                           // across the boundary of one read of many records
                                           FreeCase{{300}, 600, 10, 300}, FreeCase{{599}, 600, 256, 599}));

// ---- the almost-empty rule and failed writes ----

struct StoreCase {
    const char* name;
    bool existing;      // the record is already in the file
    QByteArray number;  // Kundennummer typed
    QByteArray street;  // "" keeps the record almost empty
    int answer;         // answer to message 28 (0: not asked)
    StoreResult result; // Stored or Refused
};

class AlmostEmptyTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(AlmostEmptyTest, StoresOrRefuses)
{
    const StoreCase c = GetParam();
    DbFixture f;
    const QByteArray before = rawAddress("1", "Alt");
    f.writeFile(f.context.state.databasePath, before);
    AddressDatabase db(f.context);
    // Record 0 exists; index 1 equals the record count and so is a new record at the end.
    const int index = c.existing ? 0 : 1;
    db.readAddress(index);
    // An emptied name leaves the number and the street to decide whether the record is almost
    // empty.
    db.address.setField(AddressRecord::Name, "");
    db.address.setField(AddressRecord::Kundennummer, c.number);
    db.address.setField(AddressRecord::Strasse, c.street);
    if (c.answer)
        f.alerts.pushAnswer(c.answer);
    EXPECT_EQ(db.writeAddress(index), c.result);

    if (c.answer) {
        ASSERT_EQ(f.alerts.shown().size(), 1);
        EXPECT_EQ(f.alerts.shown().first().text, messageText(Message::AlmostEmptyRecord));
        EXPECT_EQ(f.alerts.shown().first().buttons, QStringLiteral(" &Ja | &Nein "));
    } else {
        EXPECT_TRUE(f.alerts.shown().isEmpty());
    }
    const QByteArray after = f.mainBytes();
    if (c.result == StoreResult::Stored) {
        AddressRecord stored;
        ASSERT_TRUE(db.peekAddress(index, stored));
        EXPECT_EQ(stored.bytes, db.address.bytes);
        EXPECT_FALSE(db.newSlot);
    } else {
        EXPECT_EQ(after, before);
    }
}

// An almost empty record already in the file is refused without a question, so its old content
// stays; a new one is stored only after Ja. The deleted mark in the number slot exempts a record,
// which is then stored without a question.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlmostEmptyTest,
    ::testing::Values(
        StoreCase{"existing almost empty: silently kept", true, "1", "", 0, StoreResult::Refused},
        StoreCase{"existing with street", true, "1", "Weg 1", 0, StoreResult::Stored},
        StoreCase{"new almost empty, Ja", false, "2", "", AnswerYes, StoreResult::Stored},
        StoreCase{"new almost empty, Nein", false, "2", "", AnswerNo, StoreResult::Refused},
        StoreCase{"new with street", false, "2", "Weg 1", 0, StoreResult::Stored},
        StoreCase{"deleted mark is no almost empty record", true, deletedMark(), "", 0, StoreResult::Stored}),
    CaseName());

// The file-size limit makes the append fail the way a full disk does.
TEST(AddressDatabase, FailedWriteShowsMessageTwoAndKeepsTheFile)
{
    DbFixture f;
    const QByteArray before = rawAddress("1", "A") + rawAddress("2", "B");
    f.writeFile(f.context.state.databasePath, before);
    AddressDatabase db(f.context);
    db.readAddress(2);
    db.address.setField(AddressRecord::Name, "Neu");
    {
        // The file has 1084 bytes and may grow to 1184, but with the new record it needs 1626. The
        // write therefore breaks off inside the record, and the end of the block lifts the limit
        // before the second attempt.
        FileSizeLimit limit(2 * 542 + 100); // room for part of the record only
        EXPECT_EQ(db.writeAddress(2), StoreResult::WriteFailed);
    }
    EXPECT_TRUE(db.newSlot);
    ASSERT_EQ(f.alerts.shown().size(), 1);
    EXPECT_TRUE(f.alerts.shown().first().text.startsWith(QStringLiteral("ACHTUNG: Sehr wichtig!|")));
    EXPECT_EQ(f.alerts.shown().first().buttons, QStringLiteral(" &Abbruch "));
    // The partial record must be gone, otherwise the file would end in a fragment and its size
    // would not be a multiple of 542.
    EXPECT_EQ(f.mainBytes(), before);

    // The next write succeeds again.
    EXPECT_EQ(db.writeAddress(2), StoreResult::Stored);
    EXPECT_EQ(db.recordCount(), 3);
}

TEST(AddressDatabase, WriteBeyondTheEndIsRefusedWithoutAHole)
{
    DbFixture f;
    f.writeFile(f.context.state.databasePath, rawAddress("1", "A"));
    AddressDatabase db(f.context);
    db.readAddress(0);
    // With one record in the file, the append position is 1; writing at index 5 would leave
    // records 1 to 4 without content.
    EXPECT_EQ(db.writeAddress(5), StoreResult::WriteFailed);
    EXPECT_EQ(f.alerts.shown().size(), 1);
    EXPECT_EQ(f.mainBytes().size(), 542);
}

TEST(AddressDatabase, OpeningFailureIsThrownWithTheOpeningFlagSet)
{
    DbFixture f;
    f.context.state.databasePath = f.dir.path(); // a directory cannot be a database file
    AddressDatabase db(f.context);
    EXPECT_THROW(db.openMainFile(), FileError);
    EXPECT_TRUE(f.context.state.openingDatabaseFile);

    // A second fixture is needed because the flag of the first stays set after the failure. A
    // successful opening leaves it cleared.
    DbFixture g;
    AddressDatabase ok(g.context);
    ok.openMainFile();
    EXPECT_FALSE(g.context.state.openingDatabaseFile);
}

TEST(AddressDatabase, OperationsSeeEachOthersWrites)
{
    DbFixture f;
    AddressDatabase first(f.context);
    // Two objects share one context and file but have separate buffers. The second must get its
    // count and record from the file, as a remembered count of 0 would hide the new record.
    AddressDatabase second(f.context);
    first.readAddress(0);
    first.address.setField(AddressRecord::Name, "Eins");
    first.writeAddress(0);
    EXPECT_EQ(second.recordCount(), 1);
    second.readAddress(0);
    EXPECT_EQ(second.address.field(AddressRecord::Name), "Eins");
}

} // namespace
