/*
 * Compares the on-screen preview of form letters, label sheets and editor text with the PDF that
 * the same job prints. A test builds a request and a destination, hands both to a preview and,
 * where it compares, to a real print run, then checks page counts or rasterized pages against each
 * other. A new preview knows no pages, so it has to be counted before its number of pages or its
 * pictures mean anything. Pictures are compared by their dark pixels, with a small tolerance,
 * because two different rasterizers draw them. The poppler tools pdfinfo and pdftoppm must be
 * installed for the PDF side.
 */
#include "TestSupport.h"

#include "../db/DbTestSupport.h"
#include "platform/Beep.h"
#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "print/job/TextPrintout.h"
#include "print/labels/LabelRun.h"
#include "print/preview/PreviewPages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace kardeno::test {
namespace {

// Preview and pdftoppm draw at the same resolution, so pixel positions can be compared directly:
// upright A4 is about 794 x 1123 pixels.
constexpr int PreviewDpi = 96;

// Takes the number from the "Pages:" line that pdfinfo prints. Without such a line, for example
// when the tool is not installed, the result is -1, which no preview's page count can equal.
int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A page of a PDF file as poppler's pdftoppm rasterizes it.
QImage popplerPage(const QString& pdf, int page, int dpi)
{
    // The directory goes away on return; by then the picture has been loaded into memory.
    QTemporaryDir dir;
    QProcess p;
    // Pages are numbered from 0 here but from 1 by pdftoppm, so page 2 is asked for as -f 3 -l 3.
    // With -singlefile the tool adds no page number to the name, and the file is simply seite.png.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
             QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1), QStringLiteral("-singlefile"),
             pdf, dir.filePath(QStringLiteral("seite"))});
    p.waitForFinished(60000);
    // If the tool wrote no file the picture is null and stays null through the conversion; callers
    // test for that before they compare.
    return QImage(dir.filePath(QStringLiteral("seite.png"))).convertToFormat(QImage::Format_Grayscale8);
}

// The dark pixels of a picture (text and lines).
std::vector<QPoint> inkOf(const QImage& picture)
{
    // One byte per pixel, so that a scan line can be indexed by x.
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<QPoint> ink;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            // The light blue label outlines of the preview have to stay lighter than this limit:
            // the label test compares ink with a PDF and would otherwise count them as unmatched.
            if (line[x] < 128)
                ink.emplace_back(x, y);
        }
    }
    return ink;
}

// The share of the ink of one picture that has no ink of the other within reach pixels.
double unmatchedInk(const QImage& from, const QImage& to, int reach)
{
    const QImage other = to.convertToFormat(QImage::Format_Grayscale8);
    const std::vector<QPoint> ink = inkOf(from);
    // Avoids dividing by zero. A blank picture thus counts as fully matched, so a caller has to
    // make sure by other means that there is ink at all.
    if (ink.empty())
        return 0;
    int unmatched = 0;
    for (const QPoint& p : ink) {
        bool found = false;
        // Searches a square around the pixel, 5 x 5 pixels for a reach of 2, and leaves both loops
        // at the first hit.
        for (int dy = -reach; dy <= reach && !found; ++dy) {
            const int y = p.y() + dy;
            if (y < 0 || y >= other.height())
                continue;
            const uchar* line = other.constScanLine(y);
            for (int dx = -reach; dx <= reach && !found; ++dx) {
                const int x = p.x() + dx;
                // The bounds are tested before the pixel is read, so ink at the edge of the page
                // never reads outside the line.
                found = x >= 0 && x < other.width() && line[x] < 128;
            }
        }
        unmatched += found ? 0 : 1;
    }
    // One direction only: ink that is missing from the first picture goes unnoticed. Callers that
    // want equal pages call this twice with the pictures swapped.
    return double(unmatched) / double(ink.size());
}

// Pixels of the light blue of the label outlines: clearly more blue than red.
int bluishPixels(const QImage& picture)
{
    // Four bytes per pixel, which is what allows the scan line to be read as QRgb below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Black, white and gray have equal red and blue and never count. With red 200 a pixel
        // needs a blue of at least 231.
        for (int x = 0; x < rgb.width(); ++x)
            count += qBlue(line[x]) > qRed(line[x]) + 30 ? 1 : 0;
    }
    return count;
}

