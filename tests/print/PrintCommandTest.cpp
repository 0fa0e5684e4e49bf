/*
 * Runs the "print" batch command inside the test process and judges it by its exit status, its
 * messages and the PDF or PNG files it leaves. The fixture gives each test a fresh directory with
 * the standard forms and a database of four slots; run() puts these two in front of the arguments
 * and keeps both output streams for the checks. PDF pages are then read back through pdfinfo and
 * pdftotext. The expected page counts rest on slots 0, 1 and 3 holding addresses and slot 2 being
 * deleted. Tests that print on a real CUPS queue are skipped when the queue is absent and take
 * turns through a lock file.
 */
#include "../FileSizeLimit.h"
#include "../ScopedEnvironment.h"
#include "TestSupport.h"

#include "cli/BatchMain.h"
#include "db/AddressDatabase.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/PrinterCatalog.h"
#include "print/preview/PreviewPages.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kardeno;

namespace {

// Gives back what the program wrote to its standard output, and only that. A program that is not
// installed or does not start gives an empty string, so the check on the text fails in the calling
// test.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the number from the line "Pages:" that pdfinfo prints. Without such a line, as for an
// absent or unreadable file, the result is -1, which no real page count equals.
int pdfPages(const QString& path)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(runTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The files a --png run left in a directory, in name order.
QStringList pngFiles(const QString& dir)
{
    // The page numbers in the file names are padded to four digits, so name order is also page
    // order. A directory that does not exist gives an empty list.
    return QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// A database written byte by byte in the record layout, with the standard forms beside it.
class PrintCommandTest : public ::testing::Test {
protected:
    // Once for the whole suite, because run() calls the command within this process instead of
    // starting a program.
    static void SetUpTestSuite() { kardeno::test::ensureGuiApp(); }

    // Leaves slot 0 with Meier, 1 with Schulze-Wöllner, 2 deleted and 3 with Kühn. A fatal failure
    // in here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The forms are copied because run() names this directory as the program directory: tests
        // name a form without its path and can put forms of their own beside the standard ones
        // without touching the source tree.
        for (const QString& form : QDir(QStringLiteral(KARDENO_SOURCE_DIR "/forms")).entryList({"*.FOR"}))
            ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/") + form, dir.filePath(form)));
        // Two of the three addresses are in Hamburg and one in Bonn, so a search for the town has
        // both hits and a miss to show.
        addAddress("Herr", "Hans", "Meier", "Lindenstraße 12", "53111", "Bonn");
        addAddress("Frau", "Erika", "Schulze-Wöllner", "Am Marktplatz 3a", "20095", "Hamburg");
        addAddress("", "", "**gelöscht**", "", "", "");
        addAddress("Firma", "", "Kühn", "Hauptstr. 101", "20097", "Hamburg");
        writeDatabase();
    }

    // Appends one slot in memory; the file changes only with writeDatabase(). The customer number
    // is the slot number plus one, so Kühn in slot 3 has number 4, which the list tests look for.
    void addAddress(const char* anrede, const char* vorname, const char* name, const char* strasse, const char* plz,
                    const char* ort)
    {
        AddressRecord r;
        // The literals of this source are UTF-8, while the record fields take ANSI bytes.
        auto set = [&](AddressRecord::Field f, const char* text) { r.setField(f, toAnsi(QString::fromUtf8(text))); };
        set(AddressRecord::Kundennummer, QByteArray::number(static_cast<int>(records.size()) + 1).constData());
        // The marker passed as the name makes a deleted slot: it replaces the customer number set
        // just above, and the address fields are not filled. Wrapping the name in a QByteArray
        // makes this a comparison of text; two char pointers would be compared by address.
        if (QByteArray(name) == "**gelöscht**") {
            set(AddressRecord::Kundennummer, name);
        } else {
            set(AddressRecord::Anrede, anrede);
            set(AddressRecord::Vorname, vorname);
            set(AddressRecord::Name, name);
            set(AddressRecord::Strasse, strasse);
            set(AddressRecord::Plz, plz);
            set(AddressRecord::Ort, ort);
        }
        r.setSpecialLink(-1);
        r.setMultimediaLink(-1);
        records.push_back(r);
    }

    // Writes the records one after the other without a header, so the index in the vector is the
    // record number that --record and --at take. The file is closed when the function ends, before
    // a command reads it.
    void writeDatabase()
    {
        QFile f(dir.filePath("Kunden.ADR"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const AddressRecord& r : records)
            f.write(r.bytes);
    }

    // Returns the exit status: the tests expect 0 for success, 1 for a job that failed and 2 for
    // wrong usage. Each call replaces output and errors, so a test has to check them before it
    // runs the next command.
    int run(QStringList arguments)
    {
        arguments = QStringList{QStringLiteral("print"), QStringLiteral("--program-dir"), dir.path(),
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

    // The option -layout keeps what stands side by side on the page in one line of text, which the
    // row patterns of the list tests need; the final "-" sends the text to standard output, where
    // runTool() picks it up.
    QString text(const QString& pdf) { return runTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}); }

    // Removed with all its files when the fixture is destroyed, so no test sees the files of
    // another.
    QTemporaryDir dir;
    // In slot order, with the deleted slot included.
    std::vector<AddressRecord> records;
    QString output;
    QString errors;
};

TEST_F(PrintCommandTest, LetterForOneAddressShowsNameStreetAndTown)
{
    const QString pdf = dir.filePath("brief.pdf");
    // Record numbers count from 0, so this is the second address. Its name has an umlaut, which
    // must survive the way from the ANSI record into the text of the PDF.
    ASSERT_EQ(run({"--form", "Brief_A4.FOR", "--record", "1", "--pdf", pdf}), 0) << errors.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString page = text(pdf);
    EXPECT_TRUE(page.contains(QStringLiteral("Erika Schulze-Wöllner"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Am Marktplatz 3a")));
    EXPECT_TRUE(page.contains(QStringLiteral("20095 Hamburg")));
    EXPECT_TRUE(page.contains(QStringLiteral("Sehr geehrte Damen und Herren,")));
    EXPECT_TRUE(page.contains(QStringLiteral("Seite 1")));
    EXPECT_FALSE(page.contains(QLatin1Char('{'))); // every command was replaced or executed
}

// A picture the printout cannot draw is named once on the error output, in German, and the printout goes on.
TEST_F(PrintCommandTest, MissingPictureIsNamedAndThePrintoutGoesOn)
{
    // A file that exists under a bitmap's name but holds plain text, for the case where the
    // picture is found and still cannot be read.
    QFile notABitmap(dir.filePath("kaputt.bmp"));
    ASSERT_TRUE(notABitmap.open(QIODevice::WriteOnly));
    notABitmap.write("kein Bild");
    notABitmap.close();
    struct Case {
        const char* name;
        QString picture;    // as the form names it
        QString named;      // as the warning names it
        QStringList output; // after --all and the form
    };
    const QString pdf = dir.filePath("bild.pdf");
    const QString pictures = dir.filePath("bilder");
    // A picture that is not found is named just as the form names it. One that is found beside the
    // form but cannot be read is named with its full path.
    const std::vector<Case> cases = {
        {"missing file, PDF", QStringLiteral("fehlt.bmp"), QStringLiteral("fehlt.bmp"), {"--pdf", pdf}},
        {"missing folder and file, pictures",
         dir.filePath("weg/logo.bmp"),
         dir.filePath("weg/logo.bmp"),
         {"--png", pictures}},
        {"not a bitmap beside the form", QStringLiteral("kaputt.bmp"), dir.filePath("kaputt.bmp"), {"--pdf", pdf}},
    };
    for (const Case& c : cases) {
        QFile form(dir.filePath("bild.FOR"));
        ASSERT_TRUE(form.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The form has a picture command and one field, so each printed address meets the same bad
        // picture again.
        form.write("{GRAFIK:" + c.picture.toUtf8() + ",10,10,20,20}\r\n{KUNDEN.NAME}\r\n");
        form.close();
        ASSERT_EQ(run(QStringList{"--form", "bild.FOR", "--all"} + c.output), 0) << c.name << errors.toStdString();
        // The last line ends with a line break, which would otherwise count as one more, empty
        // entry.
        const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The picture fails for three addresses, yet a single warning is expected.
        ASSERT_EQ(lines.size(), 1) << c.name << errors.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Warnung: Das Bild \"%1\"").arg(c.named)))
            << c.name << errors.toStdString();
        if (c.output.first() == QLatin1String("--pdf")) {
            EXPECT_EQ(pdfPages(pdf), 3) << c.name;
        } else {
            EXPECT_EQ(pngFiles(pictures).size(), 3) << c.name;
        }
    }
}

// Record 0 has no field too long for a form, so a second page would mean that the layout of the
// form itself runs over. A brace or bracket in the text would be form markup that was printed
// instead of carried out.
TEST_F(PrintCommandTest, EveryStandardFormFitsOnePageWithNothingLeftOver)
{
    for (const char* form :
         {"Brief_A4.FOR", "Brief_A5.FOR", "Brief_Dl.FOR", "Ku_Auf.FOR", "PaketAuf.FOR", "PaketKar.FOR"}) {
        // A file name for each form, so that a page count cannot come from the form before.
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(form)));
        ASSERT_EQ(run({"--form", form, "--record", "0", "--pdf", pdf}), 0) << form << errors.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1) << form;
        const QString page = text(pdf);
        EXPECT_TRUE(page.contains(QStringLiteral("Meier"))) << form;
        EXPECT_TRUE(page.contains(QStringLiteral("53111 Bonn"))) << form;
        EXPECT_FALSE(page.contains(QLatin1Char('{')) || page.contains(QLatin1Char('['))) << form;
    }
}

TEST_F(PrintCommandTest, AllSearchAndCopiesChooseTheAddresses)
{
    const QString all = dir.filePath("alle.pdf");
    ASSERT_EQ(run({"--form", "PaketAuf.FOR", "--all", "--pdf", all}), 0) << errors.toStdString();
    EXPECT_EQ(pdfPages(all), 3); // the deleted slot prints nothing
    const QString allText = text(all);
    // The addresses come in slot order, which the positions of the names in the text show.
    EXPECT_LT(allText.indexOf(QStringLiteral("Meier")), allText.indexOf(QStringLiteral("Schulze-Wöllner")));
    EXPECT_LT(allText.indexOf(QStringLiteral("Schulze-Wöllner")), allText.indexOf(QStringLiteral("Kühn")));

    const QString found = dir.filePath("hamburg.pdf");
    // The value is written in lower case while the records say "Hamburg", so the search must
    // ignore case. Two hits in two copies give the 4 pages expected below.
    ASSERT_EQ(run({"--form", "Brief_Dl.FOR", "--search", "Ort=hamburg", "--copies", "2", "--pdf", found}), 0)
        << errors.toStdString();
    EXPECT_EQ(pdfPages(found), 4);
    EXPECT_FALSE(text(found).contains(QStringLiteral("Bonn")));
    EXPECT_TRUE(output.contains(QStringLiteral("4 Seite(n) gedruckt.")));
}

// The list file holds one record number per line, and a record may appear in it more than once.
TEST_F(PrintCommandTest, ListFileGivesTheAddressList)
{
    QFile list(dir.filePath("auswahl.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // This first line is not an entry: 51 lines are written in all, and the last row of the
    // printed list has number 50.
    list.write("0\r\n");
    // The entries alternate between records 0 and 3. The last one, i = 49, is odd and therefore
    // record 3, which is Kühn with customer number 4.
    for (int i = 0; i < 50; ++i)
        list.write(QByteArray::number(i % 2 == 0 ? 0 : 3) + "\r\n");
    list.close();
    const QString pdf = dir.filePath("liste.pdf");
    ASSERT_EQ(run({"--form", "Ku_Lis.FOR", "--list", list.fileName(), "--pdf", pdf}), 0) << errors.toStdString();
    // Fifty rows are more than one page of the list holds.
    EXPECT_EQ(pdfPages(pdf), 2);
    const QString pages = text(pdf);
    EXPECT_TRUE(pages.contains(QStringLiteral("Seite 2")));
    // Matches the last row: running number 50, customer number 4, then the name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\s*50\\s+4\\s+Kühn")).match(pages).hasMatch())
        << pages.toStdString();
    // pdfinfo also prints the title of the document, which is checked here.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("ZEK-BELVINA -- Liste")));
}

// The print ranges of the address window: from the record given with --at, searching with the --search values.
TEST_F(PrintCommandTest, RangesCountFromTheStartRecord)
{
    struct Case {
        QStringList arguments;
        QStringList names; // printed, in this order
    };
    // The ranges "alle" and "suche" ignore the start record: both give hits before slot 3 although
    // --at is 3. "von" searches from the start record onward, so from slot 2 only Kühn is left of
    // the two Hamburg addresses. In the "VON" case the beginning of the postcode, 2009, fits both
    // Hamburg records and the name narrows them to one, so several conditions must hold together;
    // the range name may be in capitals.
    const Case cases[] = {
        {{"--range", "nur", "--at", "1"}, {"Schulze-Wöllner"}},
        {{"--range", "nur", "--at", "0", "--search", "Ort=Hamburg"}, {"Meier"}}, // no search in this range
        {{"--range", "ab", "--at", "1"}, {"Schulze-Wöllner", "Kühn"}},           // the deleted slot prints nothing
        {{"--range", "alle", "--at", "3"}, {"Meier", "Schulze-Wöllner", "Kühn"}},
        {{"--range", "suche", "--at", "3", "--search", "Ort=hamburg"}, {"Schulze-Wöllner", "Kühn"}},
        {{"--range", "von", "--at", "1", "--search", "Ort=hamburg"}, {"Schulze-Wöllner", "Kühn"}},
        {{"--range", "von", "--at", "2", "--search", "Ort=hamburg"}, {"Kühn"}},
        {{"--range", "VON", "--at", "0", "--search", "Plz=2009", "--search", "Name=Kühn"}, {"Kühn"}},
        {{"--record", "3"}, {"Kühn"}},
    };
    // In slot order. Each case checks all three, so a name too many is noticed as well as one that
    // is absent.
    const QStringList everyone{QStringLiteral("Meier"), QStringLiteral("Schulze-Wöllner"), QStringLiteral("Kühn")};
    for (const Case& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("bereich.pdf"));
        const std::string name = c.arguments.join(' ').toStdString();
        ASSERT_EQ(run(QStringList{"--form", "PaketAuf.FOR", "--pdf", pdf} + c.arguments), 0)
            << name << " " << errors.toStdString();
        // This form prints one page for each address, so the pages can be counted against the
        // names.
        EXPECT_EQ(pdfPages(pdf), c.names.size()) << name;
        const QString printed = text(pdf);
        // Starts below any valid position, so the first name found passes; each later name must
        // stand further on in the text than the one before.
        qsizetype last = -1;
        for (const QString& person : everyone) {
            const qsizetype at = printed.indexOf(person);
            EXPECT_EQ(at >= 0, c.names.contains(person)) << name << " " << person.toStdString();
            if (at >= 0) {
                EXPECT_GT(at, last) << name << " " << person.toStdString();
                last = at;
            }
        }
    }
}

// A list form prints its pages once over the chosen addresses, from a list file of its own: a print list left
// in the temporary directory by another command is neither printed nor touched.
TEST_F(PrintCommandTest, ListFormPrintsOnceOverItsOwnSelection)
{
    // Points TEMP at the test's own directory, so the list planted below does not touch the real
    // temporary directory.
    const test::ScopedEnvironment temp("TEMP", QFile::encodeName(dir.path()));
    // The name carries the user id, so the test has to build it from the running user.
    const QString privateDir = dir.filePath(QStringLiteral("kardeno-%1").arg(::getuid()));
    ASSERT_TRUE(QDir().mkpath(privateDir));
    QFile::setPermissions(privateDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The planted list names record 0, Meier, 2000 times. Were it printed, the page count would go
    // far beyond one and Meier would appear where the selection leaves him out.
    QByteArray leftOver = "0\r\n";
    for (int i = 0; i < 2000; ++i)
        leftOver += "0\r\n";
    QFile planted(QDir(privateDir).filePath(QStringLiteral("DruckLst.TMP")));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write(leftOver);
    planted.close();

    // The number of rows expected, which is also the running number of the last row.
    struct Case {
        QStringList selection;
        int entries;
    };
    // Each selection ends with Kühn, so his row shows the length of the list: number 3 for all
    // addresses, 2 for Hamburg and 1 from slot 3 on.
    for (const Case& c :
         {Case{{"--all"}, 3}, Case{{"--search", "Ort=Hamburg"}, 2}, Case{{"--range", "ab", "--at", "3"}, 1}}) {
        const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
        const std::string name = c.selection.join(' ').toStdString();
        ASSERT_EQ(run(QStringList{"--form", "Ku_Lis.FOR", "--pdf", pdf} + c.selection), 0)
            << name << errors.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1) << name;
        const QString page = text(pdf);
        EXPECT_TRUE(page.contains(QStringLiteral("Adressenliste"))) << name;
        // Only --all includes Meier, and then exactly once.
        EXPECT_EQ(page.count(QStringLiteral("Meier")), c.selection.first() == QLatin1String("--all") ? 1 : 0) << name;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\s*%1\\s+4\\s+Kühn").arg(c.entries)).match(page).hasMatch())
            << name << page.toStdString();
        EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("ZEK-BELVINA -- Liste")));
    }
    // A letter over all addresses is not touched by the list either.
    const QString letters = dir.filePath(QStringLiteral("briefe.pdf"));
    // A letter form prints once for each address, unlike the list form, hence three pages.
    ASSERT_EQ(run({"--form", "Brief_A4.FOR", "--all", "--pdf", letters}), 0) << errors.toStdString();
    EXPECT_EQ(pdfPages(letters), 3);

