/*
 * Checks how a page is divided into label cells, which addresses a selection yields, and what a
 * form job prints for them. The label tests compare cell edges in millimetres and need no
 * database. The job tests share six records written straight to the database file: walk runs a
 * SelectionCursor alone, while other tests put a selection into a FormJobRequest, pass it to
 * printFormPages and read the text back from a RecordingDevice. Record indexes count from 0, label
 * positions and sheets from 1.
 */
#include "RecordingDevice.h"
#include "TestSupport.h"
#include "platform/Beep.h"

#include "../db/DbTestSupport.h"
#include "print/job/FormJob.h"
#include "print/job/FormPrinter.h"
#include "print/job/PrintSelection.h"
#include "print/render/LabelSheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace kardeno::test {
namespace {

// ---- Label sheets: the label cell rule in millimetres ----

struct Span {
    double from;
    double to;
    // Compares the doubles exactly, without a tolerance. The expected edges are whole or half
    // millimetres, which a double holds without rounding.
    bool operator==(const Span&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Span.
// It makes a failed comparison show "0-67.5" instead of raw bytes.
void PrintTo(const Span& s, std::ostream* os)
{
    *os << s.from << "-" << s.to;
}

LabelLayout grid(double across, double down)
{
    LabelLayout layout;
    layout.across = across;
    layout.down = down;
    return layout;
}

// The cells come row by row from the left, so the first across entries are the top row. There must
// be at least that many cells.
std::vector<Span> columnsOf(const std::vector<LabelCell>& cells, int across)
{
    std::vector<Span> spans;
    for (int i = 0; i < across; ++i)
        spans.push_back({cells[i].rect.left.value(), cells[i].rect.right.value()});
    return spans;
}

// Steps by a whole row and takes its leftmost cell: with three across these are the cells 0, 3, 6
// and so on.
std::vector<Span> rowsOf(const std::vector<LabelCell>& cells, int across)
{
    std::vector<Span> spans;
    for (std::size_t i = 0; i < cells.size(); i += across)
        spans.push_back({cells[i].rect.top.value(), cells[i].rect.bottom.value()});
    return spans;
}

constexpr PageSize A4{210_mm, 297_mm};

// 297 / 8 is 37.125, but the edges lie on whole millimetres: seven rows are 37 mm high and the
// last one gets the remaining 38, so no strip is left over at the bottom.
TEST(LabelSheetTest, ThreeByEightWithoutGapsDividesTheWholePage)
{
    const std::vector<LabelCell> cells = labelCells(grid(3, 8), A4);
    ASSERT_EQ(cells.size(), 24u);
    EXPECT_EQ(columnsOf(cells, 3), (std::vector<Span>{{0, 70}, {70, 140}, {140, 210}}));
    EXPECT_EQ(
        rowsOf(cells, 3),
        (std::vector<Span>{{0, 37}, {37, 74}, {74, 111}, {111, 148}, {148, 185}, {185, 222}, {222, 259}, {259, 297}}));
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].position, double(i + 1));
}

TEST(LabelSheetTest, GapsSeparateNeighboursAndWithEdgesAlsoTheMargins)
{
    LabelLayout layout = grid(3, 8);
    layout.gapX = 5_mm;
    // Half the gap, 2.5 mm, goes to each side of an inner border. At the border of 70 the left
    // cell ends at 67.5, while the next one's start of 72.5 is cut to 72: left edges are cut to
    // whole millimetres, right edges are not.
    EXPECT_EQ(columnsOf(labelCells(layout, A4), 3), (std::vector<Span>{{0, 67.5}, {72, 137.5}, {142, 210}}));

    layout.gapsAtEdges = true;
    layout.gapY = 4_mm;
    const std::vector<LabelCell> cells = labelCells(layout, A4);
    // The page edges now lose half a gap as well: 2.5 is cut to 2 on the left, and 210 - 2.5 gives
    // 207.5 on the right. Downwards half of 4 mm is 2, so the first row is 2 to 37 - 2 = 35.
    EXPECT_EQ(columnsOf(cells, 3), (std::vector<Span>{{2, 67.5}, {72, 137.5}, {142, 207.5}}));
    EXPECT_EQ(rowsOf(cells, 3).front(), (Span{2, 35}));
    EXPECT_EQ(rowsOf(cells, 3).back(), (Span{261, 295}));
}

TEST(LabelSheetTest, MarginsAreCutToWholeMillimetres)
{
    LabelLayout layout = grid(2, 1);
    layout.marginLeft = 4.5_mm;
    layout.marginRight = 4.5_mm;
    layout.marginTop = 10.9_mm;
    const std::vector<LabelCell> cells = labelCells(layout, A4);
    // The left margin of 4.5 puts the first edge at 4, and the top margin of 10.9 puts the rows at
    // 10. The columns differ by a millimetre, 100 and 101 wide, because their common border is a
    // whole number too.
    EXPECT_EQ(columnsOf(cells, 2), (std::vector<Span>{{4, 104}, {104, 205}}));
    EXPECT_EQ(rowsOf(cells, 2), (std::vector<Span>{{10, 297}}));
}

TEST(LabelSheetTest, SettingsReadAsNumbersAndFlags)
{
    // The order of the texts matters: the right margin comes before the left one. A leading blank
    // is skipped, and a text without a number counts as 0.
    const LabelLayout layout =
        LabelLayout::fromSettings({"3", "8", "12,5", "abc", "4.5", " 2", "5", "0", "j", "5", "J"});
    EXPECT_EQ(layout.across, 3);
    EXPECT_EQ(layout.down, 8);
    EXPECT_EQ(layout.marginTop, 12_mm); // the comma ends the number
    EXPECT_EQ(layout.marginBottom, 0_mm);
    EXPECT_EQ(layout.marginRight, 4.5_mm);
    EXPECT_EQ(layout.marginLeft, 2_mm);
    EXPECT_EQ(layout.gapX, 5_mm);
    EXPECT_TRUE(layout.gapsAtEdges);
    EXPECT_EQ(layout.usedLabels, 5);
    EXPECT_TRUE(layout.usedOnFirstSheetOnly);
    // Only the ninth text is of interest here: "N" means no, whereas "j" and "J" above both mean
    // yes.
    EXPECT_FALSE(LabelLayout::fromSettings({"1", "1", "0", "0", "0", "0", "0", "0", "N", "0", "x"}).gapsAtEdges);
}

TEST(LabelSheetTest, UsedLabelsStayEmptyOnTheFirstSheetOrOnEverySheet)
{
    LabelLayout layout = grid(3, 8);
    layout.usedLabels = 5;
    layout.usedOnFirstSheetOnly = true;
    // The arguments are the position on the sheet and the sheet number. With five used labels
    // position 5 is the last one left empty and 6 the first one printed.
    EXPECT_TRUE(layout.cellStaysEmpty(5, 1));
    EXPECT_FALSE(layout.cellStaysEmpty(6, 1));
    EXPECT_FALSE(layout.cellStaysEmpty(1, 2));
    layout.usedOnFirstSheetOnly = false;
    EXPECT_TRUE(layout.cellStaysEmpty(1, 2));
    EXPECT_FALSE(layout.cellStaysEmpty(6, 2));
}

TEST(LabelSheetTest, DeviceCellIsConvertedWithoutTruncation)
{
    LabelCell cell;
    cell.rect = {72_mm, 37_mm, 137.5_mm, 74_mm};
    // The two resolutions differ so that mixed-up axes would show. 72 mm at 300 dpi is about
    // 850.39 dots, and the fraction has to survive.
    const PrintCell onDevice = deviceCell(cell, 300, 600);
    EXPECT_DOUBLE_EQ(onDevice.left, 72 * 300 / 25.4);
    EXPECT_DOUBLE_EQ(onDevice.right, 137.5 * 300 / 25.4);
    EXPECT_DOUBLE_EQ(onDevice.top, 37 * 600 / 25.4);
    EXPECT_DOUBLE_EQ(onDevice.bottom, 74 * 600 / 25.4);
    EXPECT_DOUBLE_EQ(onDevice.offsetX, onDevice.left);
    EXPECT_DOUBLE_EQ(onDevice.offsetY, onDevice.top);
}

// ---- Selections and the job over them ----

// Six slots: Ahrens (Fulda), Brandt (Bonn), free, Claussen (Fulda), Dietz (Bonn), Ebert (Fulda).
class FormJobTest : public ::testing::Test {
protected:
    DbFixture fx;