// Counts in slices of 50 ms until the preview is complete. The limit on the slices lets a count
// that never ends fail in the test's expectations instead of hanging the run.
void countAll(PreviewPages& preview)
{
    for (int slices = 0; !preview.countComplete() && slices < 100000; ++slices)
        preview.countPages(50);
}

// A database of numbered customers with the standard forms beside it; the last one has a very long address.
class PreviewPagesTest : public ::testing::Test {
protected:
    DbFixture fx;

    void SetUp() override
    {
        // Drawing text into pictures needs Qt's GUI application, so it has to exist before any
        // preview is made.
        ensureGuiApp();
        // Work files go below the fixture's own directory, where the last test can list them.
        fx.context.state.tempDir = fx.dir.path();
        // A failed copy ends the set-up, and the test body is then not run.
        for (const QString& form : QDir(QStringLiteral(KARDENO_SOURCE_DIR "/forms")).entryList({"*.FOR"}))
            ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + form, fx.path(form)));
        // Records are addressed from 0, so the very long address is record 39; tests name that
        // number when they want it.
        writeCustomers(40);
        // 150 lines fill three pages for each address; the expected page counts and page numbers
        // below depend on it.
        fx.writeFile(fx.path("Lang.FOR"), longForm(150));
    }

    // Replaces the whole database file with count records written one after another. Record i
    // carries the customer number i + 1, so record 2 is "Kunde 3". Tests that want another size
    // call this before they open the database.
    void writeCustomers(int count)
    {
        QByteArray main;
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            AddressRecord r;
            r.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
            r.setField(AddressRecord::Anrede, "Herr");
            r.setField(AddressRecord::Name, last ? toAnsi(QStringLiteral("Großkundenbetreuungsgesellschaft "
                                                                         "Müller-Lüdenscheidt-Oberhausen"))
                                                 : "Kunde " + QByteArray::number(i + 1));
            r.setField(AddressRecord::Strasse, last ? "Hauptstraße 1234567890" : "Weg 1");
            r.setField(AddressRecord::Plz, "53111");
            r.setField(AddressRecord::Ort, "Bonn");
            r.setSpecialLink(-1);
            r.setMultimediaLink(-1);
            main += r.bytes;
        }
        fx.writeFile(fx.context.state.databasePath, main);
    }

    // A form whose text runs over several pages, with a box on its first page.
    static QByteArray longForm(int lines)
    {
        QByteArray text = "{BOX:20,20,170,30}\r\n";
        for (int i = 1; i <= lines; ++i)
            text += "Zeile " + QByteArray::number(i) + " für {KUNDEN.NAME}\r\n";
        return text;
    }

    // Previews and print runs share this destination so that both lay out for the same paper and
    // resolution. For a preview the file name is only part of the description; nothing is written
    // there.
    PrintDestination pdfDestination(const QString& name) const
    {
        PrintDestination destination;
        destination.kind = PrintDestination::Kind::PdfFile;
        destination.pdfPath = fx.path(name);
        destination.resolution = 600;
        return destination;
    }

    // The records are positions in the database file, counted from 0, and the form is looked for
    // in the fixture's directory.
    FormJobRequest letters(const QString& form, std::vector<std::int32_t> records, int copies = 1) const
    {
        FormJobRequest request;
        request.formPath = fx.path(form);
        request.selection = PrintSelection::ofRecords(std::move(records));
        request.copies = copies;
        return request;
    }

    // Sheets of 3 x 8 = 24 labels for records 0 to addresses - 1, with the first firstLabel places
    // of the first sheet already used. labels(5, 30) puts 24 - 5 = 19 labels on the first sheet
    // and the other 11 on a second.
    LabelJobRequest labels(int firstLabel, int addresses, int copies = 1) const
    {
        LabelJobRequest request;
        request.formPath = fx.path(QStringLiteral("Ku_Auf.FOR"));
        request.layout.across = 3;
        request.layout.down = 8;
        request.layout.usedLabels = firstLabel;
        request.layout.usedOnFirstSheetOnly = true;
        std::vector<std::int32_t> records;
        for (int i = 0; i < addresses; ++i)
            records.push_back(i);
        request.selection = PrintSelection::ofRecords(records);
        request.copies = copies;
        return request;
    }

    // Prints for real and returns the path of the PDF, so that the call can be passed straight to
    // pdfPages or popplerPage.
    QString printPdf(AddressDatabase& db, const FormJobRequest& request, const PrintDestination& destination)
    {
        FormJobTarget target;
        target.destination = destination;
        // EXPECT rather than ASSERT, since ASSERT works only in functions returning void. After a
        // failed print the test goes on and reports the comparison as well.
        EXPECT_EQ(printFormJob(db, request, target).outcome, PrintJob::Outcome::Printed);
        return destination.pdfPath;
    }

    // Same name as for letters, so the request's type picks the kind of job.
    QString printPdf(AddressDatabase& db, const LabelJobRequest& request, const PrintDestination& destination)
    {
        FormJobTarget target;
        target.destination = destination;
        EXPECT_EQ(printLabelJob(db, request, target).outcome, PrintJob::Outcome::Printed);
        return destination.pdfPath;
    }
};

