/*
 * Runs the labels batch command inside the test process and checks its results from outside:
 * pdftotext gives the word positions, pdfinfo the page count, and the PNG files the pixels. Each
 * test collects records with addAddress, puts them on disk with writeDatabase and only then calls
 * run, which leaves the command's texts in output and errors. The form, the layouts and the
 * database lie in one temporary directory, which run also names as the program directory. The
 * statuses expected are 0 for a finished job, 1 for a refused one and 2 for wrong usage.
 */
#include "TestSupport.h"

#include "cli/BatchMain.h"
#include "db/AddressDatabase.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/labels/LabelLayoutFile.h"
#include "print/preview/PreviewPages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

using namespace kardeno;

namespace {

// About 2.835. Dividing a PDF coordinate by it gives millimetres: 595.28 points are 210 mm.
constexpr double PointsPerMm = 72 / 25.4;

// A word of a PDF page as pdftotext -bbox finds it, in millimetres from the top left corner of the sheet.
struct Word {
    int page;
    QString text;
    QRectF box;
};

// Walks the page and word tags in the order of the output, so a word belongs to the last page tag
// before it. If pdftotext cannot be started the list is empty, and the callers fail on the words
// they miss.
std::vector<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern for both tags keeps pages and words in sequence. On a page tag the five captures
    // stay empty, so the loop tells the two apart by the start of the match.
    static const QRegularExpression pageOrWord(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
                       "([^<]*)</word>"));
    std::vector<Word> words;
    // Raised before the first word is stored, so stored pages count from 1.
    int page = 0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QRectF points(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        // Only the ampersand entity is turned back into its character; other entities stay as
        // pdftotext wrote them.
        words.push_back({page, m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                         QRectF(points.topLeft() / PointsPerMm, points.bottomRight() / PointsPerMm)});
    }
    return words;
}

// The cell of a 3 x 8 sheet of A4 without margins or gaps, in millimetres: row r spans 37 r to 37 (r + 1), the
// last one to 297.
QRectF cellOf(int index)
{
    // The index runs on over the sheets: 25 is position 1 of the second sheet, column 1, row 0, so
    // 70 to 140 mm across and 0 to 37 mm down. The sheet number is left to the caller.
    const int position = index % 24;
    const int column = position % 3;
    const int row = position / 3;
    return QRectF(QPointF(70.0 * column, 37.0 * row),
                  QPointF(70.0 * (column + 1), row == 7 ? 297.0 : 37.0 * (row + 1)));
}

class LabelsCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kardeno::test::ensureGuiApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/Ku_Auf.FOR"), dir.filePath("Ku_Auf.FOR")));
        // The first two lines are the labels across and down, the tenth is how many labels of the
        // first sheet are already used. Here that is a fresh sheet of 3 x 8.
        writeLayout("bogen.AUF", "3\r\n8\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n0\r\nN\r\n");
    }

    // Only collects the record in memory. A free record keeps its name and address and differs
    // just in the customer number field, so a test sees whether that mark alone makes the command
    // skip it.
    void addAddress(const QString& firma, const QString& name, const QString& strasse = QStringLiteral("Weg 1"),
                    const QString& ort = QStringLiteral("Bonn"), bool free = false)
    {
        AddressRecord r;
        // Read before the push, so the first record gets number 1.
        r.setField(AddressRecord::Kundennummer,
                   free ? AddressRecord::deletedMarkAnsi() : QByteArray::number(static_cast<int>(records.size()) + 1));
        r.setField(AddressRecord::Anrede, "Herrn");
        r.setField(AddressRecord::Firma, toAnsi(firma));
        r.setField(AddressRecord::Vorname, "Hans");
        r.setField(AddressRecord::Name, toAnsi(name));
        r.setField(AddressRecord::Strasse, toAnsi(strasse));
        r.setField(AddressRecord::Plz, "53111");
        r.setField(AddressRecord::Ort, toAnsi(ort));
        r.setSpecialLink(-1);
        r.setMultimediaLink(-1);
        records.push_back(r);
    }

    // Writes the records back to back in the order of the addAddress calls; records added later
    // are not in the file until this is called again.
    void writeDatabase()
    {
        QFile f(dir.filePath("Kunden.ADR"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const AddressRecord& r : records)
            f.write(r.bytes);
    }

    void writeLayout(const char* name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Puts the subcommand and the common paths before the test's own arguments. Each call replaces
    // output and errors, so check them before the next run.
    int run(QStringList arguments)
    {
        arguments = QStringList{QStringLiteral("labels"), QStringLiteral("--program-dir"), dir.path(),
                                QStringLiteral("--db"), dir.filePath("Kunden.ADR")} +
                    arguments;
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = runBatchCommand(arguments, out, err);
        output = QString::fromUtf8(out.data());
        errors = QString::fromUtf8(err.data());
        return status;
    }

    // Removed with its contents when the fixture object goes; googletest makes a new one for every
    // test, so no files carry over.
    QTemporaryDir dir;
    std::vector<AddressRecord> records;
    QString output;
    QString errors;
};

TEST_F(LabelsCommandTest, ThirtyAddressesFillTheirCellsSheetAfterSheet)
{
    for (int i = 1; i <= 30; ++i)
        addAddress(QStringLiteral("Firma%1").arg(i), QStringLiteral("Nachname%1").arg(i));
    writeDatabase();
    const QString pdf = dir.filePath("etiketten.pdf");
    ASSERT_EQ(run({"--layout", dir.filePath("bogen.AUF"), "--all", "--pdf", pdf}), 0) << errors.toStdString();
    EXPECT_EQ(output, QStringLiteral("2 Bogen mit 30 Aufklebern gedruckt.\n"));

    const std::vector<Word> words = pdfWords(pdf);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        for (const QString& expected :
             {QStringLiteral("Firma%1").arg(i + 1), QStringLiteral("Nachname%1").arg(i + 1)}) {
            // Compares whole words, since a search for a part would find Firma1 in Firma10 too.
            const auto found =
                std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == expected; });
            ASSERT_NE(found, words.end()) << expected.toStdString();
            // Index 23 is the last label of page 1, index 24 the first of page 2.
            EXPECT_EQ(found->page, i / 24 + 1);
            EXPECT_TRUE(cellOf(i).contains(found->box))
                << expected.toStdString() << " at " << found->box.left() << "," << found->box.top();
        }
    }
}

TEST_F(LabelsCommandTest, StandardFormShowsAFourLineAddressWithAFortyCharacterCompanyUnclipped)
{
    const QString company = QStringLiteral("Rheinische Wärmepumpen- und Kältetechnik");
    // Guards the test data: the umlauts must count as one character each for the company to have
    // the tested width.
    ASSERT_EQ(company.size(), 40);
    for (int i = 0; i < 3; ++i)
        addAddress(company, QStringLiteral("Schmidt-Müllenbach"), QStringLiteral("Industriestraße 117"),
                   QStringLiteral("Mönchengladbach"));
    writeDatabase();
    const QString pdf = dir.filePath("breit.pdf");
    ASSERT_EQ(run({"--layout", dir.filePath("bogen.AUF"), "--all", "--pdf", pdf}), 0) << errors.toStdString();

    const std::vector<Word> words = pdfWords(pdf);
    const QStringList lines{company, QStringLiteral("Herrn Hans Schmidt-Müllenbach"),
                            QStringLiteral("Industriestraße 117"), QStringLiteral("53111 Mönchengladbach")};
    // Three labels cover each column once, up to the right edge of the sheet.
    for (int label = 0; label < 3; ++label) {
        SCOPED_TRACE(label);
        const QRectF cell = cellOf(label);
        QStringList found;
        for (const Word& w : words) {
            // Chosen by its centre, a word that runs over the edge still counts for this cell and
            // then fails the check of its whole box.
            if (!cell.contains(w.box.center()))
                continue;
            found << w.text;
            EXPECT_TRUE(cell.contains(w.box)) << w.text.toStdString() << " ends at " << w.box.right();
        }
        const QString text = found.join(QLatin1Char(' '));
        for (const QString& line : lines)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    }
}

