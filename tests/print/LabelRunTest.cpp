/*
 * Follows a label layout from the typed value to the cell on the paper. A layout travels as a
 * LabelTexts of eleven texts, which LabelLayout::fromSettings turns into the layout that is
 * checked and printed. labelInputRule corrects what is typed, but layout files are read as they
 * stand, so labelLayoutRefusal has to stop impossible layouts before a run. The run tests write a
 * form and an address file, print to a RecordingDevice and work out from the text origins which
 * label landed in which cell.
 */
#include "RecordingDevice.h"
#include "TestSupport.h"

#include "../FileSizeLimit.h"
#include "../db/DbTestSupport.h"
#include "print/labels/LabelLayoutFile.h"
#include "print/labels/LabelLayoutRules.h"
#include "print/labels/LabelRun.h"

#include <QBuffer>
#include <QFileDevice>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace kardeno::test {
namespace {

// Overwrites the defaults from the front, so a short list changes only the first settings and at
// most eleven values may be given. Positions 0 and 1 are the labels across and down, 5 the left
// margin, 6 the gap across, 9 the number of labels already used, and 10 tells whether those count
// on the first sheet only.
LabelTexts texts(std::initializer_list<const char*> values)
{
    LabelTexts t = AppSettings::defaults(QString(), QString()).labelSettings;
    int i = 0;
    for (const char* value : values)
        t[i++] = value;
    return t;
}

// ---- The rules after input ----

TEST(LabelInputRuleTest, EachFieldKeepsItsRule)
{
    struct Case {
        const char* name;
        int index;
        const char* typed;
        // The settings in force while the value is typed. The limits of the counts and of the
        // first label depend on them.
        LabelTexts stored;
        std::optional<QByteArray> expected; // nothing: refused
    };
    const LabelTexts sheet3x8 = texts({"3", "8"});
    // Exactly 800 labels, the largest sheet accepted. One more across gives 41 x 20 = 820, one
    // more down 40 x 21 = 840, so both are refused.
    const LabelTexts sheet40x20 = texts({"40", "20"});
    // Margins and gaps keep their fractions, while counts and the first label are cut and not
    // rounded: "2.9" becomes 2 and "5.7" becomes 5. Values out of range are moved to the nearest
    // limit, as "30" to 3 x 8 = 24; only a sheet with too many labels is refused.
    const Case cases[] = {
        {"a comma becomes the decimal point", LabelLayout::Top, "2,5", sheet3x8, "2.5"},
        {"a margin is at least 0", LabelLayout::Left, "-3", sheet3x8, "0"},
        {"a gap without a number is 0", LabelLayout::GapX, "abc", sheet3x8, "0"},
        {"fractions stay", LabelLayout::GapY, "12,75", sheet3x8, "12.75"},
        {"0 labels across are 1", LabelLayout::Across, "0", sheet3x8, "1"},
        {"labels down are whole", LabelLayout::Down, "2.9", sheet3x8, "2"},
        {"a count below 1 is 1", LabelLayout::Down, "-4", sheet3x8, "1"},
        {"800 labels are accepted", LabelLayout::Across, "40", texts({"3", "20"}), "40"},
        {"801 and more are refused", LabelLayout::Across, "41", sheet40x20, std::nullopt},
        {"also from the other count", LabelLayout::Down, "21", sheet40x20, std::nullopt},
        {"the first label is limited to the sheet", LabelLayout::FirstLabel, "30", sheet3x8, "24"},
        {"the first label is whole", LabelLayout::FirstLabel, "5.7", sheet3x8, "5"},
        {"the first label is at least 0", LabelLayout::FirstLabel, "-2", sheet3x8, "0"},
        {"a small j is J", LabelLayout::Edges, "j", sheet3x8, "J"},
        {"any other letter is N", LabelLayout::FirstSheetOnly, "x", sheet3x8, "N"},
        {"an empty flag is N", LabelLayout::Edges, "", sheet3x8, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelInputRule(c.index, c.typed, c.stored), c.expected);
    }
}

// ---- Layout files ----

TEST(LabelLayoutFileTest, SavedLayoutReadsBackWithTheSameTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("avery.AUF"));
    const LabelTexts saved = texts({"3", "8", "0", "0", "4.5", "4.5", "2.5", "0", "J", "5", "N"});
    // The result is a problem or nothing, so false means that the file was written.
    ASSERT_FALSE(saveLabelLayoutFile(path, saved));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the bytes and not just the values read back, since a change made to both writing
    // and reading would otherwise go unnoticed and existing files would no longer fit.
    EXPECT_EQ(file.readAll(), QByteArray("3\r\n8\r\n0\r\n0\r\n4.5\r\n4.5\r\n2.5\r\n0\r\nJ\r\n5\r\nN\r\n"));
    LabelTexts loaded = texts({});
    ASSERT_FALSE(loadLabelLayoutFile(path, loaded));
    EXPECT_EQ(loaded, saved);
}

