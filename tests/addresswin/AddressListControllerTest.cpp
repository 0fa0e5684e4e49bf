/*
 * Exercises the rules of the address list without a window: a controller gets keys, clicks and
 * scroll actions as plain calls, and the tests read back its lines of text, its cursor, its view
 * and the outcome. Record indexes start at 0, entry and cursor lines at 1, and the top line is the
 * number of entries above the view. Keys pull the view along with the cursor, while the scroll
 * bars move the view and leave the cursor alone. The view size has to be set before keys or clicks
 * are tried, which the shared fixture does after storing the records.
 */
#include "AddressListTestSupport.h"

#include "addresswin/AddressListController.h"
#include "db/SearchScan.h"

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

using Key = AddressListController::Key;
using Scroll = AddressListController::Scroll;
using Outcome = AddressListController::Outcome;

// The grid every rule test uses: lh = 10 and cw = 8, so that H = client height / 10.
constexpr int Lh = 10;
constexpr int Cw = 8;

// Members are destroyed in reverse order: the list goes before the database it reads, and the
// database before the fixture that owns the context and the directory. The two pointers are filled
// in the constructor's body, so that the records are on disk first.
struct Controlled {
    ListFixture f;
    std::unique_ptr<AddressDatabase> db;
    std::unique_ptr<AddressListController> list;

    // listed holds record indexes; left empty, it stands for the whole database. The default
    // height of 100 gives 10 lines, of which two lie above the first entry.
    Controlled(int records, std::vector<std::int32_t> listed = {}, int clientHeight = 100)
    {
        f.storeNumbered(records);
        db = std::make_unique<AddressDatabase>(f.context);
        list = std::make_unique<AddressListController>(*db, f.context.settings, std::move(listed));
        list->setViewSize(80 * Cw, clientHeight, Cw, Lh);
    }
};

// --- lines ---

TEST(AddressListLines, HeaderBarsStandAboveTheEntrySeparators)
{
    const AddressRecord full = listAddress({{Field::Kundennummer, "1"},
                                            {Field::Firma, "F"},
                                            {Field::Name, "N"},
                                            {Field::Vorname, "V"},
                                            {Field::Strasse, "S"},
                                            {Field::Plz, "P"},
                                            {Field::Ort, "O"}});
    // RealLength is left out: its columns are as wide as their text, so the bars of header and
    // entry need not line up.
    for (const AddressListMode mode : {AddressListMode::FixedLength, AddressListMode::CompressedLength}) {
        const QByteArray header = addressListHeader(mode);
        const QByteArray entry = addressListEntry(full, mode);
        std::vector<qsizetype> headerBars, entryBars;
        for (qsizetype i = 0; i < header.size(); ++i)
            if (header[i] == '|')
                headerBars.push_back(i);
        for (qsizetype i = 0; i < entry.size(); ++i)
            if (entry[i] == '|')
                entryBars.push_back(i);
        EXPECT_EQ(headerBars.size(), 6u);
        EXPECT_EQ(headerBars, entryBars) << int(mode);
    }
    // The column widths plus six bars make 272 characters here and 117 in the compressed length
    // below.
    EXPECT_EQ(addressListEntry(full, AddressListMode::FixedLength).size(), 12 + 60 + 60 + 25 + 60 + 9 + 40 + 6);
    EXPECT_EQ(addressListEntry(full, AddressListMode::CompressedLength).size(), 12 + 20 + 20 + 12 + 20 + 7 + 20 + 6);
    EXPECT_EQ(fromAnsi(addressListHeader(AddressListMode::RealLength)),
              QStringLiteral("Kundennummer|Firma|Name|Vorname|Straße|Plz|Ort"));
    EXPECT_TRUE(addressListHeader(AddressListMode::FixedLength).startsWith("Kundennummer| Firma      "));
}

TEST(AddressListLines, FieldsArePaddedCutOrTrimmedByMode)
{
    const AddressRecord record = listAddress({{Field::Kundennummer, "17"},
                                              {Field::Name, "  Meier  "},
                                              {Field::Vorname, QByteArray(25, 'v')},
                                              {Field::Ort, "Fulda"}});
    // Real length trims the blanks around a field and cuts nothing, so all 25 letters of the first
    // name stay.
    EXPECT_EQ(addressListEntry(record, AddressListMode::RealLength),
              QByteArray("17||Meier|" + QByteArray(25, 'v') + "|||Fulda"));
    const QByteArray compressed = addressListEntry(record, AddressListMode::CompressedLength);
    // The first four columns with their bars take 13 + 21 + 21 + 13 = 68 characters. Compressed
    // length keeps the leading blanks of the name, pads it to 20 and cuts the first name to 12.
    EXPECT_EQ(compressed.left(13 + 21 + 21 + 13), "17          |" + QByteArray(20, ' ') + "|  Meier  " +
                                                      QByteArray(11, ' ') + "|" + QByteArray(12, 'v') + "|");
    EXPECT_TRUE(compressed.endsWith("|Fulda" + QByteArray(15, ' ')));
}