// The expected number is written out too: preview and PDF could otherwise agree on the same wrong
// count.
TEST_F(PreviewPagesTest, CountsThePagesOfThePdfOfTheSameJob)
{
    using MakePreview = std::function<std::unique_ptr<PreviewPages>(AddressDatabase&, const PrintDestination&)>;
    using MakePdf = std::function<QString(AddressDatabase&, const PrintDestination&)>;
    struct Case {
        const char* name;
        MakePreview preview;
        MakePdf pdf;
        int pages;
    };
    // The request is captured by value, because the temporary it is made from is gone when the
    // loop below calls the functions.
    const auto form = [this](const char* name, const FormJobRequest& r, int pages) {
        return Case{name, [r](AddressDatabase& db, const PrintDestination& d) { return formPreview(db, r, d); },
                    [this, r](AddressDatabase& db, const PrintDestination& d) { return printPdf(db, r, d); }, pages};
    };
    const auto sheets = [this](const char* name, const LabelJobRequest& r, int pages) {
        return Case{name, [r](AddressDatabase& db, const PrintDestination& d) { return labelPreview(db, r, d); },
                    [this, r](AddressDatabase& db, const PrintDestination& d) { return printPdf(db, r, d); }, pages};
    };
    // One page for each letter gives 3; two addresses of three pages give 6; two addresses in
    // three copies give 6. Thirty labels from the sixth place on need two sheets, and each of the
    // two runs starts on a sheet of its own, which gives 4.
    const Case cases[] = {
        form("letters of three addresses", letters(QStringLiteral("Brief_A4.FOR"), {0, 1, 39}), 3),
        form("a form of three pages", letters(QStringLiteral("Lang.FOR"), {2, 39}), 6),
        form("three copies each", letters(QStringLiteral("Brief_A4.FOR"), {3, 4}, 3), 6),
        sheets("two runs of labels from the sixth label on", labels(5, 30, 2), 4),
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddressDatabase db(fx.context);
        // Each case has its own file, so a failed print cannot be hidden by the PDF of an earlier
        // case.
        const PrintDestination destination = pdfDestination(QStringLiteral("fall%1.pdf").arg(++run));
        std::unique_ptr<PreviewPages> preview = c.preview(db, destination);
        countAll(*preview);
        const int pdf = pdfPages(c.pdf(db, destination));
        EXPECT_EQ(preview->countedPages(), pdf);
        EXPECT_EQ(pdf, c.pages);
    }
}

