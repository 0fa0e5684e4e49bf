/*
 * Checks how AddressDatabase ties the special-data and multimedia records to their addresses. An
 * address stores the slot number of its optional record, and that record stores the number of its
 * owner, with -1 marking a free slot. The tests write the files as raw bytes, run a single
 * operation such as finding a slot, linking, deleting or copying, and then look at both sides of
 * the link. Links and indexes outside a file are covered throughout, since they must behave as if
 * there were no record.
 */
#include "DbTestSupport.h"

#include "../CaseName.h"

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

// Bytes 4 and 5 differ from the defaults that clearSpecial() sets, so a test can tell a record
// that was read from one that was reset.
QByteArray special(qint32 owner, const QByteArray& bank = "Bank")
{
    QByteArray r = rawOptional(156, owner, bank, 97);
    r[4] = 3;
    r[5] = 10;
    return r;
}

QByteArray multimedia(qint32 owner, const QByteArray& picture = "/bilder/a.bmp")
{
    // The picture path starts right behind the four owner bytes.
    return rawOptional(596, owner, picture, 4);
}

QByteArray ownerBytes(const QByteArray& file, int recordSize, int index)
{
    return file.mid(index * recordSize, 4);
}

// The owner -1 as it is stored, in four bytes of FF.
const QByteArray Free("\xFF\xFF\xFF\xFF", 4);

TEST(SpecialRecords, ClearSpecialSetsDefaults)
{
    DbFixture f;
    AddressDatabase db(f.context);
    db.clearSpecial(12);
    EXPECT_EQ(db.special.owner(), 12);
    EXPECT_EQ(db.special.vk(), 1);
    EXPECT_EQ(db.special.rabatt(), 0);
    // Owner and the two small values take up the first 6 of 156 bytes, which leaves 150 blanks.
    EXPECT_EQ(db.special.bytes.mid(6), QByteArray(150, ' '));
}

// One record is written per entry in owners, so the position in the list is the slot number. The
// hint is where the search for a free slot begins, and it is remembered in the context for the
// next search.
struct SlotCase {
    const char* name;
    qint32 link;            // the address's special-data link
    std::vector<qint32> owners; // owners of the records in the special file
    qint32 hint;
    qint32 expected;
    qint32 hintAfter;
};

class FindSpecialSlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(FindSpecialSlotTest, ReturnsTheLinkOrAFreeSlot)
{
    const SlotCase c = GetParam();
    DbFixture f;
    QByteArray file;
    for (qint32 owner : c.owners)
        file += special(owner);
    f.writeFile(f.context.state.specialPath, file);
    // The hint belongs to the context and not to the database object, so it can be set here and
    // read again after the call.
    f.context.state.specialHint = c.hint;
    AddressDatabase db(f.context);
    db.address.setSpecialLink(c.link);
    // Owner 99 appears in none of the cases, so any change the search makes to the buffer would
    // show.
    db.clearSpecial(99);
    const QByteArray buffer = db.special.bytes;
    EXPECT_EQ(db.findSpecialSlot(0), c.expected);
    EXPECT_EQ(f.context.state.specialHint, c.hintAfter);
    // A caller may already have filled the buffer with the data to be stored, and the search must
    // not overwrite it.
    EXPECT_EQ(db.special.bytes, buffer); // left as it was
}

// A valid link wins and leaves the hint alone. Otherwise the search runs from the hint: with slots
// 0 and 3 free and hint 2, the result is 3, although 0 is free as well. If no slot is free, the
// result is the record count, the place for a new record, and the hint ends on the slot returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSpecialSlotTest,
    ::testing::Values(SlotCase{"linked", 1, {0, 5, -1}, 0, 1, 0}, SlotCase{"first free", -1, {0, -1, 2, -1}, 0, 1, 1},
                      SlotCase{"from hint", -1, {-1, 1, 2, -1}, 2, 3, 3},
                      SlotCase{"hint past end clamped", -1, {0, 1, -1}, 50, 2, 2},
                      SlotCase{"none free: append", -1, {0, 1}, 0, 2, 2},
                      SlotCase{"empty file", -1, {}, 5, 0, 0},
                      // A link past the end of a truncated file counts as none.
                      SlotCase{"link past end", 9, {0, -1}, 0, 1, 1}),
    kardeno::test::CaseName());