    void SetUp() override
    {
        ensureGuiApp();
        fx.context.state.tempDir = fx.dir.path();
        QByteArray main;
        const char* names[] = {"Ahrens", "Brandt", "", "Claussen", "Dietz", "Ebert"};
        const char* towns[] = {"Fulda", "Bonn", "", "Fulda", "Bonn", "Fulda"};
        for (int i = 0; i < 6; ++i) {
            AddressRecord r;
            // The deleted mark in the customer number is what makes slot 2 free. The other numbers
            // are one higher than the index: Claussen has number 4 and index 3.
            r.setField(AddressRecord::Kundennummer,
                       i == 2 ? AddressRecord::deletedMarkAnsi() : QByteArray::number(i + 1));
            r.setField(AddressRecord::Name, names[i]);
            r.setField(AddressRecord::Ort, towns[i]);
            r.setSpecialLink(-1);
            // The raw records are strung together, so the order of the names is the order of the
            // indexes.
            main += r.bytes;
        }
        fx.writeFile(fx.context.state.databasePath, main);
        fx.writeFile(fx.path("brief.FOR"), "An {KUNDEN.NAME}\r\n");
    }

    // Runs the cursor to its end without printing, on a database opened for this call. The first
    // empty result ends the loop.
    std::vector<std::int32_t> walk(const PrintSelection& selection)
    {
        AddressDatabase db(fx.context);
        SelectionCursor cursor(db, selection);
        std::vector<std::int32_t> indexes;
        while (const std::optional<std::int32_t> index = cursor.next())
            indexes.push_back(*index);
        return indexes;
    }

