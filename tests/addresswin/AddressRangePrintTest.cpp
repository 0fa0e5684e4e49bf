// The printout of the address window: the print range dialog's answer, the accept of the shown form, the job
// over the range, and what the window shows meanwhile. The window is the real controller in print mode; the
// dialogs answer from a script and the job writes a PDF file that is read back with pdftotext.

#include "AddressWindowFixture.h"

#include "addresswin/AddressPrintHooks.h"
#include "print/preview/PreviewPages.h"
#include "print/range/AddressRangePrint.h"

#include <QGuiApplication>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

constexpr int NameSlot = 5;
constexpr int OrtSlot = 9;

void ensureGuiApp()
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "rangetest";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The print range dialog and the job's surroundings, answered from a script.
struct ScriptedRangeDialogs : AddressRangeDialogs {
    std::optional<PrintRangeResult> answer;
    std::optional<PrintRangeResult> previewFirst; // "&Vorschau" with this choice before the answer
    QList<int> previewedPages;                    // pages of every preview shown; -1: nothing to show
    std::function<void()> afterPreview;           // looks at the window while the dialog is still open
    QList<QPair<int, int>> asked;                 // slot and starting copies of every dialog shown
    int nothing = 0;
    QStringList failures;

    std::optional<PrintRangeResult> askRange(int slot, int copies, const RangePreview& preview) override
    {
        asked.append({slot, copies});
        if (previewFirst) {
            const std::unique_ptr<PreviewPages> pages = preview(*previewFirst);
            while (pages && !pages->countComplete())
                pages->countPages(1000);
            previewedPages << (pages ? pages->countedPages() : -1);
        }
        if (afterPreview)
            afterPreview();
        return answer;
    }
    PrintProgressWindow* progressWindow() override { return nullptr; }
    PrinterCatalog* catalog() override { return nullptr; }
    void nothingPrinted() override { ++nothing; }
    void reportFailure(const QString& text) override { failures << text; }
};

struct RangeHooks : AddressPrintHooks {
    ScriptedRangeDialogs& dialogs;
    explicit RangeHooks(ScriptedRangeDialogs& d) : dialogs(d) {}
    void printAddressRange(AddressRangeWindow& window, int slot, const QString& form, bool labels) override
    {
        kardeno::printAddressRange(window, dialogs, slot, form, labels);
    }
    QString chooseFormFile() override { return {}; }
    void writeExportList(AddressDatabase&, std::int32_t) override {}
};

RawAddress in(const QByteArray& number, const QByteArray& name, const QByteArray& town)
{
    RawAddress r = person(number, name);
    r.text(258, town);
    return r;
}

class AddressRangePrint : public ::testing::Test, public AddressWindowFixture {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        writeFile(dir.filePath(QStringLiteral("karte.FOR")),
                  toAnsi(QStringLiteral("Karte für {KUNDEN.NAME} in {KUNDEN.ORT}\r\n")));
        // 0 Fulda, 1 Hamburg, 2 deleted, 3 Hamburg, 4 Fulda
        writeMain({in("1", "Adam", "Fulda").bytes, in("2", "Berta", "Hamburg").bytes, deletedRecord(),
                   in("4", "Carl", "Hamburg").bytes, in("5", "Dora", "Fulda").bytes});
    }

    AddressWindowController& openPrinting(std::int32_t slot = 3)
    {
        auto& window = open(AddressWindowMode::Print, slot, dir.filePath(QStringLiteral("karte.FOR")), &hooks);
        window.setDisplayListener([this, &window] { shownWhilePrinting << window.currentIndex(); });
        return window;
    }

    PrintRangeResult choice(PrintRange range, int copies = 1) const
    {
        PrintRangeResult result;
        result.range = range;
        result.copies = copies;
        PrintDestination pdf;
        pdf.kind = PrintDestination::Kind::PdfFile;
        pdf.pdfPath = pdfPath();
        pdf.resolution = 150;
        result.destination = pdf;
        return result;
    }
    void answer(PrintRange range, int copies = 1) { dialogs.answer = choice(range, copies); }
    QString pdfPath() const { return dir.filePath(QStringLiteral("druck.pdf")); }

    // The names printed, one per page, in order.
    QStringList printedNames() const
    {
        QStringList names;
        for (const QString& line : pdfText(pdfPath()).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QStringLiteral("Karte für ")))
                names << trimmed.mid(10).section(QLatin1Char(' '), 0, 0);
        }
        return names;
    }

    ScriptedRangeDialogs dialogs;
    RangeHooks hooks{dialogs};
    QList<std::int32_t> shownWhilePrinting;
};

