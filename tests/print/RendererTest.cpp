/*
 * Checks how FormRenderer turns form text with commands in braces into positions, fonts, pens and
 * pages. Each test passes a form to render(), which runs a new renderer against the fixture's
 * recording device and then stores the default cell size in h0 and w0; the expectations read the
 * recorded operations back from device.pages. Device, job state, alerts and the beep count live as
 * long as the test, so a second render() continues with them unless the test resets them. Expected
 * coordinates are device units, mostly millimetres converted at 300 dpi and cut to whole numbers.
 */
#include "RecordingDevice.h"
#include "TestSupport.h"

#include "platform/ScriptedAlerts.h"
#include "print/render/FormRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kardeno;
using kardeno::test::Drawn;
using kardeno::test::RecordingDevice;

namespace {

// 300 dpi A4: 2480 x 3507 device units; 10 mm are 118 units.
class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kardeno::test::ensureGuiApp(); }

    // Returns true when the renderer reports an abort. h0 and w0 are known only after a call, so
    // tests that compute a form from the line height render something first.
    bool render(const QByteArray& text, RenderOptions options = {})
    {
        RenderServices services;
        services.alerts = &alerts;
        services.monitor = monitor;
        services.beep = [this] { ++beeps; };
        FormRenderer renderer(device, job, services);
        const bool aborted = renderer.renderFormPage(text, options);
        h0 = renderer.defaultLineHeight();
        w0 = renderer.defaultCharWidth();
        return aborted;
    }

    // at() throws if the page was never recorded, so a missing page fails the test instead of
    // reading past the vector.
    std::vector<const Drawn*> texts(size_t page = 0) const { return device.pages.at(page).texts(); }
    const Drawn* first(Drawn::Kind kind, size_t page = 0) const
    {
        for (const Drawn& d : device.pages.at(page).items) {
            if (d.kind == kind)
                return &d;
        }
        return nullptr;
    }
    // Measures with the font alone and leaves out the stretch in d.transform, so it suits text
    // drawn without a width change.
    double width(const Drawn& d) const { return QFontMetricsF(d.font, &device).horizontalAdvance(d.text); }

    RecordingDevice device{300};
    PrintJobState job;
    ScriptedAlerts alerts;
    PrintMonitor* monitor = nullptr;
    int beeps = 0;
    int h0 = 0;
    int w0 = 0;
};

TEST_F(RendererTest, DefaultFontIsTwelvePointCourier)
{
    render("Hallo\r\n");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0]->font.pixelSize(), 50); // 12 pt at 300 dpi
    // QFontInfo gives the family that was actually matched, not the one that was asked for.
    EXPECT_EQ(QFontInfo(texts()[0]->font).family(), QStringLiteral("Liberation Mono"));
    EXPECT_GT(h0, 40);
    EXPECT_GT(w0, 20);
}

TEST_F(RendererTest, MarginsMoveTextButNotPageCommands)
{
    render("Anfang{LINIE:0,0,10,0}\r\nzweite Zeile\r\n");
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0]->origin, QPointF(0, 0));
    EXPECT_EQ(texts()[1]->origin, QPointF(0, h0));

    // Without this the second rendering would add a page behind the first, and texts() would still
    // read page 0.
    device.pages.clear();
    RenderOptions options;
    options.topMarginLines = 3;
    options.leftMarginChars = 5;
    render("Anfang{LINIE:0,0,10,0}\r\nzweite Zeile\r\n", options);
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0]->origin, QPointF(5 * w0, 3 * h0));
    EXPECT_EQ(texts()[1]->origin, QPointF(5 * w0, 4 * h0));
    const Drawn* line = first(Drawn::Line);
    ASSERT_NE(line, nullptr);
    // 10 mm are 118.1 units, cut to 118. The line starts at 0,0 although the text on the same page
    // moved by 5 characters and 3 lines.
    EXPECT_EQ(line->line, QLineF(0, 0, 118, 0));
}