    // The planted file must be the same byte for byte and the only file in the directory, so the
    // command may not leave a list of its own there.
    ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
    EXPECT_EQ(planted.readAll(), leftOver);
    EXPECT_EQ(QDir(privateDir).entryList(QDir::Files), QStringList{QStringLiteral("DruckLst.TMP")});
}

// The PDF file is made like any other file of the user: the mode follows the umask.
bool samePixels(const QImage& a, const QImage& b)
{
    // Images of different pixel formats do not compare equal even when they look the same, and a
    // PNG that was read back need not have the format of a rendered page.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

TEST_F(PrintCommandTest, PngPagesAreThePreviewPagesOfThePdf)
{
    QFile form(dir.filePath(QStringLiteral("Lang.FOR")));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    // Boxes, bold and underlined text are in the form so that the comparison of pixels covers more
    // than plain lines.
    form.write("{BOX:20,20,190,45}\r\n{SCHRIFT.FETT}{KUNDEN.NAME}{SCHRIFT.NORMAL}\r\n{KUNDEN.STRASSE}\r\n");
    // Eighty lines do not fit on one A4 page, so each of the three addresses takes two pages, 6 in
    // all. The form is stored as ANSI, where the byte FC is "ü"; the escape ends there because "r"
    // is not a hexadecimal digit.
    for (int line = 1; line <= 80; ++line)
        form.write("Zeile " + QByteArray::number(line) + " {SCHRIFT.UNTER}f\xFCr{SCHRIFT.NORMAL} {KUNDEN.ORT}\r\n");
    form.close();
    const QString pdf = dir.filePath(QStringLiteral("alle.pdf"));
    // Neither of the two folders exists yet; the command has to create both.
    const QString pictures = dir.filePath(QStringLiteral("bilder/neu"));
    // A PDF and pictures may be asked for in one run. The output then reports the PDF first and
    // the pictures second.
    ASSERT_EQ(run({"--form", "Lang.FOR", "--all", "--pdf", pdf, "--png", pictures}), 0) << errors.toStdString();
    EXPECT_EQ(output, QStringLiteral("6 Seite(n) gedruckt.\n6 Seite(n) als PNG in %1 geschrieben.\n").arg(pictures));
    EXPECT_EQ(pdfPages(pdf), 6);
    const QStringList names = pngFiles(pictures);
    ASSERT_EQ(names, (QStringList{"Seite-0001.png", "Seite-0002.png", "Seite-0003.png", "Seite-0004.png",
                                  "Seite-0005.png", "Seite-0006.png"}));

    // The same pages through the preview of the same job, at the same resolution.
    ScriptedAlerts alerts;
    // The context is given the addresses of the alerts and the clock, so both are declared before
    // it and the database and are destroyed after them.
    FixedClock clock;
    AppContext context;
    context.alerts = &alerts;
    context.clock = &clock;
    context.state.programDir = dir.path();
    context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
    context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
    AddressDatabase db(context, FileAccess::ReadOnly);
    FormJobRequest request;
    request.formPath = dir.filePath(QStringLiteral("Lang.FOR"));
    // The same addresses as --all, written out: slot 2 is left out because it is deleted.
    request.selection = PrintSelection::ofRecords({0, 1, 3});
    PrintDestination destination;
    destination.kind = PrintDestination::Kind::PdfFile;
    std::unique_ptr<PreviewPages> preview = formPreview(db, request, destination);
    // The preview counts its pages bit by bit, so the number is final only once the count is
    // complete.
    while (!preview->countComplete())
        preview->countPages(100);
    ASSERT_EQ(preview->countedPages(), 6);
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        const QImage written(QDir(pictures).filePath(names[page]));
        // 210 mm are 793.7 pixels and 297 mm are 1122.5 pixels at 96 dpi; both are rounded up.
        EXPECT_EQ(written.size(), QSize(794, 1123)); // A4 at 96 dpi
        // Page indexes count from 0 and file names from 1, so page 0 is compared with
        // Seite-0001.png.
        EXPECT_TRUE(samePixels(written, preview->renderPage(page, 96)));
    }

    // A second run replaces the pictures of the first, here with one page at 50 dpi.
    ASSERT_EQ(run({"--form", "Lang.FOR", "--record", "1", "--png", pictures, "--dpi", "50"}), 0)
        << errors.toStdString();
    EXPECT_EQ(output, QStringLiteral("2 Seite(n) als PNG in %1 geschrieben.\n").arg(pictures));
    // One address makes two pages, so Seite-0003 to Seite-0006 of the first run must be gone;
    // otherwise the folder would mix the pages of two printouts.
    EXPECT_EQ(pngFiles(pictures), (QStringList{"Seite-0001.png", "Seite-0002.png"}));
    // At 50 dpi the width is 413.4 pixels and the height 584.6, again rounded up.
    EXPECT_EQ(QImage(QDir(pictures).filePath("Seite-0001.png")).size(), QSize(414, 585));
}

