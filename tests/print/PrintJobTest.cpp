/*
 * Runs print jobs from start to end in a temporary folder and checks what reaches the PDF file,
 * the fake printer and the alerts when a job completes, is aborted, is abandoned, fails or has
 * nothing to print. A job is built for a destination and started, a FormPrinter then draws on the
 * job's device and shares its state, and end() alone delivers the spooled document. The later
 * tests cover how a printer choice is stored as settings blocks, and how a slot arrives at its own
 * printer, the default printer or a PDF file. The fakes for the catalog and the dialogs record
 * what they were given, and tests set their answers beforehand.
 */
#include "../FileSizeLimit.h"
#include "TestSupport.h"

#include "platform/FileError.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/FormPrinter.h"
#include "print/job/PrintJob.h"
#include "print/job/PrinterSlots.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace kardeno;
using kardeno::test::MemoryAddressSource;

namespace {

// Stands in for the printing system. Tests set the printers, the default, the resolution and the
// margins, then read back which jobs arrived.
class FakeCatalog : public PrinterCatalog {
public:
    QStringList printers;
    QString defaultName;
    int dpi = 0;
    QMarginsF margins;   // what the printer cannot print on, in millimetres
    QStringList printed; // printer names of the jobs handed over
    QString lastTitle;
    QByteArray lastDocument;

    QStringList printerNames() override { return printers; }
    QString defaultPrinter() override { return defaultName; }
    int resolution(const QString&) override { return dpi; }
    QMarginsF printableMargins(const QString&, const PrinterChoice&) override { return margins; }
    bool printFile(const QString& printer, const QString& pdfPath, const QString& title, const PrinterChoice&,
                   QString&) override
    {
        printed << printer;
        lastTitle = title;
        // The document is read during the call, so a test can look at it after end() without
        // depending on the spool file. If the file cannot be opened, lastDocument keeps its
        // earlier content while the job still counts as printed.
        QFile f(pdfPath);
        if (f.open(QIODevice::ReadOnly))
            lastDocument = f.readAll();
        return true;
    }
};

class FakeDialogs : public PrintDialogs {
public:
    // Left empty, it acts as a cancelled dialog; the same answer is given for print and setup
    // runs.
    std::optional<Result> answer;
    // Left empty, it means that the user named no file.
    QString pdfAnswer;
    PrinterChoice shownWith;
    int shownFlags = 0;
    int runs = 0;
    int pdfQuestions = 0;

    std::optional<Result> run(const PrinterChoice& initial, int, int flags) override
    {
        ++runs;
        shownWith = initial;
        shownFlags = flags;
        return answer;
    }
    QString askPdfFile() override
    {
        ++pdfQuestions;
        return pdfAnswer;
    }
};

// Counts the pages of a PDF file with poppler's pdfinfo.
int pdfPages(const QString& path)
{
    // If pdfinfo cannot be started or takes longer than 30 seconds, there is no "Pages:" line to
    // find and the function ends with -1.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    // No document has -1 pages, so a failed count shows up as a failed expectation and cannot pass
    // for an empty document.
    return -1;
}

class PrintJobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kardeno::test::ensureGuiApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Two addresses, matching the two indexes that printAddresses goes through.
        source.add("Meier", "Bonn");
        source.add("Schulze", "Hamburg");
        // The environment holds pointers to members of the fixture, which live as long as the test
        // does.
        env.addresses = &source;
        env.sender = &sender;
        env.alerts = &alerts;
        // The file is closed when this object goes out of scope at the end of SetUp, so the form
        // is complete on disk before a test prints it.
        QFile form(dir.filePath("brief.FOR"));
        ASSERT_TRUE(form.open(QIODevice::WriteOnly));
        // The form is short enough for one page per copy: two addresses with two copies each make
        // four pages.
        form.write("An {KUNDEN.NAME}\r\nin {KUNDEN.ORT}\r\n");
    }

    // Builds a destination inside the temporary folder, which is removed together with whatever
    // the test wrote there.
    PrintDestination pdfDestination(const QString& name)
    {
        PrintDestination d;
        d.kind = PrintDestination::Kind::PdfFile;
        d.pdfPath = dir.filePath(name);
        d.resolution = 300;
        return d;
    }

    void printAddresses(PrintJob& job, int copies, PrintMonitor* monitor = nullptr)
    {
        RenderServices services;
        services.alerts = &alerts;
        services.monitor = monitor;
        // A copy is changed, because the monitor belongs to one test step and its pointer should
        // not stay behind in the fixture.
        FormEnvironment e = env;
        e.monitor = monitor;
        FormPrinter printer(job.device(), job.state(), e, services);
        // The abort flag is looked at before each address. printFormCopies deals with the copies
        // of one address, so without this check an aborted job would go on to the next address.
        for (int index = 0; index < 2 && !job.state().printAbort; ++index)
            printer.printFormCopies(dir.filePath("brief.FOR"), index, copies);
    }

    // Spool files are recognised by their "Druck-" prefix; an empty list means that the job
    // cleaned up after itself.
    QStringList spoolFiles() const { return QDir(dir.path()).entryList({QStringLiteral("Druck-*")}); }
    static QByteArray readAll(const QString& path)
    {
        // A missing file and an empty file both give an empty array, so comparisons should expect
        // some content.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    MemoryAddressSource source;
    SenderRecord sender;
    ScriptedAlerts alerts;
    FormEnvironment env;
};