TEST(LabelLayoutFileTest, HandWrittenFilesAreTakenAsTheyStand)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        LabelTexts expected;
    };
    // Even values that the input rule would change are kept: "12,5" with its comma, the small "j",
    // and 30 used labels on a sheet of 24. Whoever uses a loaded layout cannot rely on corrected
    // values.
    const Case cases[] = {
        {"a comma stays, no rule is applied", "3\r\n8\r\n12,5\r\n0\r\n0\r\n0\r\n0\r\n0\r\nj\r\n30\r\nN\r\n",
         texts({"3", "8", "12,5", "0", "0", "0", "0", "0", "j", "30", "N"})},
        {"LF alone ends a line too", "2\n7\n1\n1\n1\n1\n1\n1\nN\n0\nN\n",
         texts({"2", "7", "1", "1", "1", "1", "1", "1", "N", "0", "N"})},
        {"the last line may lack its line end", "2\r\n7\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nN\r\n0\r\nJ",
         texts({"2", "7", "1", "1", "1", "1", "1", "1", "N", "0", "J"})},
        {"lines after the eleventh are ignored", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nN\r\n9\r\nN\r\nmehr\r\n",
         texts({"1", "2", "3", "4", "5", "6", "7", "8", "N", "9", "N"})},
        {"empty lines are empty values", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
         texts({"", "", "", "", "", "", "", "", "", "", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(readLabelLayout(buffer), c.expected);
    }
}

TEST(LabelLayoutFileTest, BadFilesAreReportedAndChangeNothing)
{
    QTemporaryDir dir;
    // Returns the path, so the files can be created inside the table of cases. Each file is closed
    // on return and is complete when the loop reads it.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    struct Case {
        const char* name;
        QString path;
        Message expected;
    };
    // The file with the long line has eleven lines in all, so it is the length of the line and not
    // their number that makes it damaged.
    const Case cases[] = {
        {"ten lines", write("kurz.AUF", "3\r\n8\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n0\r\n"),
         Message::LabelFileDamaged},
        {"an empty file", write("leer.AUF", ""), Message::LabelFileDamaged},
        {"a line far too long", write("lang.AUF", QByteArray(10000, '7') + "\r\n" + QByteArray("1\r\n").repeated(10)),
         Message::LabelFileDamaged},
        {"a missing file", dir.filePath(QStringLiteral("fehlt.AUF")), Message::LabelFileUnreadable},
        {"a directory", dir.path(), Message::LabelFileUnreadable},
    };
    const LabelTexts before = texts({"3", "8", "1", "2", "3", "4", "5", "6", "J", "7", "N"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from known values each time, so a load that fails halfway would show by a setting
        // already overwritten.
        LabelTexts loaded = before;
        const std::optional<LabelFileProblem> problem = loadLabelLayoutFile(c.path, loaded);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message, c.expected);
        EXPECT_TRUE(problem->detail.contains(c.path)) << problem->detail.toStdString();
        EXPECT_EQ(loaded, before);
    }

    const QString inMissingDir = dir.filePath(QStringLiteral("fehlt/neu.AUF"));
    const std::optional<LabelFileProblem> notWritten = saveLabelLayoutFile(inMissingDir, before);
    ASSERT_TRUE(notWritten);
    EXPECT_EQ(notWritten->message, Message::LabelFileNotWritten);
    // Saving must not create the missing directory on its own.
    EXPECT_FALSE(QFile::exists(inMissingDir));
    EXPECT_TRUE(messageText(notWritten->message, {0, notWritten->detail, false}).contains(inMissingDir));
}

// The disk fills up while a layout is saved: the save fails and the old layout file stays as it was.
TEST(LabelLayoutFileTest, AFullDiskKeepsTheOldLayoutFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("avery.AUF"));
    const LabelTexts old = texts({"3", "8", "0", "0", "4.5", "4.5", "2.5", "0", "J", "5", "N"});
    ASSERT_FALSE(saveLabelLayoutFile(path, old));
    std::optional<LabelFileProblem> problem;
    {
        // Writing more than 10 bytes fails here, and eleven line ends alone take 22. The inner
        // block lifts the limit again before the test reads the old file.
        test::FileSizeLimit limit(10);
        problem = saveLabelLayoutFile(path, texts({"2", "7", "1", "1", "6.5", "3.5", "1.5", "0", "N", "2", "J"}));
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, Message::LabelFileNotWritten);
    EXPECT_TRUE(problem->detail.contains(path)) << problem->detail.toStdString();
    // The reason given by the system has to reach the user; the text expected is the German one.
    EXPECT_TRUE(problem->detail.contains(QStringLiteral("Die Datei ist zu groß")))
        << problem->detail.toStdString();
    LabelTexts loaded = texts({});
    ASSERT_FALSE(loadLabelLayoutFile(path, loaded));
    EXPECT_EQ(loaded, old);
    // No half-written or temporary file may remain beside the old layout.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("avery.AUF")});
}

