/*
 * Runs editor text through printing at three depths: drawing onto a recording device, a whole job
 * sent to a printer, and a job written to a PDF file. PrintFixture supplies the settings, alerts
 * and temporary folder that the print functions take through AppContext. FakeCatalog and
 * FakeDialogs stand in for the printers and the print dialog, count their calls and keep what was
 * passed. The PDF is read back with the external program pdftotext.
 */
#include "../print/RecordingDevice.h"
#include "../print/TestSupport.h"
#include "EditorTestSupport.h"

#include "db/AddressDatabase.h"
#include "editor/EditorPrintout.h"
#include "platform/Environment.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/PrinterSlots.h"
#include "settings/AppContext.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

class FakeCatalog : public PrinterCatalog {
public:
    QStringList printers{QStringLiteral("Buero")};
    QString lastTitle;
    QByteArray lastDocument;
    int jobs = 0;

    QStringList printerNames() override { return printers; }
    QString defaultPrinter() override { return printers.value(0); }
    int resolution(const QString&) override { return 300; }
    bool printFile(const QString&, const QString& pdfPath, const QString& title, const PrinterChoice&,
                   QString&) override
    {
        ++jobs;
        lastTitle = title;
        lastDocument = readBytes(pdfPath);
        return true;
    }
};

class FakeDialogs : public PrintDialogs {
public:
    // Without a value the dialog counts as cancelled; a test sets one to confirm it.
    std::optional<Result> answer;
    int shownFlags = 0;
    int shownCopies = 0;
    int runs = 0;

    std::optional<Result> run(const PrinterChoice&, int copies, int flags) override
    {
        ++runs;
        shownFlags = flags;
        shownCopies = copies;
        return answer;
    }
    QString askPdfFile() override { return {}; }
};

struct PrintFixture {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    AppContext context;

    PrintFixture()
    {
        ensureGuiApp();
        context.state.programDir = dir.path();
        context.state.tempDir = dir.path();
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        // context holds a bare pointer to alerts. Members are destroyed in reverse order, so
        // alerts, declared earlier, outlives context.
        context.alerts = &alerts;
    }
};

// The last argument "-" sends the text to standard output. If the program is missing or needs more
// than 30 seconds, the result is empty or cut short, so a test needs at least one check for text
// that must be there.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The byte \xdf has to come out as "ß", so the text is taken as a single-byte encoding and not as
// UTF-8.
const QByteArray FormText = "Kopf {KUNDEN.NAME}Ende\r\n"
                            "{LINIE:10,20,60,20}{BOX:10,30,60,50}{KREIS:100,100,10}\r\n"
                            "{SCHRIFT.BIG}Gro\xdf\r\n";

TEST(EditorPrintout, FieldCommandsVanishAndPageCommandsDraw)
{
    PrintFixture f;
    RecordingDevice device(300);
    PrintJobState job;
    EXPECT_FALSE(printEditorPages(device, job, nullptr, f.context, FormText, f.dir.path()));
    ASSERT_EQ(device.pages.size(), 1u);
    const RecordedPage& page = device.pages[0];
    // {KUNDEN.NAME} is dropped without a replacement but still splits its line into two pieces of
    // text. The second line holds nothing but page commands and adds no text.
    EXPECT_EQ(page.allText(), QStringLiteral("Kopf |Ende|Groß"));
    int lines = 0, rects = 0, ellipses = 0;
    for (const Drawn& d : page.items) {
        lines += d.kind == Drawn::Line;
        rects += d.kind == Drawn::Rect;
        ellipses += d.kind == Drawn::Ellipse;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(ellipses, 1);
    EXPECT_FALSE(f.alerts.anyShown());
}

TEST(EditorPrintout, TextStartsAtThePrinterMarginsOfTheSettings)
{
    PrintFixture f;
    // Entry 5 of settingFlags is the top margin in lines, entry 6 the left margin in characters.
    // The two origins are returned by value because the device and its pages are gone after the
    // call.
    const auto firstTwoLines = [&f](int topLines, int leftChars) {
        f.context.settings.settingFlags[5] = std::uint8_t(topLines);
        f.context.settings.settingFlags[6] = std::uint8_t(leftChars);
        RecordingDevice device(300);
        PrintJobState job;
        printEditorPages(device, job, nullptr, f.context, "A\r\nB", QString());
        const auto texts = device.pages.at(0).texts();
        return std::make_pair(texts.at(0)->origin, texts.at(1)->origin);
    };
    const auto [a0, b0] = firstTwoLines(0, 0);
    const auto [a3, b3] = firstTwoLines(3, 5);
    const double lineHeight = b0.y() - a0.y();
    ASSERT_GT(lineHeight, 0);
    // A top margin of 3 must move the text by 3 times the line distance measured in the run
    // without margins.
    EXPECT_DOUBLE_EQ(a3.y() - a0.y(), 3 * lineHeight);
    EXPECT_GT(a3.x(), a0.x());
}

TEST(EditorPrintout, PrintsOnceOnTheStandardPrinterAsZekKardenoText)
{
    PrintFixture f;
    FakeCatalog catalog;
    FakeDialogs dialogs;
    PrinterSlots printerSlots(f.context.settings, catalog, dialogs);

    FormJobTarget target;
    target.catalog = &catalog;

    // Cancelled: no job.
    EXPECT_FALSE(printOnStandardPrinter(f.context, FormText, QString(), printerSlots, target));
    // The dialog was shown although no job followed, so the call gave up because of the cancel and
    // not before asking.
    EXPECT_EQ(dialogs.shownFlags, PrintDialogs::PrintFlags);
    EXPECT_EQ(dialogs.shownCopies, 1);
    EXPECT_EQ(catalog.jobs, 0);

    PrintDialogs::Result chosen;
    chosen.choice.printerName = QStringLiteral("Buero");
    chosen.copies = 3;
    dialogs.answer = chosen;
    const std::optional<FormJobResult> result =
        printOnStandardPrinter(f.context, FormText, QString(), printerSlots, target);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, PrintJob::Outcome::Printed);
    EXPECT_EQ(result->pages, 1); // printed once, whatever the dialog's copy count
    EXPECT_EQ(catalog.jobs, 1);
    EXPECT_EQ(catalog.lastTitle, QStringLiteral("ZEK-Kardeno Text"));
    // The printer chosen in the dialog is kept in slot 1, while slot 2 stays empty.
    EXPECT_EQ(printerSlots.choice(1).printerName, QStringLiteral("Buero"));
    EXPECT_TRUE(printerSlots.choice(2).isEmpty());
}

TEST(EditorPrintout, PdfShowsTheFixedTextOnly)
{
    PrintFixture f;
    FormJobTarget target;
    target.destination.kind = PrintDestination::Kind::PdfFile;
    target.destination.pdfPath = f.dir.filePath("text.pdf");
    target.destination.resolution = 300;
    const FormJobResult result = printEditorJob(f.context, FormText, QString(), target);
    ASSERT_EQ(result.outcome, PrintJob::Outcome::Printed) << result.errorText.toStdString();
    const QString text = pdfText(target.destination.pdfPath);
    // Finding the fixed words also shows that pdftotext worked; without that, the checks for
    // absent command names would pass on empty output.
    EXPECT_TRUE(text.contains(QStringLiteral("Kopf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ende")));
    EXPECT_FALSE(text.contains(QStringLiteral("KUNDEN")));
    EXPECT_FALSE(text.contains(QStringLiteral("LINIE")));
}

} // namespace