TEST_F(PrintJobTest, CompletedJobWritesEveryPageToThePdfFile)
{
    // A PDF destination needs no printer catalog, hence the null pointer; the last argument is the
    // folder for the spool file.
    PrintJob job(pdfDestination("out.pdf"), QStringLiteral("ZEK-Kardeno"), nullptr, nullptr, dir.path());
    ASSERT_TRUE(job.start());
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf"))); // nothing leaves the spool before the end
    printAddresses(job, 2);
    // The counter runs one ahead of the pages written: two addresses with two copies make four
    // pages, and it stands at 5.
    EXPECT_EQ(job.state().printedPages, 5);
    EXPECT_EQ(job.end(), PrintJob::Outcome::Printed);
    EXPECT_EQ(pdfPages(dir.filePath("out.pdf")), 4);
    EXPECT_TRUE(spoolFiles().isEmpty());
}

// A PDF file that is one of the files the job reads (the form, the database, ...) is refused at the start: the
// printout of a dialog's file choice never overwrites them.
TEST_F(PrintJobTest, APdfFileThatTheJobReadsIsRefusedBeforeAnythingIsWritten)
{
    const QString form = dir.filePath("brief.FOR");
    const QString database = dir.filePath("Kunden.ADR");
    QFile records(database);
    ASSERT_TRUE(records.open(QIODevice::WriteOnly));
    records.write("Adressen");
    records.close();
    // The link has a different path from the database, so comparing path texts would miss it; the
    // refusal has to follow the link to the file behind it.
    ASSERT_TRUE(QFile::link(database, dir.filePath("verweis.pdf")));
    const QList<ProgramInput> inputs{{database, QStringLiteral("Adressendatei")}, {form, QStringLiteral("Formular")}};
    const struct {
        const char* name;
        QString pdf;
        QString refusal;
    } cases[] = {
        {"the form", form,
         QStringLiteral("Die PDF-Datei \"%1\" wird nicht geschrieben: das Programm liest sie selbst (Formular).")
             .arg(form)},
        {"a link to the database", dir.filePath("verweis.pdf"),
         QStringLiteral("Die PDF-Datei \"%1\" wird nicht geschrieben: das Programm liest sie selbst "
                        "(Adressendatei).")
             .arg(dir.filePath("verweis.pdf"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDestination destination = pdfDestination("x.pdf");
        destination.pdfPath = c.pdf;
        PrintJob job(destination, QStringLiteral("ZEK-Kardeno"), nullptr, nullptr, dir.path());
        // The inputs have to be known before start(), because that is where the refusal happens
        // and no spool file may exist yet.
        job.keepInputs(inputs);
        EXPECT_FALSE(job.start());
        EXPECT_EQ(job.errorText(), c.refusal);
        EXPECT_TRUE(spoolFiles().isEmpty());
    }
    // Both files still hold their original bytes, so the refused jobs did not even truncate them.
    EXPECT_EQ(readAll(form), "An {KUNDEN.NAME}\r\nin {KUNDEN.ORT}\r\n");
    EXPECT_EQ(readAll(database), "Adressen");

    // Jobs that write elsewhere go on as ever.
    PrintJob job(pdfDestination("out.pdf"), QStringLiteral("ZEK-Kardeno"), nullptr, nullptr, dir.path());
    job.keepInputs(inputs);
    ASSERT_TRUE(job.start());
    printAddresses(job, 1);
    EXPECT_EQ(job.end(), PrintJob::Outcome::Printed);
}

TEST_F(PrintJobTest, AbortedJobLeavesNothing)
{
    // Asks for the abort as soon as page 2 or a later one has been reported. Six pages are
    // requested, so the job is stopped well before its natural end.
    struct AbortOnSecondPage : PrintMonitor {
        qint32 page = 1;
        bool abortRequested() override { return page >= 2; }
        void showPage(qint32 printed) override { page = printed; }
    } monitor;
    FakeCatalog catalog;
    catalog.printers << QStringLiteral("Laser");
    PrintDestination destination;
    destination.printerName = QStringLiteral("Laser");
    // The same abort is tried with a PDF file and with a printer, since the two are delivered in
    // different ways.
    for (const PrintDestination& d : {pdfDestination("abgebrochen.pdf"), destination}) {
        PrintJob job(d, QStringLiteral("ZEK-Kardeno"), &catalog, nullptr, dir.path());
        ASSERT_TRUE(job.start());
        printAddresses(job, 3, &monitor);
        // The monitor's request arrives in the shared job state; that flag stops the address loop.
        EXPECT_TRUE(job.state().printAbort);
        EXPECT_EQ(job.end(), PrintJob::Outcome::Aborted);
        // The monitor serves both rounds. Without the reset it would still report page 2 or later,
        // and the second job would be aborted before its first page.
        monitor.page = 1;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("abgebrochen.pdf")));
    EXPECT_TRUE(catalog.printed.isEmpty());
    EXPECT_TRUE(spoolFiles().isEmpty());
}

TEST_F(PrintJobTest, JobLeftWithoutEndingIsDiscarded)
{
    FakeCatalog catalog;
    catalog.printers << QStringLiteral("Laser");
    PrintDestination destination;
    destination.printerName = QStringLiteral("Laser");
    for (const PrintDestination& d : {pdfDestination("liegengelassen.pdf"), destination}) {
        PrintJob job(d, QStringLiteral("ZEK-Kardeno"), &catalog, nullptr, dir.path());
        ASSERT_TRUE(job.start());
        // No end() follows. The job is destroyed at the closing brace, and the checks below expect
        // that neither a PDF file nor a printer job came of it.
        printAddresses(job, 1);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("liegengelassen.pdf")));
    EXPECT_TRUE(catalog.printed.isEmpty());
}

TEST_F(PrintJobTest, ABatchJobStopsAtTheFirstFailureSaysSoOnceAndLeavesTheOldFile)
{
    // With failureAborts set, the first failure is the only one reported and a closing text says
    // that nothing was printed. Without it, further alerts may follow, so only the first one is
    // checked.
    for (const bool failureAborts : {true, false}) {
        SCOPED_TRACE(failureAborts ? "batch" : "desktop");
        // The alerts belong to the fixture and would otherwise carry the messages of the first
        // round into the second.
        alerts.clear();
        const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("die alte Ausgabe");
        old.close();

        PrintJob job(pdfDestination(QStringLiteral("brief.pdf")), QStringLiteral("ZEK-Kardeno"), nullptr, nullptr,
                     dir.path());
        job.setFailureAborts(failureAborts);
        ASSERT_TRUE(job.start());
        // The spool cannot grow beyond a few pages (the limit holds for this whole process meanwhile).
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with EFBIG instead, and that is the cause the message
        // has to name.
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        // Only the soft limit is lowered. The hard limit keeps its value, because an ordinary
        // process could not raise it again afterwards.
        const rlimit limit{16 * 1024, previous.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // 60 copies for each of two addresses ask for 120 pages, far more than 16 KB can hold.
        printAddresses(job, 60);
        // The outcome is stored and checked only after the limit and the handler are restored: a
        // failing ASSERT leaves the function at once and would keep the limit in force for later
        // tests.
        const PrintJob::Outcome outcome = job.end();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_EQ(outcome, PrintJob::Outcome::Failed);
        ASSERT_FALSE(alerts.shown().isEmpty());
        // The message names the spool file that could not grow and why.
        const QRegularExpression message(
            QStringLiteral("^Systemfehler beim Drucken: Nr\\.\\d+;\\d+\\|Die Druckdatei %1/Druck-\\w+\\.pdf kann nicht "
                           "geschrieben werden: %2$")
                .arg(QRegularExpression::escape(dir.path()), QRegularExpression::escape(systemErrorText(EFBIG))));
        // The folder and the system text are escaped in the pattern, since a dot in a path would
        // otherwise match any character. The error numbers are accepted as any digits.
        EXPECT_TRUE(message.match(alerts.shown()[0].text).hasMatch()) << alerts.shown()[0].text.toStdString();
        if (failureAborts) {
            EXPECT_EQ(alerts.shown().size(), 1);
            EXPECT_EQ(job.errorText(), QStringLiteral("Wegen des Fehlers wurde nichts gedruckt."));
        }
        QFile kept(pdf);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The old text is still there, so the target is not touched until the spool is complete.
        EXPECT_EQ(kept.readAll(), "die alte Ausgabe");
        EXPECT_TRUE(spoolFiles().isEmpty());
    }
}

// The disk fills up while the PDF writer puts the last part of the document into the spool: the job fails and the
// old PDF file stays, instead of a cut-off document taking its place as a printout.
TEST_F(PrintJobTest, AFullDiskAtTheEndOfTheSpoolKeepsTheOldPdfFile)
{
    const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("die alte Ausgabe");
    old.close();

    PrintJob job(pdfDestination(QStringLiteral("brief.pdf")), QStringLiteral("ZEK-Kardeno"), nullptr, nullptr,
                 dir.path());
    // Starting and printing happen without a limit, so that the failure can only come from end().
    ASSERT_TRUE(job.start());
    printAddresses(job, 1);
    // Declared outside the block so that it can be checked after the limit's scope has closed.
    PrintJob::Outcome outcome;
    {
        // Less than the document needs (about 7 KB), more than the spool holds before the end (4 KB).
        test::FileSizeLimit limit(5 * 1024);
        outcome = job.end();
    }
    EXPECT_EQ(outcome, PrintJob::Outcome::Failed);
    const QRegularExpression message(
        QStringLiteral("^Die Druckdatei %1/Druck-\\w+\\.pdf kann nicht geschrieben "
                       "werden: %2$")
            .arg(QRegularExpression::escape(dir.path()), QRegularExpression::escape(systemErrorText(EFBIG))));
    // Here the message is the job's own error text, without the "Systemfehler beim Drucken"
    // heading that the alert for a failure during printing carries.
    EXPECT_TRUE(message.match(job.errorText()).hasMatch()) << job.errorText().toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "die alte Ausgabe");
    EXPECT_TRUE(spoolFiles().isEmpty());
}

// A temporary folder in which no spool file can be made: the job does not start, and says which folder and why.
TEST_F(PrintJobTest, ASpoolThatCannotBeMadeNamesTheFolderAndTheCause)
{
    struct Case {
        const char* name;
        QString folder;
        // An errno value; the expected message is built from it with systemErrorText, so the check
        // does not depend on the wording of the system's messages.
        int cause;
    };
    // An ordinary file used as a folder makes the system answer ENOTDIR, whereas a path that does
    // not exist gives ENOENT.
    QFile plainFile(dir.filePath(QStringLiteral("keinOrdner")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    const std::vector<Case> cases = {
        {"missing folder", dir.filePath(QStringLiteral("fehlt")), ENOENT},
        {"a file in place of the folder", plainFile.fileName(), ENOTDIR},
    };
    for (const Case& c : cases) {
        PrintJob job(pdfDestination(QStringLiteral("brief.pdf")), QStringLiteral("ZEK-Kardeno"), nullptr, nullptr,
                     c.folder);
        EXPECT_FALSE(job.start()) << c.name;
        EXPECT_EQ(job.errorText(), QStringLiteral("Die Druckdatei kann im Ordner %1 nicht angelegt werden: %2")
                                       .arg(c.folder, systemErrorText(c.cause)))
            << c.name;
    }
}

TEST_F(PrintJobTest, JobWithNothingToPrintStartsNoDocument)
{
    FakeCatalog catalog;
    catalog.printers << QStringLiteral("Laser");
    PrintDestination destination;
    destination.printerName = QStringLiteral("Laser");
    PrintJob job(destination, QStringLiteral("ZEK-Kardeno"), &catalog, nullptr, dir.path());
    // Starting succeeds although nothing will be printed; that the job is empty only shows at the
    // end.
    ASSERT_TRUE(job.start());
    RenderServices services;
    FormPrinter printer(job.device(), job.state(), env, services);
    printer.printFormCopies(dir.filePath("fehlt.FOR"), 0, 2); // a missing form prints nothing
    printer.printFormCopies(dir.filePath("brief.FOR"), 0, 0); // nor do zero copies
    // Empty is an outcome of its own, neither a failure nor a printout: the printer gets no job
    // and the spool file is removed.
    EXPECT_EQ(job.end(), PrintJob::Outcome::Empty);
    EXPECT_TRUE(catalog.printed.isEmpty());
    EXPECT_TRUE(spoolFiles().isEmpty());
}

TEST_F(PrintJobTest, CompletedJobReachesThePrinterAsOnePdf)
{
    FakeCatalog catalog;
    catalog.printers << QStringLiteral("Laser");
    PrintDestination destination;
    destination.printerName = QStringLiteral("Laser");
    PrintJob job(destination, QStringLiteral("ZEK-BELVINA -- Liste"), &catalog, nullptr, dir.path());
    ASSERT_TRUE(job.start());
    printAddresses(job, 1);
    EXPECT_EQ(job.end(true), PrintJob::Outcome::Printed);
    EXPECT_EQ(catalog.printed, QStringList{QStringLiteral("Laser")});
    EXPECT_EQ(catalog.lastTitle, QStringLiteral("ZEK-BELVINA -- Liste"));
    // The printer is handed the PDF itself, recognised by the signature at its start.
    EXPECT_TRUE(catalog.lastDocument.startsWith("%PDF"));
}

// Positions on a form count from the corner of the printable area: a printer's margins move the origin and
// shrink the area the renderer sees, while a PDF file keeps the whole sheet.
TEST_F(PrintJobTest, PrintableAreaOfThePrinterMovesTheOrigin)
{
    QFile form(dir.filePath("linie.FOR"));
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write("{LINIE:0,0,10,0,0,30}\r\n");
    form.close();
    FakeCatalog catalog;
    catalog.printers << QStringLiteral("Laser");
    // 5 mm on each side shrink an A4 sheet from 210 x 297 mm to 200 x 287 mm.
    catalog.margins = QMarginsF(5, 5, 5, 5);
    struct Case {
        PrintDestination destination;
        double marginMm;
        QSize printableMm;
    };
    PrintDestination printer;
    printer.printerName = QStringLiteral("Laser");
    printer.resolution = 300;
    for (const Case& c : {Case{printer, 5, {200, 287}}, Case{pdfDestination("ganz.pdf"), 0, {210, 297}}}) {
        PrintJob job(c.destination, QStringLiteral("ZEK-Kardeno"), &catalog, nullptr, dir.path());
        ASSERT_TRUE(job.start());
        EXPECT_EQ(job.device().horzSizeMm(), c.printableMm.width());
        EXPECT_EQ(job.device().vertSizeMm(), c.printableMm.height());
        // 200 mm at 300 dpi are 200 * 300 / 25.4 = 2362.2 dots; the tolerance of 1.5 leaves room
        // for rounding to whole dots.
        EXPECT_NEAR(job.device().horzRes(), c.printableMm.width() * 300 / 25.4, 1.5);
        EXPECT_NEAR(job.device().vertRes(), c.printableMm.height() * 300 / 25.4, 1.5);
        FormPrinter printer(job.device(), job.state(), env, RenderServices());
        printer.printFormCopies(dir.filePath("linie.FOR"), 0, 1);
        ASSERT_EQ(job.end(), PrintJob::Outcome::Printed);
        QString pdf = c.destination.pdfPath;
        // Only the printer case has no PDF path. Its document is taken from the catalog and
        // written to a file, so that both cases are measured the same way.
        if (pdf.isEmpty()) {
            pdf = dir.filePath("gedruckt.pdf");
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The inner block closes the file, so all bytes are on disk before the ink is
            // measured.
            out.write(catalog.lastDocument);
        }
        // The line is 30 units (2.54 mm) wide with square ends: it reaches 1.27 mm beyond its end points.
        const QRectF ink = kardeno::test::inkBoundsMm(pdf);
        // For the printer the right edge lies at 5 + 10 + 1.27 = 16.27 mm, for the PDF file at
        // 11.27 mm.
        EXPECT_NEAR(ink.right(), c.marginMm + 10 + 1.27, 0.4) << pdf.toStdString();
        EXPECT_NEAR(ink.bottom(), c.marginMm + 1.27, 0.4) << pdf.toStdString();
        // On the printer the line's end reaches back into the margin, to 5 - 1.27 = 3.73 mm. In
        // the PDF file it would start at -1.27 mm, but the edge of the sheet cuts it off at 0.
        EXPECT_NEAR(ink.left(), std::max(0.0, c.marginMm - 1.27), 0.4) << pdf.toStdString();
    }
}

TEST(PrinterChoiceTest, BlocksReadBackExactly)
{
    PrinterChoice choice;
    // The equals sign, the backslash and the umlaut, like the line break in the file name below,
    // are characters that a careless text format would garble.
    choice.printerName = QStringLiteral("Büro=Laser\\2");
    choice.paper = QStringLiteral("A5");
    choice.landscape = true;
    choice.resolution = 1200;
    choice.duplex = 2;
    choice.color = false;
    const PrinterSlotBlocks blocks = choice.toBlocks();
    EXPECT_FALSE(blocks.deviceNames.isEmpty());
    EXPECT_EQ(PrinterChoice::fromBlocks(blocks), choice);
    PrinterChoice pdf;
    pdf.pdfFile = QStringLiteral("/tmp/zeile\nzwei.pdf");
    EXPECT_EQ(PrinterChoice::fromBlocks(pdf.toBlocks()), pdf);
    EXPECT_EQ(PrinterChoice::fromBlocks({}), PrinterChoice());
    // Unreadable blocks give the plain default choice and not a half-filled one. The length is
    // spelled out: two control bytes and seven letters make 9.
    EXPECT_EQ(PrinterChoice::fromBlocks({QByteArray("\x01\x02garbage", 9), "x"}), PrinterChoice());
    EXPECT_EQ(PrinterChoice().pageSize().id(), QPageSize::A4);
}

class PrinterSlotsTest : public ::testing::Test {
protected:
    AppSettings settings = AppSettings::defaults(QStringLiteral("/prog"), QStringLiteral("05.03.2024"));
    FakeCatalog catalog;
    FakeDialogs dialogs;
    // Works on the fixture's settings, so tests can check the stored blocks there directly. It is
    // declared last because the three objects it uses have to exist first.
    PrinterSlots printerSlots{settings, catalog, dialogs};
};

TEST_F(PrinterSlotsTest, VanishedPrinterIsForgottenAndTheDialogOpensOnTheDefault)
{
    PrinterChoice old;
    old.printerName = QStringLiteral("Alt");
    old.paper = QStringLiteral("A5");
    // "Alt" is stored in the slot but is never added to the catalog, which makes it a printer that
    // has vanished.
    printerSlots.setChoice(2, old);
    catalog.printers << QStringLiteral("Neu");
    catalog.defaultName = QStringLiteral("Neu");
    int copies = 3;
    EXPECT_FALSE(printerSlots.choosePrinterDC(2, PrintDialogs::SetupFlags, copies));
    // The dialog starts from a blank choice: the paper size A5 is dropped along with the printer's
    // name.
    EXPECT_EQ(dialogs.shownWith, PrinterChoice());
    // A cancelled dialog leaves the caller's copy count alone.
    EXPECT_EQ(copies, 3);
    EXPECT_TRUE(settings.printerSlots[1].deviceNames.isEmpty()); // cancelled: the old printer stays forgotten
}

TEST_F(PrinterSlotsTest, AcceptedDialogStoresTheChoiceAndCopies)
{
    catalog.printers << QStringLiteral("Laser");
    PrinterChoice chosen;
    chosen.printerName = QStringLiteral("Laser");
    chosen.resolution = 300;
    dialogs.answer = PrintDialogs::Result{chosen, 4};
    int copies = 1;
    // copies is used in both directions: it goes in as 1 and comes back as the 4 from the dialog.
    const auto destination = printerSlots.choosePrinterDC(1, PrintDialogs::PrintFlags, copies);
    ASSERT_TRUE(destination);
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(destination->printerName, QStringLiteral("Laser"));
    // The resolution comes from the choice itself; the catalog would report 0 here.
    EXPECT_EQ(destination->resolution, 300);
    EXPECT_EQ(printerSlots.choice(1), chosen);
    EXPECT_EQ(settings.printerSlots[0], chosen.toBlocks());
    // the setup dialog stores too, but gives no device
    copies = 1;
    EXPECT_FALSE(printerSlots.choosePrinterDC(3, PrintDialogs::SetupFlags, copies));
    EXPECT_EQ(printerSlots.choice(3), chosen);
}

TEST_F(PrinterSlotsTest, SlotDeviceFallsBackToTheDefaultThenToAPdfFile)
{
    catalog.printers << QStringLiteral("Standard") << QStringLiteral("Etiketten");
    catalog.defaultName = QStringLiteral("Standard");
    catalog.dpi = 720;
    PrinterChoice labels;
    labels.printerName = QStringLiteral("Etiketten");
    printerSlots.setChoice(2, labels);
    EXPECT_EQ(printerSlots.createSlotDC(2)->printerName, QStringLiteral("Etiketten"));
    EXPECT_EQ(printerSlots.createSlotDC(1)->printerName, QStringLiteral("Standard"));
    // Nothing is stored in slot 1, so both the printer and its resolution are asked from the
    // catalog.
    EXPECT_EQ(printerSlots.createSlotDC(1)->resolution, 720);

    catalog.printers.removeAll(QStringLiteral("Etiketten"));
    // An empty slot falls back to the default printer, but a slot whose printer is gone does not,
    // although "Standard" is still available.
    EXPECT_FALSE(printerSlots.createSlotDC(2)); // the stored printer is gone: no device, no job

    catalog.printers.clear();
    catalog.defaultName.clear();
    EXPECT_FALSE(printerSlots.createSlotDC(1)); // no printer and no file named
    dialogs.pdfAnswer = QStringLiteral("/tmp/brief.pdf");
    const auto pdf = printerSlots.createSlotDC(1);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->kind, PrintDestination::Kind::PdfFile);
    EXPECT_EQ(pdf->pdfPath, QStringLiteral("/tmp/brief.pdf"));
    // Only the two calls made without any printer asked for a file; the vanished printer above led
    // to no question.
    EXPECT_EQ(dialogs.pdfQuestions, 2);
}

TEST_F(PrinterSlotsTest, FormsFindTheirSlots)
{
    // The whole path decides, not just the file name: Brief_A4.FOR belongs to slot 3 in /prog,
    // while the same name in /anders gets slot 1.
    EXPECT_EQ(slotForForm(settings, QStringLiteral("/prog/Brief_A4.FOR")), 3);
    EXPECT_EQ(slotForForm(settings, QStringLiteral("/prog/PaketKar.FOR")), 3);
    EXPECT_EQ(slotForForm(settings, QStringLiteral("/prog/Brief_Dl.FOR")), 4);
    EXPECT_EQ(slotForForm(settings, QStringLiteral("/prog/PaketAuf.FOR")), 2);
    EXPECT_EQ(slotForForm(settings, QStringLiteral("/prog/Ku_Lis.FOR")), 1);
    EXPECT_EQ(slotForForm(settings, QStringLiteral("/anders/Brief_A4.FOR")), 1);
    // No printer has been chosen for slot 4, yet the default settings already give it a paper size
    // and an orientation of its own.
    EXPECT_EQ(slotChoice(settings, 4).pageSize().id(), QPageSize::DLE);
    EXPECT_EQ(slotChoice(settings, 4).orientation(), QPageLayout::Landscape);
}

} // namespace