// ---- Which layouts can be printed ----

TEST(LabelLayoutRefusalTest, ASheetNeedsOneFreeLabelAndAtMost800)
{
    // Without a paper size only the counts are checked: how many labels a sheet has and whether
    // one of them is still free.
    struct Case {
        const char* name;
        LabelTexts settings;
        std::optional<Message> expected;
    };
    // With 3 x 8 labels, 23 used ones leave one cell and 24 leave none. 0.5 x 8 would be 4 as a
    // product, but there is not one whole column. 2.5 x 2 with 4.4 used is accepted, although
    // cutting all values first would leave 4 used labels on a sheet of 4. The huge counts have a
    // product beyond a 64-bit integer and must still be recognized as too many.
    const Case cases[] = {
        {"a fresh sheet", texts({"3", "8"}), std::nullopt},
        {"the last label free", texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "23", "N"}), std::nullopt},
        {"every label used on every sheet", texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "24", "N"}),
         Message::LabelSheetAllUsed},
        {"every label used on the first sheet", texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "24", "J"}),
         Message::LabelSheetAllUsed},
        {"counts corrected after the first label", texts({"2", "8", "0", "0", "0", "0", "0", "0", "N", "24", "N"}),
         Message::LabelSheetAllUsed},
        {"no labels across (a hand-written file)", texts({"0", "8"}), Message::LabelSheetAllUsed},
        {"a fraction below one label", texts({"0.5", "8"}), Message::LabelSheetAllUsed},
        {"fractional counts", texts({"2.5", "2", "0", "0", "0", "0", "0", "0", "N", "4.4", "N"}), std::nullopt},
        {"more than 800 labels", texts({"41", "20"}), Message::LabelSheetTooLarge},
        {"a huge hand-written count", texts({"99999999999", "99999999999"}), Message::LabelSheetTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelLayoutRefusal(LabelLayout::fromSettings(c.settings)), c.expected);
    }
}