TEST_F(PreviewPagesTest, APageDrawnAgainOrAfterAnotherIsTheSame)
{
    // Declared before the preview made from it, so that it is destroyed after it.
    AddressDatabase db(fx.context);
    std::unique_ptr<PreviewPages> preview =
        formPreview(db, letters(QStringLiteral("Lang.FOR"), {2, 39}), pdfDestination(QStringLiteral("x.pdf")));
    countAll(*preview);
    ASSERT_EQ(preview->countedPages(), 6);
    // Pages 0 to 2 belong to the first address and 3 to 5 to the second. Index 4 is therefore the
    // second page of the second letter, the counterpart of page 1.
    const QImage fourth = preview->renderPage(4, PreviewDpi);
    const QImage first = preview->renderPage(0, PreviewDpi);
    EXPECT_EQ(preview->renderPage(4, PreviewDpi), fourth);
    EXPECT_EQ(preview->renderPage(0, PreviewDpi), first);
    EXPECT_NE(first, fourth);
    EXPECT_NE(preview->renderPage(1, PreviewDpi), preview->renderPage(4, PreviewDpi)); // same lines, other name
    // Valid pages are 0 to 5; an index on either side of them gives a null picture.
    EXPECT_TRUE(preview->renderPage(6, PreviewDpi).isNull());
    EXPECT_TRUE(preview->renderPage(-1, PreviewDpi).isNull());
}

// The preview is drawn by Qt's rasterizer from the printer's coordinates, the PDF by poppler from the PDF's: glyph
// edges and antialiasing differ by a pixel, and a line of hairline width may come out a pixel wider. Every dark
// pixel of either picture must therefore find a dark pixel of the other within 2 pixels (0.5 mm at 96 dpi); a
// text line out of place, a wrong scale or a shifted printable area leaves most of the ink unmatched.
TEST_F(PreviewPagesTest, APageLooksLikeTheSamePageOfThePdf)
{
    struct Case {
        const char* name;
        bool landscape;
        QMarginsF margins;
        int page;
    };
    // Upright, such a letter takes one page. Page index 2 of only two letters exists in the second
    // case because turned paper is too short to hold each letter on a single page.
    const Case cases[] = {
        {"a letter on a PDF file, no margins", false, {}, 0},
        {"a printer's margins, turned paper: the second letter", true, {6, 9, 4, 7}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddressDatabase db(fx.context);
        PrintDestination destination = pdfDestination(QStringLiteral("vergleich.pdf"));
        destination.setup.landscape = c.landscape;
        destination.printableMargins = c.margins;
        const FormJobRequest request = letters(QStringLiteral("Brief_A4.FOR"), {0, 39});
        std::unique_ptr<PreviewPages> preview = formPreview(db, request, destination);
        countAll(*preview);
        const QImage ours = preview->renderPage(c.page, PreviewDpi);
        const QImage theirs = popplerPage(printPdf(db, request, destination), c.page, PreviewDpi);
        // Has to stop the test: a null picture has no ink and would count as matched in one of the
        // two directions below.
        ASSERT_FALSE(theirs.isNull());
        EXPECT_EQ(ours.size(), theirs.size());
        // Rules out a blank preview, for which the share of unmatched ink would be 0.
        EXPECT_GT(inkOf(ours).size(), 1000u);
        // The first direction finds ink that only the preview has, the second ink that only the
        // PDF has.
        EXPECT_LT(unmatchedInk(ours, theirs, 2), 0.01);
        EXPECT_LT(unmatchedInk(theirs, ours, 2), 0.01);
    }
}

TEST_F(PreviewPagesTest, LabelOutlinesShowOnThePreviewOnly)
{
    AddressDatabase db(fx.context);
    const LabelJobRequest request = labels(5, 30);
    const PrintDestination destination = pdfDestination(QStringLiteral("etiketten.pdf"));
    std::unique_ptr<PreviewPages> preview = labelPreview(db, request, destination);
    countAll(*preview);
    // Five used places and 30 labels fill 35 places, more than the 24 of one sheet and fewer than
    // the 48 of two.
    ASSERT_EQ(preview->countedPages(), 2);
    const QString pdf = printPdf(db, request, destination);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const QImage ours = preview->renderPage(page, PreviewDpi);
        // Three columns and eight rows of outlines: at least the height of the sheet three times over.
        EXPECT_GT(bluishPixels(ours), 3 * ours.height());
        const QImage theirs = popplerPage(pdf, page, PreviewDpi);
        ASSERT_FALSE(theirs.isNull());
        EXPECT_EQ(bluishPixels(theirs.convertToFormat(QImage::Format_RGB32)), 0);
        // The outlines are too light to count as ink, so this compares the address text alone.
        EXPECT_LT(unmatchedInk(ours, theirs, 2), 0.01);
    }
}