// A full disk while a picture is written: the command fails with the file named, and no cut picture stays behind.
TEST_F(PrintCommandTest, AFullDiskLeavesNoCutPicture)
{
    const QString pictures = dir.filePath(QStringLiteral("bilder"));
    // Declared outside the block so that the status can be checked after the limit has ended.
    int exitCode = 0;
    {
        test::FileSizeLimit fullDisk(300); // below the size of a page at 20 dpi
        exitCode = run({"--form", "Brief_A4.FOR", "--record", "1", "--png", pictures, "--dpi", "20"});
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden")
                                    .arg(QDir(pictures).filePath(QStringLiteral("Seite-0001.png")))))
        << errors.toStdString();
    EXPECT_EQ(pngFiles(pictures), QStringList());

    // The same command without the limit succeeds, and its picture is larger than 300 bytes. This
    // shows that the first run did reach the limit.
    ASSERT_EQ(run({"--form", "Brief_A4.FOR", "--record", "1", "--png", pictures, "--dpi", "20"}), 0)
        << errors.toStdString();
    EXPECT_GT(QFileInfo(QDir(pictures).filePath(QStringLiteral("Seite-0001.png"))).size(), 300);
}

TEST_F(PrintCommandTest, PngOptionsAreCheckedBeforeAnythingIsWritten)
{
    // A plain file stands where the case "belegt/bilder" needs a folder, so that folder cannot be
    // created.
    QFile blocker(dir.filePath(QStringLiteral("belegt")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString pictures = dir.filePath(QStringLiteral("bilder"));
    struct Case {
        QStringList arguments;
        int status;
        const char* message;
    };
    // Status 2 stands for options that are wrong in themselves or do not go together, status 1 for
    // a job that fails although its options are valid. The last case asks for the deleted slot 2.
    const Case cases[] = {
        {{"--all", "--pdf", dir.filePath("x.pdf"), "--dpi", "150"}, 2, "--dpi gilt nur zusammen mit --png."},
        {{"--all", "--png", pictures, "--dpi", "5"}, 2, "Die Auflösung (--dpi) muss eine ganze Zahl von 10 bis 600"},
        {{"--all", "--png", pictures, "--dpi", "601"}, 2, "Die Auflösung (--dpi) muss"},
        {{"--all", "--png", pictures, "--dpi", "hoch"}, 2, "Die Auflösung (--dpi) muss"},
        {{"--all", "--png", ""}, 2, "Bei --png fehlt der Ordner."},
        {{"--all", "--png", pictures, "--pdf", "a.pdf", "--printer", "PDF"}, 2, "Bitte genau ein Ziel angeben"},
        {{"--all", "--png", dir.filePath("belegt/bilder")}, 1, "kann nicht angelegt werden"},
        {{"--record", "2", "--png", pictures}, 1, "Unter der Satznummer 2 steht keine Adresse."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(run(QStringList{"--form", "Brief_A4.FOR"} + c.arguments), c.status);
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.message))) << errors.toStdString();
        // Holds for the deleted slot too: the folder for the pictures may be created only after an
        // address to print has been found.
        EXPECT_FALSE(QFileInfo::exists(pictures));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.pdf")));
    }
}