// On the paper of the printer, every label must have room and lie on the sheet.
TEST(LabelLayoutRefusalTest, EveryLabelLiesOnThePaper)
{
    struct Case {
        const char* name;
        LabelTexts settings;
        std::optional<Message> expected;
    };
    // On A4 a column of three is 70 mm wide, so gaps of 80 mm leave no room for a label; margins
    // of 150 and 147 mm use up the whole height of 297 mm. In the last case both reasons apply,
    // and the message about used labels takes precedence over the one about the paper.
    const Case cases[] = {
        {"a fresh sheet", texts({"3", "8"}), std::nullopt},
        {"margins and gaps that fit", texts({"3", "8", "10", "10", "5", "5", "2.5", "0", "J"}), std::nullopt},
        {"margins of a thousand kilometres", texts({"3", "10", "1000000000", "0", "0", "1000000000"}),
         Message::LabelsOffSheet},
        {"gaps of thousands of kilometres", texts({"3", "10", "0", "0", "0", "0", "4000000000", "4000000000", "J"}),
         Message::LabelsOffSheet},
        {"left margin beyond the paper", texts({"3", "8", "0", "0", "0", "211"}), Message::LabelsOffSheet},
        {"top and bottom margins meet", texts({"3", "8", "150", "147"}), Message::LabelsOffSheet},
        {"gaps wider than a column", texts({"3", "8", "0", "0", "0", "0", "80"}), Message::LabelsOffSheet},
        {"negative margins push labels off (a hand-written file)", texts({"3", "8", "0", "0", "0", "-300"}),
         Message::LabelsOffSheet},
        {"a full first sheet still says so", texts({"3", "8", "1000000000", "0", "0", "0", "0", "0", "N", "24", "N"}),
         Message::LabelSheetAllUsed},
    };
    const PageSize a4{210_mm, 297_mm};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelLayoutRefusal(LabelLayout::fromSettings(c.settings), a4), c.expected);
    }
}

// ---- The label run ----

constexpr int Dpi = 300;

// Where a label was printed: its cell on a 3 x 8 sheet of A4 (position from 1), found from the text's corner.
struct Placed {
    int sheet;
    int position;
    QString text;
    // Compares sheet, cell and text together, so whole runs can be checked as vectors, including
    // the order of printing.
    bool operator==(const Placed&) const = default;
};
// Found by GoogleTest through the type's namespace, so a failed comparison shows sheet, cell and
// name instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os)
{
    *os << "sheet " << p.sheet << " cell " << p.position << " " << p.text.toStdString();
}

// Addresses Name01 .. NameNN; the slots listed in freeSlots are deleted.
class LabelRunTest : public ::testing::Test {
protected:
    DbFixture fx;

    // Prepares a form that prints just the name, so each label leaves one text whose origin tells
    // its cell. Tests that need another form overwrite this file.
    void SetUp() override
    {
        ensureGuiApp();
        fx.context.state.tempDir = fx.dir.path();
        fx.writeFile(fx.path("etikett.FOR"), "{KUNDEN.NAME}\r\n");
    }

    // Slot i, counted from 0, holds customer number i + 1 and the name with the same number. A
    // deleted slot has the deleted mark in place of its number but keeps its name, so it would be
    // visible if it were printed. The file is written anew, so this has to be called before run().
    void writeAddresses(int count, std::vector<int> freeSlots = {})
    {
        QByteArray main;
        for (int i = 0; i < count; ++i) {
            const bool free = std::find(freeSlots.begin(), freeSlots.end(), i) != freeSlots.end();
            main += rawAddress(free ? deletedMark() : QByteArray::number(i + 1),
                               QByteArray("Name") + QByteArray::number(i + 1).rightJustified(2, '0'));
        }
        fx.writeFile(fx.context.state.databasePath, main);
    }

    LabelJobRequest request(const LabelTexts& layout, int copies = 1)
    {
        LabelJobRequest r;
        r.formPath = fx.path("etikett.FOR");
        r.layout = LabelLayout::fromSettings(layout);
        r.copies = copies;
        r.selection = PrintSelection::ofRange(PrintRange::All, 0, {});
        return r;
    }