TEST_F(PreviewPagesTest, CountingGoesOnInSlicesWhileTheFirstPageIsShown)
{
    // Enough letters that the first step below cannot finish the count. The file is rewritten
    // before the database is opened.
    writeCustomers(300);
    AddressDatabase db(fx.context);
    FormJobRequest request;
    request.formPath = fx.path(QStringLiteral("Brief_A4.FOR"));
    request.selection = PrintSelection::ofRange(PrintRange::All, 0, {});
    std::unique_ptr<PreviewPages> preview = formPreview(db, request, pdfDestination(QStringLiteral("x.pdf")));
    EXPECT_EQ(preview->countedPages(), 0);
    // Even a time budget of 0 makes progress: at least one page is found, so repeated calls are
    // sure to reach the end.
    preview->countPages(0);
    EXPECT_FALSE(preview->countComplete());
    ASSERT_GE(preview->countedPages(), 1);
    // Drawn in the middle of the count; the same page has to come out identical once all 300 are
    // counted, so drawing and counting must not disturb each other.
    const QImage first = preview->renderPage(0, PreviewDpi);
    countAll(*preview);
    EXPECT_EQ(preview->countedPages(), 300);
    EXPECT_EQ(preview->renderPage(0, PreviewDpi), first);
    EXPECT_EQ(preview->paperSizeMm().toSize(), QSize(210, 297));
}

// An alert box shown while the pages are counted runs the window's events: a count asked for from there returns at
// once instead of walking the printout inside its own step.
TEST_F(PreviewPagesTest, ACountAskedForFromAnAlertWhileCountingReturnsAtOnce)
{
    struct CountingAgain : AlertPresenter {
        // Set only after the preview exists, since the presenter must be in the context before the
        // preview is made.
        PreviewPages* preview = nullptr;
        int alerts = 0;
        int nestedCountsThatWalked = 0;
        int alertBox(int, const QString&, int defaultButton, const QString&) override
        {
            ++alerts;
            // The nested call has a budget of a whole second. If it walked the printout, the
            // number of counted pages would rise between the two readings.
            const int before = preview->countedPages();
            preview->countPages(1000);
            nestedCountsThatWalked += preview->countedPages() == before ? 0 : 1;
            return defaultButton;
        }
    } alerts;
    fx.context.alerts = &alerts;
    fx.writeFile(fx.path("Offen.FOR"), "Hallo {KUNDEN.NAME\r\n");
    AddressDatabase db(fx.context);
    std::unique_ptr<PreviewPages> preview =
        formPreview(db, letters(QStringLiteral("Offen.FOR"), {0, 1, 2}), pdfDestination(QStringLiteral("x.pdf")));
    // alertBox uses this pointer without a check, so it has to be set before the counting that
    // raises the alert.
    alerts.preview = preview.get();
    countAll(*preview);
    // The fixture outlives the local presenter, so its context gets its own presenter back.
    fx.context.alerts = &fx.alerts;
    EXPECT_EQ(alerts.alerts, 1); // the unclosed brace, shown once for the three addresses
    EXPECT_EQ(alerts.nestedCountsThatWalked, 0);
    EXPECT_EQ(preview->countedPages(), 3);
}