TEST_F(PrintCommandTest, PdfGetsTheUsualPermissions)
{
    // The umask belongs to the whole process. It is put back before the first ASSERT, since a
    // failed ASSERT leaves the function at once and later tests would then run with the changed
    // value.
    const mode_t old = ::umask(022);
    const QString pdf = dir.filePath(QStringLiteral("rechte.pdf"));
    const int status = run({"--form", "Brief_A4.FOR", "--record", "0", "--pdf", pdf});
    ::umask(old);
    ASSERT_EQ(status, 0) << errors.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &info), 0);
    // The mask drops the bits for the file type. A new file asks for 0666, and the umask 022 takes
    // away writing for group and others, which leaves 0644.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(PrintCommandTest, WrongUsageAndFailures)
{
    const QString pdf = dir.filePath("x.pdf");
    struct Case {
        QStringList arguments;
        int status;
    };
    // Status 2 covers an absent, doubled or contradictory choice of form, addresses or target, and
    // values that are not allowed. Status 1 covers valid options that lead to nothing printable:
    // record 2 is deleted, 9 lies beyond the end, and --at 4 is the first number after the last
    // slot, 3.
    const Case cases[] = {
        {{"--form", "Brief_A4.FOR", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--all", "--record", "0", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--all"}, 2},
        {{"--form", "Brief_A4.FOR", "--all", "--pdf", pdf, "--printer", "PDF"}, 2},
        {{"--all", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--all", "--copies", "0", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--search", "Farbe=rot", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--all", "--pdf", pdf, "--extra"}, 2},
        {{"--form", "Fehlt.FOR", "--all", "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--record", "2", "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--record", "9", "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--search", "Ort=Berlin", "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--list", dir.filePath("fehlt.txt"), "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--all", "--printer", "GibtEsNicht"}, 1},
        {{"--form", "Brief_A4.FOR", "--at", "1", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--all", "--at", "1", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--range", "manche", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--range", "nur", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--range", "ab", "--at", "-1", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--range", "alle", "--all", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--all", "--search", "Ort=Bonn", "--pdf", pdf}, 2},
        {{"--form", "Brief_A4.FOR", "--range", "nur", "--at", "2", "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--range", "ab", "--at", "4", "--pdf", pdf}, 1},
        {{"--form", "Brief_A4.FOR", "--range", "suche", "--pdf", pdf}, 1}, // no search values: nothing matches
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments.join(' ').toStdString();
        // Both kinds of failure must say something on the error output and leave no PDF. The cases
        // share one path, so a file left by one would also show in those after it.
        EXPECT_FALSE(errors.isEmpty()) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.arguments.join(' ').toStdString();
    }
}

// The cups-pdf queue "PDF" of the test services; its files land in the directory "Out" names.
QString cupsPdfOutputDir()
{
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    // Used when the configuration cannot be read or has no "Out" line.
    QString out = QStringLiteral("${HOME}/PDF");
    if (conf.open(QIODevice::ReadOnly)) {
        // A line that is commented out starts with "#" and is passed over; if several lines set
        // the directory, the last one counts.
        for (const QByteArray& line : conf.readAll().split('\n')) {
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4).trimmed());
        }
    }
    return out.replace(QStringLiteral("${HOME}"), QDir::homePath());
}

