// The outputs of the kardeno executable in batch mode: a file is replaced only by a whole new one, a FIFO or device
// is written into, a file the program reads is never overwritten, readers take regular files only, work files of
// killed runs go with the next start, and every system error reads in German, also under an English locale.
#include "../FifosAndDevices.h"
#include "KardenoProcess.h"
#include "platform/OutputFile.h"
#include "platform/WorkFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kardeno {
namespace {

// English system texts: what the program shows must not be one of them.
const char* const EnglishTexts[] = {"Is a directory",     "No space left", "File too large",
                                    "Input/output error", "No such file",  "Permission denied"};

// Gives each test a fresh directory with a form, an export definition and a database of 40
// addresses. The same directory is the child's working directory, its TEMP and its program
// directory, so whatever a run leaves behind shows up there and can be compared with a fixed list.
struct Outputs : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        work = dir.path();
        form = file(QStringLiteral("Name.FOR"));
        writeFile(form, "Kunde: {KUNDEN.NAME}\r\n");
        definition = file(QStringLiteral("Liste.EXP"));
        writeFile(definition, "{LISTE.[KUNDEN.NUMMER];[KUNDEN.NAME]}\r\n");
        database = file(QStringLiteral("Kunden.ADR"));
        writeAddresses(database, 40);
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    // Numbers count up from firstNumber while names count from zero, so with the default the first
    // record is number 1 with the name Kunde0. That is why exports are expected to begin with
    // 1;Kunde0.
    static void writeAddresses(const QString& path, int count, int firstNumber = 1)
    {
        QByteArray records;
        records.reserve(qsizetype(count) * AddressRecord::Size);
        for (int i = 0; i < count; ++i)
            records += address(firstNumber + i, "Kunde" + QByteArray::number(i));
        writeFile(path, records);
    }

    // The C locale, whose system texts are English.
    static void inEnglish(KardenoProcess& process)
    {
        process.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    }
    QStringList db() const { return {QStringLiteral("--db"), database, QStringLiteral("--program-dir"), work}; }
    QStringList exportTo(const QString& out) const
    {
        return QStringList{QStringLiteral("export"), QStringLiteral("--definition"), definition,
                           QStringLiteral("--all"),  QStringLiteral("--out"),        out} +
               db();
    }
    QStringList printTo(const QString& pdf) const
    {
        return QStringList{QStringLiteral("print"), QStringLiteral("--form"), form,
                           QStringLiteral("--all"), QStringLiteral("--pdf"),  pdf} +
               db();
    }
    QStringList labelsTo(const QString& pdf) const
    {
        return QStringList{QStringLiteral("labels"), QStringLiteral("--form"), form,
                           QStringLiteral("--all"),  QStringLiteral("--pdf"),  pdf} +
               db();
    }

    // Runs the command; a run that does not end in time is ended and counts as hanging (status -2).
    ProcessRun runWithin(KardenoProcess& process, const QStringList& arguments, int milliseconds = 60000) const
    {
        process.start(arguments);
        if (!process.process.waitForFinished(milliseconds)) {
            process.process.kill();
            process.process.waitForFinished(10000);
            // The value -2 differs from the -1 that finished gives for a child ended by a signal,
            // so a hang and a crash can be told apart. What the child wrote before is dropped.
            return {-2, {}, {}};
        }
        return process.finished();
    }
    ProcessRun run(const QStringList& arguments) const
    {
        KardenoProcess process(work);
        inEnglish(process);
        return runWithin(process, arguments);
    }