TEST(SpecialRecords, ReadPastTheEndOfATruncatedFileGivesAFreeRecord)
{
    DbFixture f;
    f.writeFile(f.context.state.specialPath, special(0) + special(1).left(100)); // second record cut short
    AddressDatabase db(f.context);
    // 156 + 100 = 256 bytes hold one whole record; the torn second one does not count.
    EXPECT_EQ(db.specialCount(), 1);
    db.readSpecial(0);
    EXPECT_EQ(db.special.owner(), 0);
    EXPECT_EQ(db.special.vk(), 3);
    EXPECT_EQ(db.special.field(SpecialRecord::Bank), "Bank");
    for (int index : {1, 7, -3}) {
        // Loads real data before each bad index, so blank fields afterwards prove that the buffer
        // was reset and not just never filled.
        db.readSpecial(0);
        db.readSpecial(index);
        EXPECT_EQ(db.special.owner(), -1) << index;
        EXPECT_EQ(db.special.vk(), 1);
        EXPECT_TRUE(db.special.field(SpecialRecord::Bank).trimmed().isEmpty());
    }
}

// The link to a multimedia record is stored as text, unlike the binary special link, so unreadable
// text has to be handled too.
struct MultimediaLinkCase {
    QByteArray linkText; // what stands at offset 481
    qint32 expected;
};

class MultimediaLinkTest : public ::testing::TestWithParam<MultimediaLinkCase> {};

TEST_P(MultimediaLinkTest, TextLinkOrFirstFreeSlot)
{
    const MultimediaLinkCase c = GetParam();
    DbFixture f;
    // Slot 1 is the free one, so 1 is the expected result whenever the link cannot be used.
    f.writeFile(f.context.state.multimediaPath, multimedia(0) + multimedia(-1) + multimedia(2));
    AddressDatabase db(f.context);
    db.address.setField(AddressRecord::MultimediaLink, c.linkText);
    EXPECT_EQ(db.findMultimediaSlot(0), c.expected);
    // None of the cases links to slot 1 directly, so an expected 1 means that the search was used.
    // Unlike findSpecialSlot(), this search resets the buffer, so data set before it would be
    // lost.
    if (c.expected == 1) { // stopped on the free slot: the buffer is cleared
        EXPECT_EQ(db.multimedia.owner(), -1);
        EXPECT_EQ(db.multimedia.bytes.mid(4), QByteArray(592, ' '));
    }
}

// With three records the valid links are 0 to 2: "3" is already one too far and is treated like
// "abc" or blanks.
INSTANTIATE_TEST_SUITE_P(Cases, MultimediaLinkTest,
                         ::testing::Values(MultimediaLinkCase{"2", 2}, MultimediaLinkCase{"0", 0},
                                           MultimediaLinkCase{"-1", 1}, MultimediaLinkCase{"", 1},
                                           MultimediaLinkCase{"          ", 1}, MultimediaLinkCase{"abc", 1},
                                           MultimediaLinkCase{"3", 1}, MultimediaLinkCase{"999999", 1}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the raw link text cannot be used as it stands.
                             return "link_" + kardeno::test::testName(info.param.linkText.toStdString());
                         });

TEST(MultimediaRecords, ReadMultimediaReportsEmptySlots)
{
    DbFixture f;
    f.writeFile(f.context.state.multimediaPath, multimedia(4, "/b/x.bmp") + multimedia(-1, "/b/alt.bmp"));
    AddressDatabase db(f.context);
    EXPECT_TRUE(db.readMultimedia(0));
    EXPECT_EQ(db.multimedia.field(MultimediaRecord::Picture), "/b/x.bmp");
    struct Case {
        qint32 index;
    };
    // Slot 1 is free but still holds an old picture path, which must not show through; 2 is just
    // past the end.
    for (qint32 index : {1, 2, -1, 500}) {
        ASSERT_TRUE(db.readMultimedia(0));
        EXPECT_FALSE(db.readMultimedia(index)) << index;
        EXPECT_EQ(db.multimedia.owner(), -1);
        EXPECT_TRUE(db.multimedia.field(MultimediaRecord::Picture).trimmed().isEmpty()) << index;
    }
}