TEST_F(RendererTest, BigFontAppliesAfterTheCommandAndSetsTheLineAdvance)
{
    render("Name: {SCHRIFT.BIG}Meier\r\nnext\r\n{SCHRIFT.NORMAL}\r\nlast\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->text, QStringLiteral("Name: "));
    EXPECT_EQ(t[0]->font.pixelSize(), 50);
    EXPECT_EQ(t[1]->text, QStringLiteral("Meier"));
    EXPECT_DOUBLE_EQ(t[1]->origin.x(), width(*t[0]));
    EXPECT_EQ(t[1]->origin.y(), 0);
    // three times the default cell height and width
    const QFontMetricsF big(t[1]->font, &device);
    EXPECT_NEAR(big.ascent() + big.descent(), 3 * h0, 2);
    // A font's width can be set apart from its height by stretching the transform, so the drawn
    // width is the metric times m11.
    EXPECT_NEAR(big.averageCharWidth() * t[1]->transform.m11(), 3 * w0, 0.5);
    // the big line and the line after it advance by 3 x H0; a line of only {SCHRIFT.NORMAL} by H0 again
    EXPECT_EQ(t[2]->origin.y(), 3 * h0);
    // "next" is still big and takes 3 x H0, the line with only the command takes H0: "last" starts
    // at 7 x H0.
    EXPECT_EQ(t[3]->origin.y(), 3 * h0 + 3 * h0 + h0);
}

TEST_F(RendererTest, LineOfOnlyAFontCommandAdvancesByItsHeight)
{
    render("{SCHRIFT.BIG}\r\nText\r\n");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0]->origin.y(), 3 * h0);
}