    // Everything in the directory, hidden files too.
    QStringList entries(const QString& path) const
    {
        // QDir::System is needed for FIFOs and devices to be listed on Unix. Sorting by name lets
        // the tests compare the result with a fixed list.
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList entriesBesideWork() const
    {
        QStringList names = entries(work);
        // The name is built from the test's own uid, which fits because no run in these tests
        // switches to another user.
        names.removeAll(QStringLiteral("kardeno-%1").arg(::getuid())); // the private temporary directory
        return names;
    }

    // Useful only together with inEnglish: under the C locale a system text passed on unchanged
    // would be one of these English ones.
    static void expectGerman(const QByteArray& err)
    {
        for (const char* english : EnglishTexts)
            EXPECT_FALSE(err.contains(english)) << err.constData();
    }

    QTemporaryDir dir;
    QString work;
    QString form;
    QString definition;
    QString database;
};

// --- an output over one of the program's own inputs ---

TEST_F(Outputs, AnOutputThatIsOneOfTheProgramsInputsIsRefusedBeforeAnythingIsWritten)
{
    // The special, multimedia, appointment and configuration files are never given as inputs
    // below; the program has to find them through the database and the program directory. The list
    // and the layout are passed by option.
    writeFile(file(QStringLiteral("Kunden.ARS")), "Spezialdaten");
    writeFile(file(QStringLiteral("Kunden.ARM")), "Multimedia");
    writeFile(file(QStringLiteral("Termine.ADT")), "");
    writeFile(file(QStringLiteral("ZEKKarde.CFG")), "keine Konfiguration\r\n");
    writeFile(file(QStringLiteral("Nummern.LST")), "0\r\n1\r\n");
    writeFile(file(QStringLiteral("Bogen.AUF")), "2\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nN\r\n0\r\nN\r\n");
    // Two harmless names for input files: a hard link to the database and a symbolic link to the
    // special file. A comparison of paths would miss both, so the refusal has to go by the file
    // behind the name.
    ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(file("Kopie.TXT")).constData()), 0);
    ASSERT_TRUE(QFile::link(file(QStringLiteral("Kunden.ARS")), file(QStringLiteral("Verweis.TXT"))));
    const QString pictures = file(QStringLiteral("Bilder"));
    ASSERT_TRUE(QDir().mkdir(pictures));
    // With --png the target is a directory and the program chooses the file names in it. The name
    // of the first page is a hard link to the database here, so writing that page would hit the
    // database although the directory itself looks harmless.
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                     QFile::encodeName(pictures + QStringLiteral("/Seite-0001.png")).constData()),
              0);

    // Taken after all files and links exist. Directories are skipped, which is why the linked
    // picture is checked separately after each run.
    QMap<QString, QByteArray> before;
    for (const QString& name : entries(work)) {
        if (QFileInfo(file(name)).isFile())
            before[name] = readFile(file(name));
    }
    const QStringList printForm{QStringLiteral("print"), QStringLiteral("--form"), form};
    const QStringList labels{QStringLiteral("labels"), QStringLiteral("--form"), form, QStringLiteral("--all")};
    const struct {
        const char* name;
        QStringList arguments;
        // The path the message must show is the one given by the user, so for a link it is the
        // link's name and not that of the file behind it. For pictures it is the directory.
        QString refused;
        const char* what;
    } cases[] = {
        {"export over the database", exportTo(database), database, "Adressendatei"},
        {"export over a hard link of it", exportTo(file("Kopie.TXT")), file("Kopie.TXT"), "Adressendatei"},
        {"export through a link to the special file", exportTo(file("Verweis.TXT")), file("Verweis.TXT"),
         "Spezialdatei"},
        {"export over the configuration", exportTo(file("ZEKKarde.CFG")), file("ZEKKarde.CFG"), "Konfigurationsdatei"},
        {"export over the appointments", exportTo(file("Termine.ADT")), file("Termine.ADT"), "Termindatei"},
        {"export over its definition", exportTo(definition), definition, "Exportdefinition"},
        {"export over its list",
         QStringList{QStringLiteral("export"), QStringLiteral("--definition"), definition, QStringLiteral("--list"),
                     file("Nummern.LST"), QStringLiteral("--out"), file("Nummern.LST")} +
             db(),
         file("Nummern.LST"), "Listendatei"},
        {"print over the database", printTo(database), database, "Adressendatei"},
        {"print over its form", printTo(form), form, "Formular"},
        {"print over its list",
         printForm +
             QStringList{QStringLiteral("--list"), file("Nummern.LST"), QStringLiteral("--pdf"), file("Nummern.LST")} +
             db(),
         file("Nummern.LST"), "Listendatei"},
        {"labels over the multimedia file", labelsTo(file("Kunden.ARM")), file("Kunden.ARM"), "Multimediadatei"},
        {"labels over the layout",
         labels +
             QStringList{QStringLiteral("--layout"), file("Bogen.AUF"), QStringLiteral("--pdf"), file("Bogen.AUF")} +
             db(),
         file("Bogen.AUF"), "Aufkleberdatei"},
        {"pictures over the database",
         printForm + QStringList{QStringLiteral("--all"), QStringLiteral("--png"), pictures} + db(), pictures,
         "Adressendatei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun r = run(c.arguments);
        // A refused target gives status 2, while the other tests here expect 1 for errors met when
        // opening or writing files.
        EXPECT_EQ(r.status, 2) << r.err.constData();
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.contains(QStringLiteral("Diese Datei liest das Programm selbst!"))) << r.err.constData();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.what) + QStringLiteral(": ") + c.refused)) << r.err.constData();
        // Compares every file after each case, not just the refused one, because a run could also
        // damage another input before it stops.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(readFile(file(it.key())), it.value()) << it.key().toStdString();
        EXPECT_EQ(readFile(pictures + QStringLiteral("/Seite-0001.png")), before[QStringLiteral("Kunden.ADR")]);
        // No further page may have been written beside the linked one.
        EXPECT_EQ(entries(pictures), QStringList{QStringLiteral("Seite-0001.png")});
    }
}