// cups-pdf names every file after the job title, which is the same for all our jobs: tests that print through
// it take turns across processes, so that each one finds its own file.
class CupsPdfTurn {
public:
    // The lock file lies in the common temporary directory, where other test processes look for
    // the same name.
    CupsPdfTurn() : lock(QDir::temp().filePath(QStringLiteral("kardeno-test-cups-pdf.lock")))
    {
        // Qt takes a lock file older than this time as left behind, by default after 30 seconds.
        // Waiting for a single PDF can take that long, so the time is raised to two minutes.
        lock.setStaleLockTime(120000);
        // Blocks until the other process has finished its turn.
        lock.lock();
    }

private:
    // Releases the lock when it is destroyed, so the turn ends with the test's scope even if a
    // failed ASSERT leaves it early.
    QLockFile lock;
};

// The PDF file a print job of ours left in the output directory of cups-pdf after before was listed; empty when
// none arrived within 30 seconds.
QString waitForCupsPdf(const QDir& outDir, const QStringList& before)
{
    // 300 rounds with a pause of 100 ms make up the 30 seconds; the directory is listed again in
    // each round.
    for (int i = 0; i < 300; ++i) {
        for (const QString& name : outDir.entryList({QStringLiteral("*.pdf")})) {
            // Takes only a file that was not there before the job and that carries the title of
            // our jobs, so other people's printouts in the same directory are ignored.
            if (!before.contains(name) && name.contains(QStringLiteral("ZEK-Kardeno"))) {
                QThread::msleep(500); // cups-pdf may still be writing
                return outDir.filePath(name);
            }
        }
        QThread::msleep(100);
    }
    return {};
}