TEST_F(LabelsCommandTest, WithoutALayoutFileTheConfiguredLayoutIsUsed)
{
    addAddress(QString(), QStringLiteral("Erster"));
    addAddress(QString(), QStringLiteral("Frei"), QStringLiteral("Weg 1"), QStringLiteral("Bonn"), true);
    addAddress(QString(), QStringLiteral("Zweiter"));
    writeDatabase();
    const QString pdf = dir.filePath("einzeln.pdf");
    // Without a configuration file the sheet holds one label.
    ASSERT_EQ(run({"--range", "alle", "--at", "0", "--copies", "2", "--pdf", pdf}), 0) << errors.toStdString();
    // The free record is left out: two addresses with two copies each make four labels, one to a
    // sheet.
    EXPECT_EQ(output, QStringLiteral("4 Bogen mit 4 Aufklebern gedruckt.\n"));
}

// Returns -1 when pdfinfo prints no page count, which matches no expected number.
int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(LabelsCommandTest, PngSheetsAreThePreviewSheetsOfThePdf)
{
    for (int i = 1; i <= 30; ++i)
        addAddress(QStringLiteral("Firma%1").arg(i), QStringLiteral("Nachname%1").arg(i));
    writeDatabase();
    // With 20 labels used the first sheet takes 4, the second 24 and the third the last 2, hence
    // three sheets for 30 addresses.
    writeLayout("versetzt.AUF", "3\r\n8\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n20\r\nJ\r\n");
    const QString layout = dir.filePath("versetzt.AUF");
    const QString pdf = dir.filePath("etiketten.pdf");
    const QString pictures = dir.filePath("bogen");
    ASSERT_EQ(run({"--layout", layout, "--all", "--pdf", pdf, "--png", pictures, "--dpi", "72"}), 0)
        << errors.toStdString();
    EXPECT_EQ(output, QStringLiteral("3 Bogen mit 30 Aufklebern gedruckt.\n"
                                     "3 Seite(n) als PNG in %1 geschrieben.\n")
                          .arg(pictures));
    EXPECT_EQ(pdfPages(pdf), 3);
    const QStringList names = QDir(pictures).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // Must hold before the loop below indexes names by page. The padded numbers make the order by
    // name the order of the pages.
    ASSERT_EQ(names, (QStringList{"Seite-0001.png", "Seite-0002.png", "Seite-0003.png"}));

    // Builds the same job by hand from the same database, form and layout, so that the preview can
    // be compared with what the command wrote.
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;
    context.alerts = &alerts;
    context.clock = &clock;
    context.state.programDir = dir.path();
    context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
    context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
    AddressDatabase db(context, FileAccess::ReadOnly);
    LabelTexts texts = context.settings.labelSettings;
    ASSERT_FALSE(loadLabelLayoutFile(layout, texts));
    LabelJobRequest request;
    request.formPath = dir.filePath(QStringLiteral("Ku_Auf.FOR"));
    request.layout = LabelLayout::fromSettings(texts);
    std::vector<std::int32_t> all(30);
    // Record positions count from 0, so 0 to 29 select all thirty.
    std::iota(all.begin(), all.end(), 0);
    request.selection = PrintSelection::ofRecords(all);
    PrintDestination destination;
    destination.kind = PrintDestination::Kind::PdfFile;
    std::unique_ptr<PreviewPages> preview = labelPreview(db, request, destination);
    // Counting goes in steps; countedPages is the total only once countComplete is true.
    while (!preview->countComplete())
        preview->countPages(100);
    ASSERT_EQ(preview->countedPages(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const QImage written(QDir(pictures).filePath(names[page]));
        // The width is 595.28 dots and the picture has 596, so a part of a dot gets a whole one.
        EXPECT_EQ(written.size(), QSize(596, 842)); // A4 at 72 dpi
        // QImage calls pictures of different formats unequal even when their pixels match, so both
        // sides are converted first.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
                  preview->renderPage(page, 72).convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(LabelsCommandTest, RefusedLayoutsAndBadFilesEndWithTheirMessage)
{
    addAddress(QString(), QStringLiteral("Meier"));
    writeDatabase();
    writeLayout("voll.AUF", "3\r\n8\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n24\r\nN\r\n");
    writeLayout("riesig.AUF", "100\r\n100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n0\r\nN\r\n");
    writeLayout("kurz.AUF", "3\r\n8\r\n0\r\n");
    writeLayout("randlos.AUF", "3\r\n10\r\n1000000000\r\n0\r\n0\r\n1000000000\r\n0\r\n0\r\nN\r\n0\r\nN\r\n");
    // 4000000000 is more than a signed 32-bit integer holds, so this also checks that such a gap
    // is refused and does not wrap round to a small one.
    writeLayout("luecken.AUF", "3\r\n10\r\n0\r\n0\r\n0\r\n0\r\n4000000000\r\n4000000000\r\nJ\r\n0\r\nN\r\n");
    // The message is a fragment to be found in the error text, not the whole of it.
    struct Case {
        const char* layout;
        const char* message;
    };
    // In voll.AUF all 24 labels are used, kurz.AUF stops after three lines, and fehlt.AUF is never
    // written.
    const Case cases[] = {
        {"voll.AUF", "Aufkleber frei"},          {"riesig.AUF", "höchstens"},
        {"kurz.AUF", "keine Aufkleberdatei"},    {"randlos.AUF", "liegen nicht auf dem"},
        {"luecken.AUF", "liegen nicht auf dem"}, {"fehlt.AUF", "nicht lesen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const QString pdf = dir.filePath("nichts.pdf");
        EXPECT_EQ(run({"--layout", dir.filePath(QString::fromLatin1(c.layout)), "--all", "--pdf", pdf}), 1);
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.message))) << errors.toStdString();
        // A refused job must not leave even an empty file behind.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(LabelsCommandTest, WrongUsageIsNamed)
{
    addAddress(QString(), QStringLiteral("Meier"));
    writeDatabase();
    const QString pdf = dir.filePath("x.pdf");
    // In order: no selection, two selections, no output, two outputs, a range without --at, an
    // unknown range, zero copies, a record that is no number, --all with a search, an unknown
    // option, zero dpi, and --dpi without --png.
    const QStringList cases[] = {
        {"--pdf", pdf},
        {"--all", "--record", "0", "--pdf", pdf},
        {"--all"},
        {"--all", "--pdf", pdf, "--printer", "PDF"},
        {"--range", "nur", "--pdf", pdf},
        {"--range", "irgendwo", "--at", "0", "--pdf", pdf},
        {"--all", "--copies", "0", "--pdf", pdf},
        {"--record", "x", "--pdf", pdf},
        {"--all", "--search", "Ort=Bonn", "--pdf", pdf},
        {"--all", "--pdf", pdf, "--etwas"},
        {"--all", "--png", dir.filePath("bilder"), "--dpi", "0"},
        {"--all", "--pdf", pdf, "--dpi", "96"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(run(arguments), 2);
        EXPECT_TRUE(errors.contains(QStringLiteral("Aufruf: kardeno labels"))) << errors.toStdString();
    }
    // This call is well formed but the only address is in Bonn, so it ends with 1 and not with the
    // usage status 2.
    EXPECT_EQ(run({"--search", "Ort=Köln", "--pdf", pdf}), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("Keine passende Adresse"))) << errors.toStdString();
}

} // namespace