// --- outputs written whole or not at all ---

TEST_F(Outputs, AFullDiskKeepsTheOldExportAndTheOldPicturesWholeAndSaysSoInGerman)
{
    // The export has to outgrow its limit: each line holds at least the eight characters of
    // 1;Kunde0, so 3000 lines make at least 24000 bytes, more than the 20000 allowed.
    writeAddresses(database, 3000);
    const QString out = file(QStringLiteral("export.txt"));
    writeFile(out, "die alte Ausgabe");
    const QString pictures = file(QStringLiteral("Bilder"));
    ASSERT_TRUE(QDir().mkdir(pictures));
    // The old pictures bear page names of the program's own pattern, so a run that wrote its pages
    // directly would overwrite them. The page number must stay a single digit to fit behind the
    // three zeros.
    for (int page = 1; page <= 8; ++page)
        writeFile(pictures + QStringLiteral("/Seite-000%1.png").arg(page), "altes Bild " + QByteArray::number(page));
    const QStringList oldPictures = entries(pictures);
    const QStringList printPictures{QStringLiteral("print"), QStringLiteral("--form"), form,
                                    QStringLiteral("--all"), QStringLiteral("--png"),  pictures};

    // A file-size limit stands in for the full disk. It bounds each file by itself and not their
    // sum, so for the pictures it has to lie between the size of the first page and that of a
    // later one.
    const struct {
        const char* name;
        QStringList arguments;
        rlim_t limit;
    } cases[] = {
        {"export", exportTo(out), 20000},
        {"pictures", printPictures + db(), 3000}, // the first picture fits, a later one does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KardenoProcess process(work);
        inEnglish(process);
        process.withFileSizeLimit(c.limit);
        const ProcessRun r = runWithin(process, c.arguments);
        // Status 1 also shows that the program reported the error itself: by default the signal
        // SIGXFSZ ends a process that writes past its limit, and that would give -1.
        EXPECT_EQ(r.status, 1) << r.err.constData();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Die Datei ist zu groß"))) << r.err.constData();
        expectGerman(r.err);
        EXPECT_EQ(readFile(out), "die alte Ausgabe");
        // The set of pictures is replaced as a whole or not at all. The first new page could be
        // written in full, and still the old first page has to be there.
        EXPECT_EQ(entries(pictures), oldPictures);
        for (int page = 1; page <= 8; ++page)
            EXPECT_EQ(readFile(pictures + QStringLiteral("/Seite-000%1.png").arg(page)),
                      "altes Bild " + QByteArray::number(page));
        // The listing includes hidden files, so a work file left behind by the failed run would
        // show up here.
        EXPECT_EQ(entriesBesideWork(), (QStringList{"Bilder", "Kunden.ADR", "Liste.EXP", "Name.FOR", "export.txt"}));
    }
}