TEST(AddressListLines, VisiblePartStartsAfterTheOffset)
{
    EXPECT_EQ(visiblePart("abcdef", 2, 3), QByteArray("cde"));
    // An offset equal to the text's length is allowed and gives an empty result.
    EXPECT_EQ(visiblePart("abcdef", 6, 3), QByteArray());
    EXPECT_EQ(visiblePart("abcdef", 0, 0), QByteArray());
}

// --- entries and picks ---

TEST(AddressListController, ListFileEntriesPickTheirRecordIndexes)
{
    Controlled c(12, {5, 9});
    EXPECT_EQ(c.list->entryCount(), 2);
    // Entry 1 is record index 5, whose stored customer number is 5 + 1 = 6.
    EXPECT_TRUE(c.list->entryLine(1).startsWith("6 "));
    EXPECT_TRUE(c.list->entryLine(2).startsWith("10 "));
    EXPECT_EQ(c.list->key(Key::Down), Outcome::Continue);
    EXPECT_EQ(c.list->key(Key::Down), Outcome::Continue);
    EXPECT_EQ(c.list->cursorLine(), 2); // Down on the last entry stays
    EXPECT_EQ(c.list->key(Key::Enter), Outcome::Picked);
    EXPECT_TRUE(c.list->picked());
    EXPECT_EQ(c.list->pickedIndex(), 9);
}

TEST(AddressListController, EmptyListFileListsEveryRecordInFileOrder)
{
    Controlled c(4);
    EXPECT_EQ(c.list->entryCount(), 4);
    EXPECT_TRUE(c.list->entryLine(3).contains("Name 2"));
    c.list->key(Key::End);
    c.list->key(Key::Enter);
    EXPECT_EQ(c.list->pickedIndex(), 3);
}

TEST(AddressListController, EmptyDatabasePicksIndexZero)
{
    Controlled c(0);
    EXPECT_EQ(c.list->entryCount(), 0);
    EXPECT_EQ(c.list->caption(), QStringLiteral("Kundenliste [1 Kunde]"));
    EXPECT_EQ(c.list->key(Key::Enter), Outcome::Picked);
    EXPECT_EQ(c.list->pickedIndex(), 0);
}

TEST(AddressListController, EscAndRightClickCloseWithoutPick)
{
    Controlled c(3);
    EXPECT_EQ(c.list->key(Key::Escape), Outcome::Closed);
    EXPECT_EQ(c.list->rightClick(), Outcome::Closed);
    EXPECT_FALSE(c.list->picked());
}

TEST(AddressListController, FreeSlotsShowTheirCustomerNumberAndStaleIndexesABlankRecord)
{
    ListFixture f;
    AddressRecord deleted = listAddress({{Field::Name, "Alt"}});
    // This mark in the customer number makes the slot a free one. It is in ANSI, where \xf6 is the
    // letter ö.
    deleted.setField(Field::Kundennummer, QByteArray("**gel\xf6scht**"));
    f.store({listAddress({{Field::Kundennummer, "1"}, {Field::Name, "Eins"}}), deleted});
    AddressDatabase db(f.context);
    // Two records are stored, so index 1 is the free slot and index 7 lies past the end. The free
    // slot shows 1 + 1 = 2 instead of its mark and hides its old name; the stale index shows 2 + 1
    // = 3, whatever its own value is.
    AddressListController list(db, f.context.settings, {1, 7});
    list.setDisplayMode(AddressListMode::RealLength);
    EXPECT_EQ(list.entryLine(1), QByteArray("2||||||"));
    EXPECT_EQ(list.entryLine(2), QByteArray("3||||||")); // past the end: the number a new record would get
}

TEST(AddressListController, CaptionNamesTheCursorLine)
{
    Controlled c(30);
    for (int i = 0; i < 11; ++i)
        c.list->key(Key::Down);
    EXPECT_EQ(c.list->caption(), QStringLiteral("Kundenliste [12 Kunde]"));
}

// --- keys and the view that follows the cursor (H = 10 rows) ---

struct KeyCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::vector<Key> keys;
    std::int32_t cursor;
    // Entries scrolled out above the view: row 1 shows entry top + 1.
    std::int32_t top;
};

class AddressListKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AddressListKeys, MoveCursorAndView)
{
    Controlled c(30);
    // A key that is stopped at either end of the list still answers Continue; only Enter and
    // Escape end the list.
    for (const Key key : GetParam().keys)
        EXPECT_EQ(c.list->key(key), Outcome::Continue);
    EXPECT_EQ(c.list->cursorLine(), GetParam().cursor);
    EXPECT_EQ(c.list->topLine(), GetParam().top);
}