    // Search values with nothing but the town filled in. An empty town leaves no search value at
    // all, which the table below uses for a search that finds nothing.
    static AddressRecord town(const QByteArray& name)
    {
        AddressRecord values;
        values.setField(AddressRecord::Ort, name);
        return values;
    }
};

TEST_F(FormJobTest, RangesChooseTheirAddressesInRecordOrder)
{
    struct Case {
        const char* name;
        PrintRange range;
        std::int32_t displayed;
        const char* town;
        std::vector<std::int32_t> expected;
    };
    // The start index counts for Only, SearchFrom and From, and the town for the two searches.
    // SearchFrom 1 with Fulda skips Ahrens at 0 and gives 3 and 5; From 1 ignores the town and
    // gives Brandt and Dietz of Bonn too.
    const Case cases[] = {
        {"only the displayed one", PrintRange::Only, 3, "", {3}},
        {"only a free slot prints nothing", PrintRange::Only, 2, "", {}},
        {"search from the first whatever is displayed", PrintRange::SearchAll, 4, "Fulda", {0, 3, 5}},
        {"search without search values prints nothing", PrintRange::SearchAll, 0, "", {}},
        {"search from the displayed one", PrintRange::SearchFrom, 1, "Fulda", {3, 5}},
        {"every address from the displayed one", PrintRange::From, 1, "Fulda", {1, 3, 4, 5}},
        {"every address, free slots passed over", PrintRange::All, 4, "", {0, 1, 3, 4, 5}},
        {"displayed past the end", PrintRange::From, 9, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk(PrintSelection::ofRange(c.range, c.displayed, town(c.town))), c.expected);
    }
}

TEST_F(FormJobTest, CursorStartsAgainForTheNextPass)
{
    AddressDatabase db(fx.context);
    const PrintSelection selection = PrintSelection::ofRange(PrintRange::From, 4, {});
    SelectionCursor cursor(db, selection);
    EXPECT_EQ(cursor.next(), 4);
    EXPECT_EQ(cursor.next(), 5);
    EXPECT_EQ(cursor.next(), std::nullopt);
    // Starting again goes back to the start of the selection, index 4, and not to the first
    // record.
    cursor.restart();
    EXPECT_EQ(cursor.next(), 4);
}

TEST_F(FormJobTest, EveryAddressGetsItsCopiesAndIsShownFirst)
{
    struct Shown : FormJobObserver {
        std::vector<std::int32_t> indexes;
        void printingAddress(std::int32_t index) override { indexes.push_back(index); }
    } shown;
    RecordingDevice device;
    PrintJobState state;
    FormJobRequest request;
    request.formPath = fx.path("brief.FOR");
    request.selection = PrintSelection::ofRange(PrintRange::SearchAll, 0, town("Bonn"));
    request.copies = 2;
    AddressDatabase db(fx.context);
    printFormPages(db, device, state, nullptr, request, &shown);
    // The observer hears of each address once, not once per copy: two calls for four pages.
    EXPECT_EQ(shown.indexes, (std::vector<std::int32_t>{1, 4}));
    std::vector<QString> pages;
    for (const RecordedPage& page : device.pages)
        pages.push_back(page.allText());
    EXPECT_EQ(pages, (std::vector<QString>{"An Brandt", "An Brandt", "An Dietz", "An Dietz"}));
    // The counter is one ahead of the pages drawn: after four pages it stands at 5.
    EXPECT_EQ(state.printedPages, 5);
}

// A job reads its form file once for all its addresses: a missing form still beeps for each address, and the
// next job reads the file again.
TEST_F(FormJobTest, AJobReadsItsFormOnceAndMissesItForEveryAddress)
{
    int beeps = 0;
    // The handler outlives this call and refers to the local beeps, so it has to be taken out
    // again before the test ends.
    setBeepHandler([&beeps] { ++beeps; });
    // Each call is a job of its own with a fresh device, state and database, so only something
    // kept between jobs could carry over from the first to the second.
    const auto printAll = [this](const QString& form) {
        RecordingDevice device;
        PrintJobState state;
        FormJobRequest request;
        request.formPath = form;
        request.selection = PrintSelection::ofRecords({0, 1, 3});
        AddressDatabase db(fx.context);
        printFormPages(db, device, state, nullptr, request);
        std::vector<QString> pages;
        for (const RecordedPage& page : device.pages)
            pages.push_back(page.allText());
        return pages;
    };
    EXPECT_TRUE(printAll(fx.path("fehlt.FOR")).empty());
    EXPECT_EQ(beeps, 3);

    // The form now appears under the very name that was missing before. If the earlier miss were
    // remembered beyond its job, the next call would print nothing and beep again.
    fx.writeFile(fx.path("fehlt.FOR"), "Hallo {KUNDEN.NAME}\r\n");
    EXPECT_EQ(printAll(fx.path("fehlt.FOR")), (std::vector<QString>{"Hallo Ahrens", "Hallo Brandt", "Hallo Claussen"}));
    EXPECT_EQ(beeps, 3);
    setBeepHandler({});
}

TEST_F(FormJobTest, AbortStopsBeforeTheNextAddress)
{
    struct AbortAfterFirstPage : PrintMonitor {
        bool pageDone = false;
        bool abortRequested() override { return pageDone; }
        // The first page shown turns the abort request on, so the job starts normally and is
        // stopped while addresses are still waiting.
        void showPage(qint32) override { pageDone = true; }
    } monitor;
    RecordingDevice device;
    PrintJobState state;
    FormJobRequest request;
    request.formPath = fx.path("brief.FOR");
    request.selection = PrintSelection::ofRecords({0, 1, 3});
    AddressDatabase db(fx.context);
    printFormPages(db, device, state, &monitor, request);
    EXPECT_TRUE(state.printAbort);
    ASSERT_FALSE(device.pages.empty());
    EXPECT_EQ(device.pages.front().allText(), QStringLiteral("An Ahrens"));
    // Claussen is the last of the three addresses chosen, and no page may carry that name once the
    // abort is requested.
    for (const RecordedPage& page : device.pages)
        EXPECT_FALSE(page.allText().contains(QStringLiteral("Claussen")));
}

TEST_F(FormJobTest, ListFileExpandsTheFormOnceOverTheListedAddresses)
{
    // The head line is passed over; 5 and 0 are record indexes, Ebert and then Ahrens.
    fx.writeFile(fx.path("DruckLst.TMP"), "Kopf\r\n5\r\n0\r\n");
    fx.writeFile(fx.path("liste.FOR"), "{LISTE.[KUNDEN.NAME] }\r\n");
    struct Shown : FormJobObserver {
        int calls = 0;
        void printingAddress(std::int32_t) override { ++calls; }
    } shown;
    RecordingDevice device;
    PrintJobState state;
    FormJobRequest request;
    request.formPath = fx.path("liste.FOR");
    request.selection = PrintSelection::ofListFile(fx.path("DruckLst.TMP"));
    AddressDatabase db(fx.context);
    printFormPages(db, device, state, nullptr, request, &shown);
    // The form is expanded once for the whole list and walks through the addresses itself, so no
    // single address is announced and one page holds them all.
    EXPECT_EQ(shown.calls, 0);
    ASSERT_EQ(device.pages.size(), 1u);
    const QString text = device.pages.front().allText();
    EXPECT_LT(text.indexOf(QStringLiteral("Ebert")), text.indexOf(QStringLiteral("Ahrens"))) << text.toStdString();
}

} // namespace
} // namespace kardeno::test