// Killed while it writes: the old file stays whole; the next export to that name takes the leftover away.
TEST_F(Outputs, AKilledExportKeepsTheOldFile)
{
    // Long lines and 200000 addresses make the export run long enough to be caught in the middle.
    writeFile(definition, "{LISTE.[KUNDEN.NUMMER];[KUNDEN.NAME];ein langer Text, damit viel geschrieben wird, "
                          "viel mehr als eine Zeile sonst braucht}\r\n");
    writeAddresses(database, 200000);
    const QString out = file(QStringLiteral("export.txt"));
    writeFile(out, "die alte Ausgabe");

    KardenoProcess process(work);
    inEnglish(process);
    process.start(exportTo(out));
    ASSERT_TRUE(process.process.waitForStarted(10000));
    // The wchar counter in this file adds up the bytes the process has handed to write calls,
    // whether or not they have reached the disk, so progress can be seen without knowing the name
    // of any work file.
    const QString io = QStringLiteral("/proc/%1/io").arg(process.process.processId());
    // Caught at work: it has written some megabytes (the list file of the selection and part of the export).
    QElapsedTimer waited;
    waited.start();
    qint64 written = 0;
    // Ends when 8 MiB (8388608 bytes) are counted, after two minutes, or when the child stops
    // running. The assertion after the loop tells the first case from the others, as a kill before
    // any real writing would prove nothing.
    while (written < 8 << 20 && waited.elapsed() < 120000 && process.process.state() == QProcess::Running) {
        QFile counters(io);
        if (counters.open(QIODevice::ReadOnly)) {
            // From a line such as "wchar: 9000000" the six characters of the label are cut off and
            // the rest is read as a number.
            for (const QByteArray& line : counters.readAll().split('\n'))
                if (line.startsWith("wchar:"))
                    written = line.mid(6).trimmed().toLongLong();
        }
        QThread::usleep(200);
    }
    ASSERT_GE(written, 8 << 20) << "it never wrote that much";
    ::kill(pid_t(process.process.processId()), SIGKILL);
    ASSERT_TRUE(process.process.waitForFinished(60000));
    EXPECT_EQ(readFile(out), "die alte Ausgabe");

    // Two addresses keep the second run short; it uses the same output name, because that is what
    // must clear the leftover.
    writeAddresses(database, 2);
    const ProcessRun r = run(exportTo(out));
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // The semicolon after the name comes from the longer definition written above, so this is the
    // new export and not the old text.
    EXPECT_TRUE(readFile(out).startsWith("1;Kunde0;")) << readFile(out).left(100).constData();
    // Neither the killed run nor the second one may leave a work file, hidden or not.
    EXPECT_EQ(entriesBesideWork(), (QStringList{"Kunden.ADR", "Liste.EXP", "Name.FOR", "export.txt"}));
}

TEST_F(Outputs, AKilledRenumberingChangesNoNumber)
{
    const int Addresses = 200000;
    // The old numbers begin at 500000 and the new ones run from 1 to 200000. The two ranges do not
    // overlap, so even a single renumbered record would differ from the copy kept in before.
    writeAddresses(database, Addresses, 500000); // every number changes
    const QByteArray before = readFile(database);

    KardenoProcess process(work);
    inEnglish(process);
    process.start(QStringList{QStringLiteral("renumber")} + db());
    ASSERT_TRUE(process.process.waitForStarted(10000));
    const QString io = QStringLiteral("/proc/%1/io").arg(process.process.processId());
    QElapsedTimer waited;
    waited.start();
    qint64 written = 0;
    // Waits for 20 MiB (20971520 bytes) in the same way as the export test. Should the renumbering
    // be complete before the kill, the comparison below fails, so a late kill cannot pass
    // unnoticed.
    while (written < 20 << 20 && waited.elapsed() < 120000 && process.process.state() == QProcess::Running) {
        QFile counters(io);
        if (counters.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : counters.readAll().split('\n'))
                if (line.startsWith("wchar:"))
                    written = line.mid(6).trimmed().toLongLong();
        }
        QThread::usleep(200);
    }
    ASSERT_GE(written, 20 << 20) << "it never wrote that much";
    ::kill(pid_t(process.process.processId()), SIGKILL);
    ASSERT_TRUE(process.process.waitForFinished(60000));
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // databases.
    EXPECT_TRUE(readFile(database) == before) << "some records were renumbered";

    const ProcessRun r = run(QStringList{QStringLiteral("renumber")} + db());
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QByteArray after = readFile(database);
    AddressRecord last;
    // The last record is the last Size bytes of the file. Its number must equal the count of
    // addresses, 200000, which shows that the second run went through to the end.
    last.bytes = after.right(AddressRecord::Size);
    EXPECT_EQ(last.field(AddressRecord::Kundennummer), QByteArray::number(Addresses));
    EXPECT_EQ(entriesBesideWork(), (QStringList{"Kunden.ADR", "Liste.EXP", "Name.FOR"}));
}