TEST_F(AddressRangePrint, AllAddressesPrintTheRealOnesInRecordOrder)
{
    auto& window = openPrinting();
    window.controlPressed(ControlId::First);
    window.controlPressed(ControlId::Next);
    window.controlPressed(ControlId::Next);
    window.controlPressed(ControlId::Next); // on Carl
    answer(PrintRange::All);
    window.controlPressed(ControlId::MainAction);
    EXPECT_EQ(dialogs.asked, (QList<QPair<int, int>>{{3, 1}})); // the slot of the window, one copy to start with
    EXPECT_EQ(printedNames(), (QStringList{"Adam", "Berta", "Carl", "Dora"}));
    // Each address was shown while it printed, then the address shown before.
    EXPECT_EQ(shownWhilePrinting, (QList<std::int32_t>{0, 1, 3, 4, 3}));
    EXPECT_EQ(window.currentIndex(), 3);
    EXPECT_EQ(shown(NameSlot), "Carl");
    EXPECT_FALSE(window.closeRequested());
}

TEST_F(AddressRangePrint, OnlyThisAddressOncePerCopy)
{
    auto& window = openPrinting();
    window.controlPressed(ControlId::First);
    window.controlPressed(ControlId::Next); // on Berta
    answer(PrintRange::Only, 3);
    window.controlPressed(ControlId::MainAction);
    EXPECT_EQ(printedNames(), (QStringList{"Berta", "Berta", "Berta"}));
    EXPECT_EQ(shown(NameSlot), "Berta");
}

// The town typed into the blank record after the last one is the only search value: every address in that town
// is printed, from the first record on, whatever address the window shows. Search values are no address: nothing
// is asked and nothing is stored.
TEST_F(AddressRangePrint, SearchAllWithATownFromTheFirstRecord)
{
    auto& window = openPrinting();
    window.controlPressed(ControlId::Last);
    window.controlPressed(ControlId::Next); // the blank record, index 5
    ASSERT_EQ(window.currentIndex(), 5);
    replaceField(OrtSlot, QStringLiteral("hamburg"));
    answer(PrintRange::SearchAll);
    window.controlPressed(ControlId::MainAction);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(printedNames(), (QStringList{"Berta", "Carl"}));
    EXPECT_EQ(storedCount(), 5);
    EXPECT_EQ(window.currentIndex(), 5);
}

// "ab dieser Adressen alle durchsuchen" on a stored address whose number and name were emptied to search for the
// others in its town: the fields are search values from the shown address on, and the address stays in the file
// as it was.
TEST_F(AddressRangePrint, SearchFromTheShownAddressLeavesItAsStored)
{
    auto& window = openPrinting();
    window.controlPressed(ControlId::First);
    window.controlPressed(ControlId::Next); // Berta, Hamburg
    const QByteArray before = mainFile();
    replaceField(0, QString());
    replaceField(NameSlot, QString());
    answer(PrintRange::SearchFrom);
    window.controlPressed(ControlId::MainAction);
    EXPECT_FALSE(alerts.anyShown());
    EXPECT_EQ(printedNames(), (QStringList{"Berta", "Carl"}));
    EXPECT_EQ(mainFile(), before);
    EXPECT_EQ(window.currentIndex(), 1);
    EXPECT_EQ(shown(NameSlot), "Berta");
}

// Only the ranges that take the shown form as an address accept it: in print and in label-print mode, a new form
// that is almost empty brings message 28 for "NUR", "AB" and "ALLE" and nothing for the two searching ranges.
TEST_F(AddressRangePrint, OnlyTheRangesOfAnAddressAcceptTheShownForm)
{
    struct Case {
        AddressWindowMode mode;
        PrintRange range;
        bool accepts;
    };
    const Case cases[] = {
        {AddressWindowMode::Print, PrintRange::Only, true},
        {AddressWindowMode::Print, PrintRange::SearchAll, false},
        {AddressWindowMode::Print, PrintRange::SearchFrom, false},
        {AddressWindowMode::Print, PrintRange::From, true},
        {AddressWindowMode::Print, PrintRange::All, true},
        {AddressWindowMode::LabelPrint, PrintRange::Only, true},
        {AddressWindowMode::LabelPrint, PrintRange::SearchAll, false},
        {AddressWindowMode::LabelPrint, PrintRange::SearchFrom, false},
        {AddressWindowMode::LabelPrint, PrintRange::From, true},
        {AddressWindowMode::LabelPrint, PrintRange::All, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == AddressWindowMode::Print ? "Print " : "LabelPrint ") +
                     printRangeRule(c.range).batchName);
        alerts.clear();
        auto& window =
            open(c.mode, c.mode == AddressWindowMode::Print ? 3 : 2, dir.filePath(QStringLiteral("karte.FOR")), &hooks);
        window.controlPressed(ControlId::Last);
        window.controlPressed(ControlId::Next); // the blank record, index 5
        replaceField(OrtSlot, QStringLiteral("Hamburg"));
        answer(c.range);
        if (c.accepts)
            alerts.pushAnswer(AnswerNo); // message 28: store the almost empty address? No.
        window.controlPressed(ControlId::MainAction);
        if (c.accepts) {
            ASSERT_EQ(alerts.shown().size(), 1);
            EXPECT_TRUE(alerts.shown()[0].text.contains(messageText(Message::AlmostEmptyRecord).left(10)));
        } else {
            EXPECT_FALSE(alerts.anyShown());
        }
        EXPECT_EQ(storedCount(), 5);
    }
}