TEST_F(RendererTest, TabsCountFromTheStartOfEachPiece)
{
    render("AB{SCHRIFT.FETT}\tC\r\n\tD\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    // Counted from the start of the line, the tab after "AB" would give 6 blanks; counted from the
    // start of the piece it gives 8.
    EXPECT_EQ(t[1]->text, QStringLiteral("        C"));
    EXPECT_DOUBLE_EQ(t[1]->origin.x(), width(*t[0]));
    EXPECT_EQ(t[2]->text, QStringLiteral("        D"));
    EXPECT_EQ(t[2]->font.weight(), QFont::Bold);
}

// Text goes to the page as the glyphs of its characters side by side. Blanks leave no ink and are left out, unless
// a line is drawn under them; the piece after them starts where the blanks end all the same.
TEST_F(RendererTest, BlanksSendNoGlyphsUnlessUnderlined)
{
    render("  Zwei Worte  {SCHRIFT.UNTER}  unter  {SCHRIFT.NORMAL}danach\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(device.textRuns, 3);
    EXPECT_EQ(t[0]->text, QStringLiteral("  Zwei Worte  "));
    // The piece has 14 characters, 5 of them blanks, which leaves 9 glyphs.
    EXPECT_EQ(t[0]->glyphs, 9);
    EXPECT_EQ(t[1]->glyphs, 9); // underlined: the blanks too
    // 14 characters of the first piece and 9 of the second come before this one. The font has a
    // fixed pitch, so they take 23/14 of the first piece's width.
    EXPECT_NEAR(t[2]->origin.x(), 23 * width(*t[0]) / 14, 0.5);
}

// A character the font has no glyph for (a control character) goes through Qt's own text drawing, which finds
// a fallback; the width the line advances by is measured the same way.
TEST_F(RendererTest, CharactersWithoutGlyphFallBackToQtText)
{
    // The literal is split because "\x01B" would be read as the single character 0x1B.
    render("A\x01" "B{SCHRIFT.FETT}C\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(device.textRuns, 1); // only "C"
    EXPECT_EQ(t[0]->text, QStringLiteral("A\x01" "B"));
    EXPECT_NEAR(t[1]->origin.x(), QFontMetricsF(t[0]->font, &device).horizontalAdvance(t[0]->text), 1.0);
}

TEST_F(RendererTest, CirclesEllipsesBoxesAndPens)
{
    render("{KREIS:50,50,10}{KREIS:50,50,10,5,1,3}{BOX:10,20,30,40,2}{LINIE:0,0,10}\r\n");
    std::vector<const Drawn*> shapes;
    for (const Drawn& d : device.pages[0].items)
        shapes.push_back(&d);
    ASSERT_EQ(shapes.size(), 3u); // the line with three numbers draws nothing
    EXPECT_EQ(shapes[0]->kind, Drawn::Ellipse);
    // The centre at 50 mm is 590 and the radius of 10 mm is 118, so the box starts at 472 and is 2
    // x 118 + 1 = 237 wide.
    EXPECT_EQ(shapes[0]->rect, QRectF(590 - 118, 590 - 118, 237, 237));
    EXPECT_EQ(shapes[0]->pen.style(), Qt::SolidLine);
    EXPECT_EQ(shapes[0]->pen.width(), 1);
    // The fourth number is the vertical radius: 5 mm are 59 units, giving a height of 2 x 59 + 1 =
    // 119. The last two numbers select the dash style and the pen width.
    EXPECT_EQ(shapes[1]->rect, QRectF(590 - 118, 590 - 59, 237, 119));
    EXPECT_EQ(shapes[1]->pen.style(), Qt::DashLine);
    EXPECT_EQ(shapes[1]->pen.width(), 3);
    EXPECT_EQ(shapes[2]->kind, Drawn::Rect);
    // The third and fourth numbers are the opposite corner, not a size: 30 and 40 mm become 354
    // and 472.
    EXPECT_EQ(shapes[2]->rect, QRectF(QPointF(118, 236), QPointF(354, 472)));
    EXPECT_EQ(shapes[2]->pen.style(), Qt::DotLine);
}

TEST_F(RendererTest, ColorAppliesToFollowingTextAndLinesUntilNormal)
{
    render("schwarz{SCHRIFT.COLOR:255}noch schwarz\r\nrot{LINIE:0,0,1,1}\r\n{SCHRIFT.NORMAL}wieder{LINIE:0,0,1,1}\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->color, QColor(Qt::black));
    // Despite its wording this piece is red: the colour applies from the command onwards, within
    // the same line.
    EXPECT_EQ(t[1]->color, QColor(255, 0, 0));
    EXPECT_EQ(t[2]->color, QColor(255, 0, 0));
    EXPECT_EQ(t[3]->color, QColor(Qt::black));
    std::vector<QColor> lines;
    for (const Drawn& d : device.pages[0].items) {
        if (d.kind == Drawn::Line)
            lines.push_back(d.color);
    }
    EXPECT_EQ(lines, (std::vector<QColor>{QColor(255, 0, 0), QColor(Qt::black)}));
    // blue and green parts of a Windows RGB value
    device.pages.clear();
    // 16744448 is 0xFF8000. Red is the lowest byte, so the parts are red 0, green 128 and blue
    // 255.
    render("{SCHRIFT.COLOR:16744448}x\r\n");
    EXPECT_EQ(texts()[0]->color, QColor(0, 128, 255));
}

TEST_F(RendererTest, FontWordsAndStyles)
{
    render("{SCHRIFT.FETT KURSIV}a{SCHRIFT.BIG}b{SCHRIFT.TYPE: arial }c{SCHRIFT.UNTER}d{SCHRIFT.WINKEL:900}e"
           "{SCHRIFT.NORMAL}f{SCHRIFT.SCHMAL}g\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0]->font.weight(), QFont::Bold);
    EXPECT_TRUE(t[0]->font.italic());
    // {SCHRIFT.BIG} drops the bold and italic set before it.
    EXPECT_EQ(t[1]->font.weight(), QFont::Normal);
    EXPECT_FALSE(t[1]->font.italic());
    // The family name is accepted in lower case and with blanks around it.
    EXPECT_EQ(QFontInfo(t[2]->font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(t[3]->font.underline());
    // rotated 90 degrees counter-clockwise: the text runs upwards
    EXPECT_NEAR(t[4]->transform.m11(), 0, 1e-9);
    // The angle is given in tenths of a degree. Device y grows downwards, so text running upwards
    // has a negative m12.
    EXPECT_LT(t[4]->transform.m12(), 0);
    EXPECT_EQ(t[5]->font.pixelSize(), 50);
    EXPECT_EQ(t[5]->transform.m12(), 0);
    const QFontMetricsF narrow(t[6]->font, &device);
    // The division is between integers: 2480 / 115 gives 21 units per character.
    EXPECT_NEAR(narrow.averageCharWidth() * t[6]->transform.m11(), device.horzRes() / 115, 0.5);
}

TEST_F(RendererTest, HeightAndWidthFactor)
{
    render("{SCHRIFT.XYFAKT:2}a{SCHRIFT.HEIGHT:5}b\r\nc\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(QFontMetricsF(t[0]->font, &device).averageCharWidth() * t[0]->transform.m11(), 2 * w0, 0.5);
    // 5 mm wide characters (times factor 2) in a 7.5 mm line
    EXPECT_NEAR(QFontMetricsF(t[1]->font, &device).averageCharWidth() * t[1]->transform.m11(), 2 * 59, 0.5);
    // 5 mm are 59 units; 59 x 1.5 = 88.5 is cut to 88. The width factor has no part in the line
    // advance.
    EXPECT_EQ(t[2]->origin.y(), static_cast<int>(59 * 1.5));
}

TEST_F(RendererTest, WidthFactorBeforeAnyFontWidensTheDefaultFont)
{
    render("{SCHRIFT.XYFAKT:3}breit\r\nzweite\r\n");
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(QFontMetricsF(t[0]->font, &device).averageCharWidth() * t[0]->transform.m11(), 3 * w0, 0.5);
    EXPECT_EQ(t[1]->origin.y(), h0); // the lines keep the default height instead of piling up
}

TEST_F(RendererTest, LongTextContinuesOnTheNextPage)
{
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += "Zeile " + QByteArray::number(i) + "\r\n";
    render(text);
    // Rounded up: a line still belongs to the page while its top lies above the bottom edge, even
    // if it does not fit completely.
    const int perPage = (device.vertRes() + h0 - 1) / h0;
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_EQ(static_cast<int>(texts(0).size()), perPage);
    // The lines are numbered from 0, so the first one on the second page carries the number
    // perPage.
    EXPECT_EQ(texts(1)[0]->text, QStringLiteral("Zeile ") + QString::number(perPage));
    EXPECT_EQ(texts(1)[0]->origin.y(), 0);
    EXPECT_EQ(device.endPageCalls, 2);
    // Both counters stand one above the two pages that were ended.
    EXPECT_EQ(job.printedPages, 3);
    EXPECT_EQ(job.pageNumber, 3);
}

TEST_F(RendererTest, LastLineAtTheBottomIsFollowedByAnEmptyPage)
{
    // Rendered only to learn h0, which perPage needs.
    render("x\r\n");
    const int perPage = (device.vertRes() + h0 - 1) / h0;
    struct Case {
        int lines;
        size_t pages;
    };
    // The page changes as soon as the line that fills it is printed, whether or not text follows.
    // Exactly perPage lines therefore leave an empty second page, and one line more lands on that
    // same page.
    for (const Case c : {Case{perPage - 1, 1}, Case{perPage, 2}, Case{perPage + 1, 2}}) {
        device.pages.clear();
        QByteArray text;
        for (int i = 0; i < c.lines; ++i)
            text += "Zeile\r\n";
        render(text);
        ASSERT_EQ(device.pages.size(), c.pages) << c.lines;
        if (c.lines == perPage) {
            EXPECT_TRUE(texts(1).empty());
        }
    }
    // blank lines after the bottom line do not make another page
    device.pages.clear();
    QByteArray text;
    for (int i = 0; i < perPage - 1; ++i)
        text += "Zeile\r\n";
    // The first blank line is number perPage, which as text would have started a second page.
    render(text + "   \r\n\r\n");
    EXPECT_EQ(device.pages.size(), 1u);
}

TEST_F(RendererTest, LabelCellClipsAndOffsetsWithoutPageEscape)
{
    RenderOptions options;
    options.clipping = true;
    // Edges of the cell in whole units, followed by its exact left and top. Text starts at the
    // exact position; the clip and the page commands use the whole numbers.
    options.cell = {100, 200, 700, 500, 100.7, 200.2};
    render("Name{LINIE:0,0,10,0}\r\n", options);
    EXPECT_EQ(device.endPageCalls, 0);
    EXPECT_TRUE(job.pageSent);
    const auto t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->origin, QPointF(100.7, 200.2));
    EXPECT_EQ(t[0]->clip, QRectF(QPointF(100, 200), QPointF(700, 500)));
    // 100 + 118 = 218: the line is placed relative to the cell.
    EXPECT_EQ(first(Drawn::Line)->line, QLineF(100, 200, 218, 200));
}

TEST_F(RendererTest, PicturesNeedFourNumbersAndABitmap)
{
    QTemporaryDir dir;
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("LOGO.BMP"), "BMP"));
    ASSERT_TRUE(image.save(dir.filePath("logo.png"), "PNG"));
    RenderOptions options;
    options.baseDir = dir.path();
    // The first command lacks its fourth number and is skipped without a beep; the second one
    // draws.
    render("{GRAFIK:LOGO.BMP,10,10,40}{GRAFIK:LOGO.BMP,10,20,40,20}Text\r\n", options);
    EXPECT_EQ(beeps, 0);
    const Drawn* picture = first(Drawn::Image);
    ASSERT_NE(picture, nullptr);
    // Unlike in {BOX}, the last two numbers are a size: 40 x 20 mm become 472 x 236 units.
    EXPECT_EQ(picture->rect, QRectF(118, 236, 472, 236));
    EXPECT_EQ(texts()[0]->text, QStringLiteral("Text"));

    device.pages.clear();
    render("{GRAFIK:MISSING.BMP,10,10,40,20}{grafik:logo.png,1,1,1,1}\r\n", options);
    // One beep for the missing file and one for the PNG. The second also shows that a command in
    // lower case is recognised.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(first(Drawn::Image), nullptr);

    device.pages.clear();
    // {BILD} takes its file from picturePath, not from the name in the command, and the blanks at
    // the end of the path are ignored.
    options.picturePath = dir.filePath("LOGO.BMP").toUtf8() + "  ";
    render("{BILD:foto,0,0,10,10}\r\n", options);
    EXPECT_NE(first(Drawn::Image), nullptr);
}

TEST_F(RendererTest, HugeNumbersAreHeldWithinTheDeviceRange)
{
    // The longest of these numbers do not fit into 64 bits, so they must be limited while being
    // read, not after an overflow.
    render("{LINIE:99999999999999999999,0,-99999999999999999999,1,0,99999999999}"
           "{SCHRIFT.HEIGHT:99999999999999}x{SCHRIFT.XYFAKT:99999999999}y{SCHRIFT.COLOR:-99999999999999}z\r\n");
    const Drawn* line = first(Drawn::Line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->line.x1(), 100000000);
    EXPECT_EQ(line->line.x2(), -100000000);
    EXPECT_LE(line->pen.width(), 24000);
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_LE(t[1]->font.pixelSize(), 20000);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(RendererTest, FailureIsReportedWithStageAndNumber)
{
    device.failBegin = true;
    // Cleared beforehand, so that the check below proves the failed run sets it.
    job.pageSent = false;
    render("Text\r\n");
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("Systemfehler beim Drucken: Nr.1;1"));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringLiteral("&Abbruch"));
    EXPECT_EQ(alerts.shown()[0].icon, IconStop);
    EXPECT_TRUE(job.pageSent);

    device.failBegin = false;
    // Now beginPage succeeds and endPage fails, which changes the first number of the message from
    // 1 to 7.
    device.endPageResult = false;
    alerts.clear();
    render("{SCHRIFT.BIG}{SCHRIFT.FETT}Text\r\n");
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("Systemfehler beim Drucken: Nr.7;3"));
}

TEST_F(RendererTest, WhereFailuresAbortTheFirstOneEndsTheJobAndIsReportedOnce)
{
    device.failBegin = true;
    job.failureAborts = true;
    EXPECT_TRUE(render("Text\r\n"));
    // The job state is kept from the first call, so this one returns true without a second alert.
    EXPECT_TRUE(render("Text\r\n")); // the next address of the same job
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("Systemfehler beim Drucken: Nr.1;1"));
    EXPECT_TRUE(job.failed);
    EXPECT_TRUE(job.printAbort);

    // Elsewhere a failure is reported and the job goes on.
    job = PrintJobState();
    alerts.clear();
    // failBegin is still set, but the new job state no longer has failureAborts: both calls fail,
    // each shows its alert, and neither returns true.
    EXPECT_FALSE(render("Text\r\n"));
    EXPECT_FALSE(render("Text\r\n"));
    EXPECT_EQ(alerts.shown().size(), 2);
    EXPECT_TRUE(job.failed);
    EXPECT_FALSE(job.printAbort);
}

TEST_F(RendererTest, AbortStopsWithoutPageEscape)
{
    struct AbortNow : PrintMonitor {
        bool abortRequested() override { return true; }
    } abortNow;
    monitor = &abortNow;
    QByteArray text;
    // 200 lines would need more than two pages, so a renderer that ignored the monitor would call
    // endPage.
    for (int i = 0; i < 200; ++i)
        text += "Zeile\r\n";
    EXPECT_TRUE(render(text));
    EXPECT_TRUE(job.printAbort);
    EXPECT_EQ(device.endPageCalls, 0);
    EXPECT_EQ(job.printedPages, 2);
    // The page was begun, but the abort took effect before the first line was drawn.
    EXPECT_TRUE(texts(0).empty());
}

} // namespace