// --- a FIFO, a device or a directory as the target ---

TEST_F(Outputs, AFifoOrADeviceIsWrittenIntoAndADirectoryIsRefused)
{
    const QString fifo = file(QStringLiteral("rohr"));
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString full = file(QStringLiteral("voll"));
    // Creating a device node usually needs root. Where it fails, the checks on the full device are
    // left out and the rest of the test still runs.
    const bool devices = test::makeFullDevice(full);
    const QString folder = file(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkdir(folder));

    const struct {
        const char* name;
        // A pointer to one of the fixture's const methods, so that the same steps run for all
        // three commands; it is called through this.
        QStringList (Outputs::*command)(const QString&) const;
        const char* start; // how the output begins
    } commands[] = {
        {"export", &Outputs::exportTo, "1;Kunde0"},
        {"print", &Outputs::printTo, "%PDF"},
        {"labels", &Outputs::labelsTo, "%PDF"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        // The reader has to exist before the command starts: opening a FIFO for writing normally
        // waits for a reader, and run returns only when the child has ended. Each command gets a
        // reader of its own, and finish hands over what arrived.
        test::FifoReader reader(fifo);
        ProcessRun r = run((this->*command.command)(fifo));
        const QByteArray read = reader.finish();
        EXPECT_EQ(r.status, 0) << r.err.constData();
        EXPECT_TRUE(read.startsWith(command.start)) << read.left(20).constData();
        // Had the output been put in place by a rename, a regular file would now stand where the
        // FIFO was.
        EXPECT_TRUE(test::isFifo(fifo));

        r = run((this->*command.command)(folder));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Der Name bezeichnet ein Verzeichnis")))
            << r.err.constData();
        expectGerman(r.err);
        // The refused directory must stay empty, without a work file inside it.
        EXPECT_EQ(entries(folder), QStringList());

        if (devices) {
            r = run((this->*command.command)(full));
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Kein Platz mehr auf dem Datenträger")))
                << r.err.constData();
            expectGerman(r.err);
            // A failed write must not remove or replace the device node.
            EXPECT_TRUE(test::isCharacterDevice(full));
        }
        // In the order of the sorted listing; voll sorts after rohr, so it can simply be appended.
        QStringList expected{"Kunden.ADR", "Liste.EXP", "Name.FOR", "ordner", "rohr"};
        if (devices)
            expected << QStringLiteral("voll");
        EXPECT_EQ(entriesBesideWork(), expected);
    }
}

// --- readers ---

TEST_F(Outputs, AFifoAsALayoutOrAppointmentFileIsRefusedWithoutWaiting)
{
    // Nobody writes to these FIFOs, so a plain open for reading would wait without end. The
    // program has to notice the kind of file before it waits for data.
    const QString layout = file(QStringLiteral("Bogen.AUF"));
    ASSERT_TRUE(test::makeFifo(layout));
    ASSERT_TRUE(test::makeFifo(file(QStringLiteral("Termine.ADT"))));
    const struct {
        const char* name;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"layout",
         QStringList{QStringLiteral("labels"), QStringLiteral("--form"), form, QStringLiteral("--all"),
                     QStringLiteral("--layout"), layout, QStringLiteral("--pdf"), file(QStringLiteral("a.pdf"))} +
             db(),
         "Ich kann die Aufkleberdatei"},
        {"appointments", {QStringLiteral("termine"), QStringLiteral("--program-dir"), work}, "Die Termindatei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KardenoProcess process(work);
        inEnglish(process);
        // The shorter limit of 20 seconds turns a waiting program into status -2, which the check
        // below tells apart from the expected 1.
        const ProcessRun r = runWithin(process, c.arguments, 20000);
        EXPECT_EQ(r.status, 1) << "-2 is a hang; " << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("FIFO"))) << r.err.constData();
    }
}