    // Runs the request on an A4 page at 300 dpi and reads back which text went into which cell of a 3 x 8 sheet.
    std::vector<Placed> run(const LabelJobRequest& r, RecordingDevice& device, PrintJobState& state,
                            PrintMonitor* monitor = nullptr)
    {
        // Opened anew for each run, so it sees the addresses written last.
        AddressDatabase db(fx.context);
        LabelJobResult counts;
        printLabelSheets(db, device, state, monitor, r, nullptr, counts);
        // Kept for the checks after the run, since the return value holds only the placed texts.
        lastCounts = counts;
        std::vector<Placed> placed;
        for (std::size_t page = 0; page < device.pages.size(); ++page) {
            for (const Drawn* text : device.pages[page].texts()) {
                // The device counts in dots, 300 to the inch of 25.4 mm. A text at x = 1000 and y
                // = 500 lies at 84.7 and 42.3 mm, so in column 2 and row 2, which is cell 2 + 3 x
                // 1 = 5.
                const double xMm = text->origin.x() * 25.4 / Dpi;
                const double yMm = text->origin.y() * 25.4 / Dpi;
                const int column = static_cast<int>(xMm / 70) + 1;
                // Rows are taken as 37 mm although 297 / 8 is slightly more. Eight of them end at
                // 296 mm, so the limit keeps the last millimetre in row 8.
                const int row = std::min(8, static_cast<int>(yMm / 37) + 1);
                placed.push_back({static_cast<int>(page) + 1, column + 3 * (row - 1), text->text});
            }
        }
        return placed;
    }

    std::vector<Placed> run(const LabelJobRequest& r)
    {
        RecordingDevice device(Dpi);
        PrintJobState state;
        return run(r, device, state);
    }

    LabelJobResult lastCounts;
};

// Cells and names count up together: consecutive(1, 6, 1, 19) means Name01 to Name19 in cells 6 to
// 24 of sheet 1. The names have two digits, as in writeAddresses.
std::vector<Placed> consecutive(int sheet, int firstPosition, int firstName, int count)
{
    std::vector<Placed> placed;
    for (int i = 0; i < count; ++i)
        placed.push_back({sheet, firstPosition + i, QStringLiteral("Name%1").arg(firstName + i, 2, 10, QChar('0'))});
    return placed;
}

// Joins the expected sheets in printing order; the first list is taken by value, so it can be
// extended and returned.
std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(LabelRunTest, FirstLabelLeavesCellsEmptyOnTheFirstSheetOrOnEverySheet)
{
    // Five used labels leave 24 - 5 = 19 cells. If only the first sheet is affected, the other 21
    // addresses fit on the second; if every sheet is, the division is 19, 19 and 2 and a third
    // sheet is needed.
    writeAddresses(40);
    // "erster Aufkleber:" 5 with "nur erstes Blatt:" J: cell 6 on the first sheet, cell 1 on the later ones.
    EXPECT_EQ(run(request(texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "5", "J"}))),
              consecutive(1, 6, 1, 19) + consecutive(2, 1, 20, 21));
    EXPECT_EQ(lastCounts.sheets, 2);
    EXPECT_EQ(lastCounts.labels, 40);
    // With N every sheet begins at cell 6.
    EXPECT_EQ(run(request(texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "5", "N"}))),
              consecutive(1, 6, 1, 19) + consecutive(2, 6, 20, 19) + consecutive(3, 6, 39, 2));
    EXPECT_EQ(lastCounts.sheets, 3);
}

TEST_F(LabelRunTest, CopiesRepeatTheWholeRunAndTheSheetCounterRunsOn)
{
    // Four labels leave 15 cells of the first sheet free, yet the second copy begins on a new
    // sheet.
    writeAddresses(4);
    // Two passes; only the very first sheet of the job keeps its five used labels.
    EXPECT_EQ(run(request(texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "5", "J"}), 2)),
              consecutive(1, 6, 1, 4) + consecutive(2, 1, 1, 4));
    EXPECT_EQ(run(request(texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "5", "N"}), 2)),
              consecutive(1, 6, 1, 4) + consecutive(2, 6, 1, 4));
}

TEST_F(LabelRunTest, FreeSlotsTakeNoCell)
{
    // The slots count from 0, so Name02, Name03 and Name05 are deleted. The remaining names have
    // to move up without a gap.
    writeAddresses(6, {1, 2, 4});
    EXPECT_EQ(run(request(texts({"3", "8"}))), (std::vector<Placed>{{1, 1, QStringLiteral("Name01")},
                                                                    {1, 2, QStringLiteral("Name04")},
                                                                    {1, 3, QStringLiteral("Name06")}}));
}