// Ten lines leave 8 visible rows. A cursor that passes the last row puts the top line at cursor -
// 7: eight times Down gives cursor 9 and top 2, Page Down gives 1 + 10 = 11 and top 4, End gives
// 30 and top 23. A cursor that leaves the view upwards lands in row 1, so top is cursor - 1: after
// two pages down the state is 21 and 14, and Page Up makes it 11 and 10.
INSTANTIATE_TEST_SUITE_P(
    Rules, AddressListKeys,
    ::testing::Values(KeyCase{"UpOnFirstStays", {Key::Up}, 1, 0},
                      KeyCase{"DownInsideView", {Key::Down, Key::Down}, 3, 0},
                      KeyCase{"DownToLastRowOfView", std::vector<Key>(7, Key::Down), 8, 0},
                      KeyCase{"DownPastViewScrolls", std::vector<Key>(8, Key::Down), 9, 2},
                      KeyCase{"PageDown", {Key::PageDown}, 11, 4},
                      KeyCase{"PageDownTwiceThenPageUp", {Key::PageDown, Key::PageDown, Key::PageUp}, 11, 10},
                      KeyCase{"PageUpClampsAtOne", {Key::Down, Key::PageUp}, 1, 0},
                      KeyCase{"EndShowsTheLastEntries", {Key::End}, 30, 23},
                      KeyCase{"DownOnLastStays", {Key::End, Key::Down}, 30, 23},
                      KeyCase{"PageDownClampsAtEntryCount", {Key::End, Key::PageUp, Key::PageDown}, 30, 23},
                      KeyCase{"HomeScrollsBack", {Key::End, Key::Home}, 1, 0},
                      KeyCase{
                          "UpAboveViewScrollsToCursor", {Key::End, Key::PageUp, Key::Up, Key::Up, Key::Up}, 17, 16}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(AddressListController, VisibleRowsAndShiftedRowText)
{
    Controlled c(30, {}, 95); // 9.5 lines: V = trunc(9.5 - 2) = 7
    EXPECT_EQ(c.list->visibleRowCount(), 7);
    c.list->horizontalScroll(Scroll::LineForward);
    c.list->horizontalScroll(Scroll::LineForward);
    // Two columns are scrolled off, and the customer number 1 with them. What is left is 10
    // blanks, a bar, 60 blanks of the empty Firma, a bar, the six characters of the name and 2
    // blanks: 80, the width of the view.
    EXPECT_EQ(c.list->rowText(1),
              QStringLiteral("          |") + QString(60, QLatin1Char(' ')) + "|Name 0" + QString(2, QLatin1Char(' ')));
    EXPECT_EQ(c.list->rowText(1).size(), 80);
    EXPECT_TRUE(c.list->headerText().startsWith(QStringLiteral("ndennummer| Firma")));
    EXPECT_TRUE(c.list->isRowHighlighted(1));
    EXPECT_FALSE(c.list->isRowHighlighted(2));
    // The top line stops at 29, so row 1 shows entry 30 and row 2 has nothing to show.
    c.list->verticalScroll(Scroll::Thumb, 1000);
    EXPECT_TRUE(c.list->rowText(2).isEmpty()); // past the last entry
}

// --- scroll bars move the view, not the cursor ---

TEST(AddressListController, VerticalScrollKeepsTopLineInRange)
{
    Controlled c(30);
    c.list->verticalScroll(Scroll::LineBack);
    EXPECT_EQ(c.list->topLine(), 0);
    // A page is 10 lines here, so the view goes to 10 and then to 11.
    c.list->verticalScroll(Scroll::PageForward);
    c.list->verticalScroll(Scroll::LineForward);
    EXPECT_EQ(c.list->topLine(), 11);
    EXPECT_EQ(c.list->verticalScrollPosition(), 366); // floor(1000 / 30 * 11)
    // Two more pages would lead to 31, but the top line stops at 29, one less than the entry
    // count, so that row 1 still shows the last entry.
    c.list->verticalScroll(Scroll::PageForward);
    c.list->verticalScroll(Scroll::PageForward);
    EXPECT_EQ(c.list->topLine(), 29);
    // The thumb runs from 0 to 1000: 500 gives 30 * 500 / 1000 = 15, while 1000 would give 30 and
    // is held at 29.
    c.list->verticalScroll(Scroll::Thumb, 500);
    EXPECT_EQ(c.list->topLine(), 15);
    c.list->verticalScroll(Scroll::Thumb, 1000);
    EXPECT_EQ(c.list->topLine(), 29);
    EXPECT_EQ(c.list->cursorLine(), 1);
    c.list->verticalScroll(Scroll::PageBack);
    EXPECT_EQ(c.list->topLine(), 19);
}

TEST(AddressListController, HorizontalScrollStopsAtColumn260)
{
    Controlled c(3);
    c.list->horizontalScroll(Scroll::Thumb, 1000);
    EXPECT_EQ(c.list->columnOffset(), 260);
    EXPECT_EQ(c.list->horizontalScrollPosition(), 1000);
    c.list->horizontalScroll(Scroll::PageForward);
    EXPECT_EQ(c.list->columnOffset(), 260);
    c.list->horizontalScroll(Scroll::Thumb, 500);
    EXPECT_EQ(c.list->columnOffset(), 130);
    // A page is 10 columns and a line is one: 130 - 10 - 1 = 119.
    c.list->horizontalScroll(Scroll::PageBack);
    c.list->horizontalScroll(Scroll::LineBack);
    EXPECT_EQ(c.list->columnOffset(), 119);
    EXPECT_EQ(c.list->horizontalScrollPosition(), 457); // floor(1000 / 260 * 119)
    for (int i = 0; i < 13; ++i)
        c.list->horizontalScroll(Scroll::PageBack);
    EXPECT_EQ(c.list->columnOffset(), 0);
}

TEST(AddressListController, EmptyListKeepsTheViewAtTheTop)
{
    // A scroll position is a share of the entry count, so a count of zero needs an answer of its
    // own: the view and the bar both stay at 0.
    Controlled c(0);
    c.list->verticalScroll(Scroll::Thumb, 1000);
    c.list->verticalScroll(Scroll::LineForward);
    EXPECT_EQ(c.list->topLine(), 0);
    EXPECT_EQ(c.list->verticalScrollPosition(), 0);
}

// --- mouse ---

TEST(AddressListController, SecondClickOnTheHighlightedEntryPicksIt)
{
    Controlled c(30);
    c.list->verticalScroll(Scroll::LineForward);                 // entry 2 in row 1
    // Row 1 begins below two lines, at y = 20, so y = 34 falls in row 2. The first click only
    // moves the highlight; the second, at another height in the same row, picks record index 3 - 1
    // = 2.
    EXPECT_EQ(c.list->leftClick(3 * Lh + 4), Outcome::Continue); // row 2 = entry 3
    EXPECT_EQ(c.list->cursorLine(), 3);
    EXPECT_FALSE(c.list->picked());
    EXPECT_EQ(c.list->leftClick(3 * Lh + 1), Outcome::Picked);
    EXPECT_EQ(c.list->pickedIndex(), 2);
}

TEST(AddressListController, ClicksOnTheHeaderOrBelowTheListStayInRange)
{
    Controlled c(5);
    c.list->key(Key::Down);
    // This click lies above row 1. The cursor goes from entry 2 to entry 1, the lowest line it can
    // have.
    EXPECT_EQ(c.list->leftClick(2), Outcome::Continue);
    EXPECT_EQ(c.list->cursorLine(), 1);
    EXPECT_EQ(c.list->leftClick(90), Outcome::Continue); // row 8, but only 5 entries
    EXPECT_EQ(c.list->cursorLine(), 5);
}

// --- display mode and printing ---

TEST(AddressListController, DisplayModeLivesInSettingFlagEight)
{
    Controlled c(2);
    EXPECT_EQ(c.list->displayMode(), AddressListMode::FixedLength);
    c.list->setDisplayMode(AddressListMode::CompressedLength);
    // The controller works on the context's own settings, not on a copy: its change shows up here,
    // and the value written directly below is seen by the next displayMode().
    EXPECT_EQ(c.f.context.settings.settingFlags[SettingFlag::AddressListMode], 1);
    c.f.context.settings.settingFlags[SettingFlag::AddressListMode] = 7; // an unknown value shows the fixed length
    EXPECT_EQ(c.list->displayMode(), AddressListMode::FixedLength);
}

TEST(AddressListController, PrintListStartsWithZeroAndNamesTheListedRecords)
{
    Controlled listed(12, {5, 9});
    const QString path = listed.f.dir.filePath(QStringLiteral("DruckLst.TMP"));
    listed.list->writePrintList(path);
    // The leading 0 is there whatever is listed, which the whole database below makes plain: its
    // own index 0 follows as a second line. Writing to the same path again replaces the old
    // content.
    EXPECT_EQ(listed.f.fileBytes(path), QByteArray("0\r\n5\r\n9\r\n"));

    Controlled all(3);
    all.list->writePrintList(path);
    EXPECT_EQ(all.f.fileBytes(path), QByteArray("0\r\n0\r\n1\r\n2\r\n"));
}

} // namespace
} // namespace kardeno::test