TEST(OptionalRecords, LinkingStoresBothSides)
{
    DbFixture f;
    f.writeFile(f.context.state.databasePath, rawAddress("1", "A") + rawAddress("2", "B"));
    // Slot 0 is taken by the first address, so the new record has to go to slot 1 at the end.
    f.writeFile(f.context.state.specialPath, special(0));
    AddressDatabase db(f.context);
    db.readAddress(1);
    db.clearSpecial(1);
    db.special.setField(SpecialRecord::Bank, "Sparkasse");
    db.linkSpecial(1);
    db.multimedia.setField(MultimediaRecord::Picture, "/b/b.bmp");
    db.linkMultimedia(1);

    const QByteArray mainFile = f.mainBytes();
    // The special link is binary and the multimedia link is text ending in a zero byte. The
    // explicit lengths matter, as a plain literal would stop at the first zero.
    EXPECT_EQ(mainFile.mid(542 + 477, 4), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(mainFile.mid(542 + 481, 2), QByteArray("0\0", 2));
    const QByteArray specialFile = f.fileBytes(f.context.state.specialPath);
    ASSERT_EQ(specialFile.size(), 2 * 156);
    EXPECT_EQ(ownerBytes(specialFile, 156, 1), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(specialFile.mid(156 + 97, 10), QByteArray("Sparkasse\0", 10));
    const QByteArray multimediaFile = f.fileBytes(f.context.state.multimediaPath);
    // The multimedia file did not exist before; linking creates it with a single record in slot 0.
    ASSERT_EQ(multimediaFile.size(), 596);
    EXPECT_EQ(ownerBytes(multimediaFile, 596, 0), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(multimediaFile.mid(4, 9), QByteArray("/b/b.bmp\0", 9));
}

TEST(OptionalRecords, DeletingFreesTheLinkedRecords)
{
    DbFixture f;
    // The links are crossed: address 0 owns special slot 1 and multimedia slot 0, address 1 the
    // reverse. A deletion that mistook the address number for the slot number would free the wrong
    // special record.
    f.writeFile(f.context.state.databasePath, rawAddress("1", "A", 1, "0") + rawAddress("2", "B", 0, "1"));
    f.writeFile(f.context.state.specialPath, special(1) + special(0));
    f.writeFile(f.context.state.multimediaPath, multimedia(0) + multimedia(1));
    f.context.state.currentRecord = 1;
    AddressDatabase db(f.context);
    db.deleteAddress(0);

    EXPECT_TRUE(f.mainBytes().startsWith(deletedMark() + '\0'));
    // The second address keeps its place and its bytes, because its position is what the optional
    // records store as owner.
    EXPECT_EQ(f.mainBytes().mid(542, 542), rawAddress("2", "B", 0, "1"));
    const QByteArray specialFile = f.fileBytes(f.context.state.specialPath);
    EXPECT_EQ(specialFile.mid(0, 156), special(1));
    EXPECT_EQ(ownerBytes(specialFile, 156, 1), Free);
    const QByteArray multimediaFile = f.fileBytes(f.context.state.multimediaPath);
    EXPECT_EQ(ownerBytes(multimediaFile, 596, 0), Free);
    EXPECT_EQ(multimediaFile.mid(596, 596), multimedia(1));
    // The current record moves from 1 to 0, the address just deleted.
    EXPECT_EQ(f.context.state.currentRecord, 0);
}

TEST(OptionalRecords, DeletingWithLinksPastTheEndTouchesNoOptionalFile)
{
    DbFixture f;
    // Slots 40 and 77 exist in neither file. Deleting must not extend a file to reach them, nor
    // report an error.
    f.writeFile(f.context.state.databasePath, rawAddress("1", "A", 40, "77"));
    f.writeFile(f.context.state.specialPath, special(5));
    AddressDatabase db(f.context);
    db.deleteAddress(0);
    EXPECT_EQ(f.fileBytes(f.context.state.specialPath), special(5));
    EXPECT_EQ(f.fileBytes(f.context.state.multimediaPath), QByteArray());
    EXPECT_TRUE(f.alerts.shown().isEmpty());
}

TEST(OptionalRecords, CopyingDuplicatesTheLinkedRecords)
{
    DbFixture f;
    f.context.settings.firstCustomerNumber = 100;
    // Slot 1 is deleted and can take the copy. Both special slots and the single multimedia slot
    // have owners, so the copied optional records must be appended.
    f.writeFile(f.context.state.databasePath,
                rawAddress("100", "Quelle", 1, "0") + rawAddress(deletedMark(), "") + rawAddress("102", "C"));
    f.writeFile(f.context.state.specialPath, special(2, "Andere") + special(0, "Quellbank"));
    f.writeFile(f.context.state.multimediaPath, multimedia(0, "/q.bmp"));
    AddressDatabase db(f.context);
    const qint32 copy = db.copyAddress(0);
    EXPECT_EQ(copy, 1);
    EXPECT_TRUE(f.alerts.shown().isEmpty());

    AddressRecord stored;
    ASSERT_TRUE(db.peekAddress(1, stored));
    // The first number 100 plus slot 1 gives 101; the copy gets a number of its own while the name
    // is taken over.
    EXPECT_EQ(stored.field(AddressRecord::Kundennummer), "101");
    EXPECT_EQ(stored.field(AddressRecord::Name), "Quelle");
    EXPECT_EQ(stored.specialLink(), 2);
    EXPECT_EQ(stored.multimediaLink(), 1);
    const QByteArray specialFile = f.fileBytes(f.context.state.specialPath);
    ASSERT_EQ(specialFile.size(), 3 * 156);
    // The duplicate names address 1 as its owner, not the source, so deleting one of the two
    // addresses leaves the other's data alone.
    EXPECT_EQ(ownerBytes(specialFile, 156, 2), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(specialFile.mid(2 * 156 + 97, 10), QByteArray("Quellbank\0", 10));
    EXPECT_EQ(specialFile.mid(156, 156), special(0, "Quellbank")); // the source keeps its own
    const QByteArray multimediaFile = f.fileBytes(f.context.state.multimediaPath);
    ASSERT_EQ(multimediaFile.size(), 2 * 596);
    EXPECT_EQ(ownerBytes(multimediaFile, 596, 1), QByteArray("\x01\0\0\0", 4));
    EXPECT_EQ(multimediaFile.mid(596 + 4, 7), QByteArray("/q.bmp\0", 7));
    // The source must be identical to what was written, with its links still pointing to its own
    // records.
    ASSERT_TRUE(db.peekAddress(0, stored));
    EXPECT_EQ(stored.bytes, rawAddress("100", "Quelle", 1, "0"));
}

TEST(OptionalRecords, CopyWithoutOptionalRecordsHasNoLinks)
{
    DbFixture f;
    f.writeFile(f.context.state.databasePath, rawAddress("1", "Quelle"));
    AddressDatabase db(f.context);
    // No record is deleted, so the copy is appended in slot 1 and gets number 2, counted from the
    // default start of 1.
    EXPECT_EQ(db.copyAddress(0), 1);
    AddressRecord stored;
    ASSERT_TRUE(db.peekAddress(1, stored));
    EXPECT_EQ(stored.field(AddressRecord::Kundennummer), "2");
    EXPECT_EQ(stored.specialLink(), -1);
    // The source's link field is blank, while the copy states the missing link as the text "-1".
    EXPECT_EQ(stored.field(AddressRecord::MultimediaLink), "-1");
    EXPECT_EQ(f.fileBytes(f.context.state.specialPath), QByteArray());
}

} // namespace