TEST_F(LabelRunTest, EachLabelIsClippedToItsCellAndPlacedAtItsCorner)
{
    writeAddresses(3);
    // The line is far longer than a label is wide, so only the clip keeps it out of the
    // neighbouring cells. It also gives each label one line item from which the clip can be read.
    fx.writeFile(fx.path("etikett.FOR"), "{KUNDEN.NAME}\r\n{LINIE:0,0,200,0}\r\n");
    RecordingDevice device(Dpi);
    PrintJobState state;
    // A 5 mm gap across: the second column spans 72 to 137.5 mm.
    run(request(texts({"3", "8", "0", "0", "0", "0", "5", "0", "N", "0", "N"})), device, state);
    ASSERT_EQ(device.pages.size(), 1u);
    std::vector<QRectF> clips;
    for (const Drawn& item : device.pages[0].items) {
        if (item.kind == Drawn::Line)
            clips.push_back(item.clip);
    }
    ASSERT_EQ(clips.size(), 3u);
    // Dots per millimetre, about 11.81. The second column therefore begins at dot 850 and ends at
    // dot 1624; the checks allow one dot for rounding.
    const double dots = Dpi / 25.4;
    EXPECT_NEAR(clips[1].left(), std::trunc(72 * dots), 1);
    EXPECT_NEAR(clips[1].right(), std::trunc(137.5 * dots), 1);
    EXPECT_NEAR(clips[1].top(), 0, 1);
    EXPECT_NEAR(clips[1].bottom(), std::trunc(37 * dots), 1);
    EXPECT_NEAR(device.pages[0].texts()[1]->origin.x(), 72 * dots, 1);
    EXPECT_EQ(state.printedPages, 1 + 3 + 1); // each label and the sheet count as printed
}

TEST_F(LabelRunTest, APrinterErrorEndsTheRunInEveryPass)
{
    writeAddresses(30);
    RecordingDevice device(Dpi);
    // The device reports a failure when the first sheet is finished. 30 addresses in two copies
    // would need four sheets, but after the 24 labels of the first neither the rest of this copy
    // nor the second copy may start.
    device.endPageResult = false;
    PrintJobState state;
    const std::vector<Placed> placed = run(request(texts({"3", "8"}), 2), device, state);
    EXPECT_EQ(placed, consecutive(1, 1, 1, 24));
    EXPECT_EQ(device.endPageCalls, 1);
    EXPECT_FALSE(state.pageSent);
    // A sheet counts only when its end was reported as successful, so the one that was drawn but
    // failed is not included.
    EXPECT_EQ(lastCounts.sheets, 0);
}

TEST_F(LabelRunTest, AbortStartsNoFurtherLabel)
{
    writeAddresses(30);
    struct AbortAfterTwoLabels : PrintMonitor {
        int shown = 0;
        // Asks for the abort as soon as two pages have been shown to the monitor, while 30
        // addresses would fill more than one sheet.
        bool abortRequested() override { return shown >= 2; }
        void showPage(qint32) override { ++shown; }
    } monitor;
    RecordingDevice device(Dpi);
    PrintJobState state;
    const std::vector<Placed> placed = run(request(texts({"3", "8"})), device, state, &monitor);
    EXPECT_TRUE(state.printAbort);
    // Leaves room for one label already begun when the abort is noticed.
    EXPECT_LE(placed.size(), 3u);
    for (const Placed& p : placed)
        EXPECT_EQ(p.sheet, 1);
}

TEST_F(LabelRunTest, RefusedLayoutPrintsNothingAndEnds)
{
    writeAddresses(3);
    // With all 24 labels used on every sheet, a search for the next free cell would never find
    // one. The run therefore has to refuse the layout before it starts; the same goes for a sheet
    // without labels and for margins larger than the paper.
    EXPECT_TRUE(run(request(texts({"3", "8", "0", "0", "0", "0", "0", "0", "N", "24", "N"}))).empty());
    EXPECT_TRUE(run(request(texts({"0", "0"}))).empty());
    EXPECT_TRUE(run(request(texts({"3", "10", "1000000000", "0", "0", "1000000000"}))).empty());
}

} // namespace
} // namespace kardeno::test