TEST_F(PrintCommandTest, JobThroughARealCupsQueueLandsAsPdf)
{
    CupsPrinterCatalog catalog;
    if (!catalog.hasPrinter(QStringLiteral("PDF")))
        GTEST_SKIP() << "no CUPS scheduler with the queue PDF (tools/start-test-services)";
    // The turn must begin before the directory is listed: a file that another test process printed
    // in between would otherwise look like the one from this job.
    const CupsPdfTurn turn;
    const QDir outDir(cupsPdfOutputDir());
    const QStringList before = outDir.entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(run({"--form", "Brief_A4.FOR", "--record", "0", "--printer", "PDF"}), 0) << errors.toStdString();

    const QString landed = waitForCupsPdf(outDir, before);
    ASSERT_FALSE(landed.isEmpty()) << "nothing arrived in " << outDir.path().toStdString();
    QFile file(landed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_EQ(pdfPages(landed), 1);
    // Leaves the output directory as it was found.
    file.remove();
}

// The queue PDF-Rand cannot print the outer 5 mm of an A4 sheet (its PPD's ImageableArea): a form's positions
// count from the corner of what it can print, and CUPS neither scales nor moves the page.
TEST_F(PrintCommandTest, PrintableAreaOfARealQueue)
{
    CupsPrinterCatalog catalog;
    if (!catalog.hasPrinter(QStringLiteral("PDF-Rand")) || !catalog.hasPrinter(QStringLiteral("PDF")))
        GTEST_SKIP() << "no CUPS scheduler with the queues PDF and PDF-Rand (tools/start-test-services)";
    PrinterChoice a4;
    const QMarginsF margins = catalog.printableMargins(QStringLiteral("PDF-Rand"), a4);
    for (const double side : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        EXPECT_NEAR(side, 5.0, 0.1);
    // The plain queue has no margins, which shows that the 5 mm come from the other queue and not
    // from a fixed value.
    EXPECT_EQ(catalog.printableMargins(QStringLiteral("PDF"), a4), QMarginsF());

    QFile form(dir.filePath(QStringLiteral("linie.FOR")));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    // A horizontal line of 10 mm that starts at the origin of the form, so its place on the sheet
    // shows directly where the origin lies.
    form.write("{LINIE:0,0,10,0,0,30}\r\n");
    form.close();
    const CupsPdfTurn turn;
    const QDir outDir(cupsPdfOutputDir());
    const QStringList before = outDir.entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(run({"--form", "linie.FOR", "--record", "0", "--printer", "PDF-Rand"}), 0) << errors.toStdString();
    const QString landed = waitForCupsPdf(outDir, before);
    ASSERT_FALSE(landed.isEmpty()) << "nothing arrived in " << outDir.path().toStdString();
    // 30 units at the queue's 300 dpi are 2.54 mm; the square ends reach 1.27 mm beyond the end points.
    const double reach = 30 * 25.4 / catalog.resolution(QStringLiteral("PDF-Rand")) / 2;
    const QRectF ink = kardeno::test::inkBoundsMm(landed);
    // With a reach of 1.27 mm the ink should run from 3.73 mm to 16.27 mm. If positions counted
    // from the corner of the sheet, both values would be 5 mm smaller, far outside the tolerance.
    EXPECT_NEAR(ink.left(), 5 - reach, 0.5);
    EXPECT_NEAR(ink.right(), 15 + reach, 0.5);
    EXPECT_NEAR(ink.center().y(), 5, 0.5);
    QFile::remove(landed);
}

// The queue PDF-Rand cannot print the outer 5 mm of its paper: each standard form still prints one page per
// address there, as many pages as its PDF file has.
TEST_F(PrintCommandTest, StandardFormsPrintPageForPageOnAQueueWithMargins)
{
    CupsPrinterCatalog catalog;
    if (!catalog.hasPrinter(QStringLiteral("PDF-Rand")))
        GTEST_SKIP() << "no CUPS scheduler with the queue PDF-Rand (tools/start-test-services)";
    // One turn covers all the forms, so no other test process prints between them.
    const CupsPdfTurn turn;
    const QDir outDir(cupsPdfOutputDir());
    for (const char* form : {"Brief_A4.FOR", "Brief_A5.FOR", "Brief_Dl.FOR", "PaketAuf.FOR", "PaketKar.FOR"}) {
        SCOPED_TRACE(form);
        const QString pdf = dir.filePath(QStringLiteral("alle.pdf"));
        ASSERT_EQ(run({"--form", form, "--all", "--pdf", pdf}), 0) << errors.toStdString();
        // Listed anew for each form, just before its print job.
        const QStringList before = outDir.entryList({QStringLiteral("*.pdf")});
        ASSERT_EQ(run({"--form", form, "--all", "--printer", "PDF-Rand"}), 0) << errors.toStdString();
        const QString landed = waitForCupsPdf(outDir, before);
        ASSERT_FALSE(landed.isEmpty()) << "nothing arrived in " << outDir.path().toStdString();
        // Checked before the two files are compared, because two unreadable files would both give
        // -1 and count as equal.
        EXPECT_EQ(pdfPages(pdf), 3);
        EXPECT_EQ(pdfPages(landed), pdfPages(pdf));
        // The jobs share one title, so the next file may get the same name. If this one stayed,
        // that name would be in the list taken before the next job and the new file would be
        // passed over.
        QFile::remove(landed);
    }
}

} // namespace