// The editor's preview shows the text as "&Drucken..." prints it: its field commands print nothing, whatever
// address is current, and the page looks like the page of the printed PDF.
TEST_F(PreviewPagesTest, EditorTextIsShownAsItPrints)
{
    // Makes the customer with the long name current: if the editor's preview filled in fields, it
    // would show.
    fx.context.state.currentRecord = 39;
    QByteArray text = "{LINIE:20,20,170,20,0,12}\r\n";
    for (int line = 1; line <= 20; ++line)
        text += "Zeile " + QByteArray::number(line) + " an {KUNDEN.NAME} in {KUNDEN.ORT}\r\n";
    // If a field command prints nothing, cutting the name fields out of the text must not change
    // the picture.
    QByteArray withoutFields = text;
    withoutFields.replace("{KUNDEN.NAME}", "");
    const PrintDestination destination = pdfDestination(QStringLiteral("text.pdf"));
    std::unique_ptr<PreviewPages> edited = editorPreview(fx.context, text, fx.dir.path(), destination);
    std::unique_ptr<PreviewPages> plain = editorPreview(fx.context, withoutFields, fx.dir.path(), destination);
    // The same text as a form for record 39 is the counter-check: there the fields are filled in,
    // and the page has to look different.
    fx.writeFile(fx.path("Gleich.FOR"), text);
    AddressDatabase db(fx.context);
    std::unique_ptr<PreviewPages> filledIn = formPreview(db, letters(QStringLiteral("Gleich.FOR"), {39}), destination);
    // Plain pointers, because an initializer list would have to copy the unique_ptrs.
    for (PreviewPages* preview : {edited.get(), plain.get(), filledIn.get()})
        countAll(*preview);
    ASSERT_EQ(edited->countedPages(), 1);
    const QImage shown = edited->renderPage(0, PreviewDpi);
    EXPECT_EQ(shown, plain->renderPage(0, PreviewDpi));
    EXPECT_NE(shown, filledIn->renderPage(0, PreviewDpi));

    PrintJob job(destination, DocumentName::EditorText, nullptr, nullptr, fx.dir.path());
    ASSERT_TRUE(job.start());
    printTextPages(job.device(), job.state(), job.monitor(), fx.context, text, fx.dir.path(), PrintReports());
    // The PDF is read only after the job has ended and reported success.
    ASSERT_EQ(job.end(), PrintJob::Outcome::Printed);
    const QImage printed = popplerPage(destination.pdfPath, 0, PreviewDpi);
    ASSERT_FALSE(printed.isNull());
    EXPECT_LT(unmatchedInk(shown, printed, 2), 0.01);
    EXPECT_LT(unmatchedInk(printed, shown, 2), 0.01);
}

TEST_F(PreviewPagesTest, APreviewLeavesNoFileBehindAndBeepsOnceForAMissingForm)
{
    int beeps = 0;
    // The handler outlives this scope and refers to the local counter, so it is taken out again at
    // the end of the test.
    setBeepHandler([&beeps] { ++beeps; });
    const QString temp = privateTempDir(fx.context.state);
    workFilesDir(fx.context.state); // the program's own work directory is there as long as it runs
    // Taken after both directories have been asked for, so that they are in the list and do not
    // look like leftovers.
    const QStringList before = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        // The inner block ends the previews and the database before the directory is listed again;
        // files they hold while alive are not meant to count.
        AddressDatabase db(fx.context);
        std::unique_ptr<PreviewPages> missing =
            formPreview(db, letters(QStringLiteral("Fehlt.FOR"), {0, 1, 2}), pdfDestination(QStringLiteral("x.pdf")));
        countAll(*missing);
        // Without its form the job has no pages, yet the count ends, and three addresses give one
        // beep, not three.
        EXPECT_EQ(missing->countedPages(), 0);
        EXPECT_EQ(beeps, 1);

        std::unique_ptr<PreviewPages> preview =
            formPreview(db, letters(QStringLiteral("Lang.FOR"), {0, 1}), pdfDestination(QStringLiteral("x.pdf")));
        countAll(*preview);
        // Every page is drawn as well, so that files left by drawing would show up in the list,
        // not just those left by counting.
        for (int page = 0; page < preview->countedPages(); ++page)
            preview->renderPage(page, PreviewDpi);
    }
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFile::exists(fx.path("x.pdf")));
    setBeepHandler({});
}

} // namespace
} // namespace kardeno::test