// "&Vorschau" takes the form's contents as search values without changing them: a new address keeps the number
// it shows, and "&Drucken" after the preview stores it under that number.
TEST_F(AddressRangePrint, APreviewLeavesTheFormAsItWas)
{
    auto& window = openPrinting();
    window.controlPressed(ControlId::Last);
    window.controlPressed(ControlId::Next); // the blank record, index 5
    replaceField(OrtSlot, QStringLiteral("Hamburg"));
    ASSERT_EQ(shown(0), "6");

    // The preview of "alle durchsuchen" searches without the number the new form shows and finds the two addresses
    // in Hamburg; then "&Drucken" for this address only.
    dialogs.previewFirst = choice(PrintRange::SearchAll);
    QByteArray numberAfterPreview;
    QByteArray townAfterPreview;
    dialogs.afterPreview = [&] {
        numberAfterPreview = shown(0);
        townAfterPreview = shown(OrtSlot);
    };
    answer(PrintRange::Only);
    alerts.pushAnswer(AnswerYes); // message 28: store the almost empty address? Yes.
    window.controlPressed(ControlId::MainAction);
    EXPECT_EQ(dialogs.previewedPages, (QList<int>{2}));
    EXPECT_EQ(numberAfterPreview, "6");
    EXPECT_EQ(townAfterPreview, "Hamburg");
    ASSERT_EQ(storedCount(), 6);
    EXPECT_EQ(fileField(mainFile(), 5, 0, 13), "6");
    EXPECT_EQ(fileField(mainFile(), 5, 258, 41), "Hamburg");
    EXPECT_EQ(shown(0), "6");
}

TEST_F(AddressRangePrint, CancelNoCopiesAndNoMatchPrintNothing)
{
    auto& window = openPrinting();
    dialogs.answer.reset(); // "&Abbruch" in the print range dialog
    window.controlPressed(ControlId::MainAction);
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_TRUE(shownWhilePrinting.isEmpty());
    EXPECT_FALSE(alerts.anyShown()); // the form was not accepted either

    answer(PrintRange::All, 0);
    window.controlPressed(ControlId::MainAction);
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_EQ(dialogs.nothing, 1);

    window.controlPressed(ControlId::Last);
    window.controlPressed(ControlId::Next);
    replaceField(OrtSlot, QStringLiteral("Berlin"));
    answer(PrintRange::SearchAll);
    alerts.pushAnswer(AnswerNo);
    window.controlPressed(ControlId::MainAction);
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_EQ(dialogs.nothing, 2);
    EXPECT_TRUE(dialogs.failures.isEmpty());
}

// The address window's own print entries print at once for the shown address, each with its form and printer.
TEST_F(AddressRangePrint, MenuEntriesPrintTheirFormsOnTheirPrinters)
{
    writeFile(dir.filePath(QStringLiteral("paket.FOR")), toAnsi(QStringLiteral("Paket für {KUNDEN.NAME}\r\n")));
    context.settings.settingTexts[15] = toAnsi(dir.filePath(QStringLiteral("paket.FOR")));
    auto& window = openPrinting();
    window.controlPressed(ControlId::First);
    answer(PrintRange::Only);
    window.menuChosen(MenuItem::ParcelLabel);
    EXPECT_EQ(dialogs.asked.last().first, 2);
    EXPECT_TRUE(pdfText(pdfPath()).contains(QStringLiteral("Paket für Adam")));
    window.menuChosen(MenuItem::LetterDl);
    EXPECT_EQ(dialogs.asked.last().first, 4);
}

} // namespace
} // namespace kardeno::test