// --- work files of killed runs ---

TEST_F(Outputs, TheNextStartRemovesTheWorkFilesOfKilledRunsOnly)
{
    // 3000 addresses keep the print job busy long enough for its spool file to be seen.
    writeAddresses(database, 3000);
    const QString privateDir = file(QStringLiteral("kardeno-%1").arg(::getuid()));
    KardenoProcess printing(work);
    printing.start(printTo(file(QStringLiteral("a.pdf"))));
    ASSERT_TRUE(printing.process.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    const QStringList spools{QStringLiteral("Druck-*.pdf")};
    // Looks every 200 microseconds until the spool file appears, and gives up after a minute or
    // when the printing has ended.
    while (QDir(privateDir).entryList(spools, QDir::Files).isEmpty() && waited.elapsed() < 60000 &&
           printing.process.state() == QProcess::Running)
        QThread::usleep(200);
    ASSERT_FALSE(QDir(privateDir).entryList(spools, QDir::Files).isEmpty()) << "never saw the spool file";
    ::kill(pid_t(printing.process.processId()), SIGKILL);
    ASSERT_TRUE(printing.process.waitForFinished(60000));
    // Listed again after the kill, because the program could have removed the file in the
    // meantime. Exactly one must remain for the test to mean anything.
    const QStringList leftSpool = QDir(privateDir).entryList(spools, QDir::Files);
    ASSERT_EQ(leftSpool.size(), 1);

    // A configuration save killed before its rename, in a process of its own.
    const QString config = file(QStringLiteral("ZEKKarde.CFG"));
    writeFile(config, "die alte Konfiguration\r\n");
    // The child writes part of a new configuration and kills itself, so no destructor can tidy up.
    // If opening or writing fails it leaves through _exit, which skips the exit handlers inherited
    // from the test, and the WIFSIGNALED check in the parent then fails.
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        OutputFile save(config);
        if (save.open() && save.write("die neue") > 0)
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList leftConfig =
        QDir(work).entryList({QStringLiteral(".ZEKKarde.CFG-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(leftConfig.size(), 1);

    // What a running program holds, and files of other names, stay.
    const WorkFile runningSpool = createWorkFile(privateDir, QStringLiteral("Druck-"), QStringLiteral(".pdf"));
    ASSERT_GE(runningSpool.fd, 0);
    OutputFile runningSave(config);
    ASSERT_TRUE(runningSave.open());
    // Taken once runningSave is open; the run below has to leave exactly this state.
    const QStringList runningConfig =
        QDir(work).entryList({QStringLiteral(".ZEKKarde.CFG-*")}, QDir::Files | QDir::Hidden);
    // This name matches the Druck-*.pdf pattern too but is an ordinary document, so prefix and
    // suffix are not enough to mark a file as a work file.
    writeFile(privateDir + QStringLiteral("/Druck-Rechnung.pdf"), "ein Brief");
    writeFile(file(QStringLiteral("ZEKKarde.CFG.alt")), "eine Sicherung");

    // The list command neither prints nor saves a configuration, so the clearing must belong to
    // the start of the program and not to those commands.
    const ProcessRun r = run(QStringList{QStringLiteral("list")} + db());
    EXPECT_EQ(r.status, 0) << r.err.constData();
    const QStringList spoolsNow = QDir(privateDir).entryList(spools, QDir::Files);
    EXPECT_FALSE(spoolsNow.contains(leftSpool.first()));
    EXPECT_TRUE(spoolsNow.contains(QFileInfo(runningSpool.path).fileName()));
    EXPECT_TRUE(spoolsNow.contains(QStringLiteral("Druck-Rechnung.pdf")));
    EXPECT_EQ(QDir(work).entryList({QStringLiteral(".ZEKKarde.CFG-*")}, QDir::Files | QDir::Hidden), runningConfig);
    EXPECT_NE(runningConfig, leftConfig);
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("ZEKKarde.CFG.alt"))));
    // Neither the killed save nor the one still open has been completed, so the old text must
    // still be there.
    EXPECT_EQ(readFile(config), "die alte Konfiguration\r\n");
    ::close(runningSpool.fd);
}

} // namespace
} // namespace kardeno
