// The kardeno executable in batch mode under odd permissions, faults and interrupts: run as another user where
// the test runs as root, with a file-size limit, with signals.
#include "KardenoProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kardeno {
namespace {

// Gives each test a directory that other users can work in. The program may run as another user
// than the test, so the directory is opened to all with 0777 and the form is made readable with
// 0644, whatever the umask of the test is.
struct BatchFaults : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setMode(dir.path(), 0777);
        work = dir.path();
        form = dir.filePath(QStringLiteral("Name.FOR"));
        writeFile(form, "Kunde: {KUNDEN.NAME}\r\n");
        setMode(form, 0644);
    }

    QTemporaryDir dir{openDirTemplate()};
    QString work;
    QString form;
};

// --- a read-only database ---

TEST_F(BatchFaults, aReadOnlyDatabaseCanBeListedSearchedPrintedAndCountedAndWritesNameTheCause)
{
    const QString folder = dir.filePath(QStringLiteral("nurlesen"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString database = folder + QStringLiteral("/Kunden.ADR");
    // Numbers that renumbering would change.
    const QByteArray records = address(10, "Meier") + address(20, "Schulz", true) + address(30, "Albers");
    writeFile(database, records);
    // The modes are set after the file is written, and the folder's last: with 0555 an ordinary
    // user can no longer create anything in it.
    setMode(database, 0444);
    setMode(folder, 0555);

    const QStringList db{QStringLiteral("--db"), database, QStringLiteral("--program-dir"), work};
    // Root is not held back by permission bits, so the program has to run as an ordinary user for
    // the modes above to count. The command must come first, so the common options are appended.
    const auto run = [&](const QStringList& arguments) {
        KardenoProcess kardeno(work);
        kardeno.asUser(Nobody, Nobody);
        return kardeno.run(arguments + db);
    };

    ProcessRun r = run({QStringLiteral("list")});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("\tMeier\t") && r.out.contains("\tAlbers\t")) << r.out.constData();
    // The search ignores case: "name=alb" finds Albers. That Meier is absent shows that it really
    // filters.
    r = run({QStringLiteral("search"), QStringLiteral("name=alb")});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("\tAlbers\t") && !r.out.contains("Meier")) << r.out.constData();
    r = run({QStringLiteral("stats")});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("Kunden:")) << r.out.constData();
    // The PDF goes beside the read-only folder, into the directory open to all, so only the
    // database is out of reach for writing.
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    r = run({QStringLiteral("print"), QStringLiteral("--form"), form, QStringLiteral("--all"), QStringLiteral("--pdf"),
             pdf});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));

    // Writing is refused with its cause and the file.
    r = run({QStringLiteral("renumber")});
    // Status 1 is a failure at work, not a wrong call. The path in the message begins with the
    // name of a work file in the database's folder, so the user learns where the write was
    // refused.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Zugriff verweigert: ") + folder +
                                                  QStringLiteral("/Renumber-")))
        << r.err.constData();
    r = run({QStringLiteral("cleanup")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Zugriff verweigert: ") + folder +
                                                  QStringLiteral("/Cleanup-")))
        << r.err.constData();
    r = run({QStringLiteral("sort"), QStringLiteral("--field"), QStringLiteral("Name")});
    EXPECT_EQ(r.status, 1);
    // The sort puts its own headline before the cause, so both lines are checked together.
    EXPECT_TRUE(r.err.contains("Es ist ein Fehler beim kopieren aufgetreten!\nZugriff verweigert: "))
        << r.err.constData();

    EXPECT_EQ(readFile(database), records);
    // QDir::Hidden makes a left-over dot file show up as well.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kunden.ADR")});
    // Gives the owner write permission back, without which the temporary directory could not
    // delete the database in this folder.
    setMode(folder, 0755);
}

// --- owner, group and mode of a replaced database ---

TEST_F(BatchFaults, aGroupMemberSortsAnotherUsersDatabaseAndTheGroupKeepsItsAccess)
{
    // Handing files to other users and running programs as them both need root.
    if (!runningAsRoot())
        GTEST_SKIP() << "needs other users: run as root";
    // Plain numbers are enough for chown, so no accounts with these ids have to exist. All three
    // differ, so a mix-up of owner and group would show.
    constexpr uid_t Owner = 4242;
    constexpr uid_t Colleague = 4244;
    constexpr gid_t Office = 4243;
    const QString shared = dir.filePath(QStringLiteral("Buero"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), Owner, Office), 0);
    // The set-group-ID bit gives new files in the folder the group Office instead of their
    // creator's, and group write permission lets members create them.
    setMode(shared, 02775);
    const QString database = shared + QStringLiteral("/Kunden.ADR");
    writeFile(database, address(1, "Weber") + address(2, "Albers"));
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), Owner, Office), 0);
    setMode(database, 0664);

    const QStringList sort{
        QStringLiteral("sort"),    QStringLiteral("--db"), database, QStringLiteral("--program-dir"), work,
        QStringLiteral("--field"), QStringLiteral("Name")};
    KardenoProcess sorter(work);
    // Nobody is neither the owner nor has Office as main group; access comes only through the
    // additional group.
    sorter.asUser(Nobody, Nobody, {Office});
    ProcessRun r = sorter.run(sort);
    ASSERT_EQ(r.status, 0) << r.err.constData();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &info), 0);
    // The owner is not checked here, as an ordinary user cannot give a file to somebody else.
    // Group and mode are what the colleagues' access depends on.
    EXPECT_EQ(info.st_gid, Office);
    // The mask drops the file type, which stat returns in the same field, and keeps the permission
    // and special bits.
    EXPECT_EQ(info.st_mode & 07777, 0664u);

    // The next member of the group still reads and writes it.
    KardenoProcess colleague(work);
    colleague.asUser(Colleague, Colleague, {Office});
    r = colleague.run(
        {QStringLiteral("renumber"), QStringLiteral("--db"), database, QStringLiteral("--program-dir"), work});
    EXPECT_EQ(r.status, 0) << r.err.constData();

    // Root's sort of a user's private database leaves it the user's.
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), Owner, Office), 0);
    setMode(database, 0640);
    // Without asUser the program runs as root, like the test itself at this point.
    KardenoProcess root(work);
    r = root.run(sort + QStringList{QStringLiteral("--descending")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &info), 0);
    // If the sorted file belonged to root and root's group, mode 0640 would shut out its user and
    // the whole office.
    EXPECT_EQ(info.st_uid, Owner);
    EXPECT_EQ(info.st_gid, Office);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// --- the temporary directory ---

TEST_F(BatchFaults, withoutTempTheWorkFilesGoToTmpdirAndAFallbackDirectoryIsGoneAfterwards)
{
    // The program directory is one of its own and starts empty, so any work file put there would
    // be seen.
    const QString program = dir.filePath(QStringLiteral("programm"));
    const QString tmpdir = dir.filePath(QStringLiteral("tmpdir"));
    ASSERT_TRUE(QDir().mkdir(program) && QDir().mkdir(tmpdir));
    const QString database = dir.filePath(QStringLiteral("Kunden.ADR"));
    writeFile(database, address(1, "Meier"));
    const QStringList print{QStringLiteral("print"),
                            QStringLiteral("--db"),
                            database,
                            QStringLiteral("--program-dir"),
                            program,
                            QStringLiteral("--form"),
                            form,
                            QStringLiteral("--all"),
                            QStringLiteral("--pdf"),
                            dir.filePath(QStringLiteral("a.pdf"))};
    // The program runs as the same user as the test here, so the test's user id gives the expected
    // directory name.
    const QString own = QStringLiteral("kardeno-%1").arg(::getuid());

    KardenoProcess kardeno(work);
    // TEMP has to go, or the work files would not be looked for in TMPDIR.
    kardeno.environment.remove(QStringLiteral("TEMP"));
    kardeno.environment.insert(QStringLiteral("TMPDIR"), tmpdir);
    ProcessRun r = kardeno.run(print);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    const QStringList ours{QStringLiteral("kardeno-*")};
    // The directory with the usual name stays after the program has ended, and it is the only one.
    EXPECT_EQ(QDir(tmpdir).entryList(ours, QDir::AllEntries), QStringList{own});
    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // The usual name taken by something else: a directory with a random name, removed when the program ends.
    QDir(tmpdir + QLatin1Char('/') + own).removeRecursively();
    // A plain file under that name keeps the program from using or creating the directory.
    writeFile(tmpdir + QLatin1Char('/') + own, "fremd");
    KardenoProcess again(work);
    again.environment.remove(QStringLiteral("TEMP"));
    again.environment.insert(QStringLiteral("TMPDIR"), tmpdir);
    r = again.run(print);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    // The list is the same as before, so no second kardeno- entry is left, and the next check
    // shows that the foreign file was not replaced by a directory.
    EXPECT_EQ(QDir(tmpdir).entryList(ours, QDir::AllEntries), QStringList{own});
    EXPECT_TRUE(QFileInfo(tmpdir + QLatin1Char('/') + own).isFile());
}

// --- print failures ---

TEST_F(BatchFaults, aPrintThatFailsSaysSoOnceLeavesNoOutputAndExitsWithOne)
{
    const QString database = dir.filePath(QStringLiteral("Kunden.ADR"));
    QByteArray records;
    // Numbers 1 to 300 with the names Kunde0 to Kunde299, enough pages to run into the size limit
    // below.
    for (int i = 0; i < 300; ++i)
        records += address(i + 1, "Kunde" + QByteArray::number(i));
    writeFile(database, records);
    const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));

    // The new file has to come first, since the second pass creates the PDF that the first expects
    // to be missing.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "new file");
        if (existing)
            writeFile(pdf, "die alte Ausgabe");
        KardenoProcess kardeno(work);
        kardeno.withFileSizeLimit(24 * 1024); // the spool outgrows it after some pages
        const ProcessRun r =
            kardeno.run({QStringLiteral("print"), QStringLiteral("--db"), database, QStringLiteral("--program-dir"),
                         work, QStringLiteral("--form"), form, QStringLiteral("--all"), QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(r.status, 1);
        // One message for the whole job, however many pages or writes fail.
        EXPECT_EQ(r.err.count("Systemfehler beim Drucken"), 1) << r.err.constData();
        EXPECT_TRUE(r.err.contains("nichts gedruckt")) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
        if (existing)
            EXPECT_EQ(readFile(pdf), "die alte Ausgabe");
        else
            EXPECT_FALSE(QFileInfo::exists(pdf));
        // The pattern ends in a star so that it also finds unfinished output whose name goes on
        // after .pdf.
        EXPECT_EQ(QDir(work).entryList({QStringLiteral("*.pdf*")}, QDir::Files),
                  existing ? QStringList{QStringLiteral("brief.pdf")} : QStringList());
    }
}

// --- interrupts ---

TEST_F(BatchFaults, anInterruptedSortOrCleanupRemovesItsUnfinishedFileAndExitsWithTheSignalsStatus)
{
    const QString database = dir.filePath(QStringLiteral("Kunden.ADR"));
    QByteArray records;
    // So many that sorting and cleaning take long enough to be caught in the middle.
    constexpr int Addresses = 200000;
    records.reserve(qsizetype(Addresses) * AddressRecord::Size);
    // 7919 and 200000 have no common factor, so every name number from 0 to 199999 occurs once,
    // but out of order: 0, 7919, 15838 and so on, with 197975 followed by 5894. The largest
    // product, 199999 * 7919 = 1583792081, still fits in an int.
    for (int i = 0; i < Addresses; ++i)
        records += address(i + 1, "N" + QByteArray::number((i * 7919) % Addresses), i == 5);

    const struct {
        const char* command;
        const char* tempPattern;
        int signal;
    } cases[] = {
        {"sort", "ABCSort-*.TMP", SIGINT},
        {"sort", "ABCSort-*.TMP", SIGTERM},
        {"cleanup", "Cleanup-*.TMP", SIGINT},
        {"cleanup", "Cleanup-*.TMP", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with signal " << c.signal);
        // Written anew for each case, so that no case depends on how the one before it ended.
        writeFile(database, records);
        KardenoProcess kardeno(work);
        QStringList arguments{QString::fromLatin1(c.command), QStringLiteral("--db"), database,
                              QStringLiteral("--program-dir"), work};
        // Wrapped in a QByteArray because == on two char pointers would compare addresses. Only
        // sort is given a field.
        if (QByteArray(c.command) == "sort")
            arguments << QStringLiteral("--field") << QStringLiteral("Name");
        kardeno.start(arguments);
        ASSERT_TRUE(kardeno.process.waitForStarted(10000));

        // Caught at work: the unfinished file is there.
        QElapsedTimer waited;
        waited.start();
        const QStringList pattern{QString::fromLatin1(c.tempPattern)};
        // Looks every 200 microseconds, as the work file may exist only briefly, and gives up
        // after 60 seconds.
        while (QDir(work).entryList(pattern, QDir::Files).isEmpty() && waited.elapsed() < 60000 &&
               kardeno.process.state() == QProcess::Running)
            QThread::usleep(200);
        const pid_t pid = pid_t(kardeno.process.processId());
        // Ends the test before any signal is sent if there was nothing to interrupt. While the
        // program is stopped, the second signal stays pending and is delivered when SIGCONT lets
        // it go on, so the work cannot finish in between.
        ASSERT_FALSE(QDir(work).entryList(pattern, QDir::Files).isEmpty()) << "never saw the unfinished file";
        ::kill(pid, SIGSTOP); // holds it at work while the signal is sent
        ::kill(pid, c.signal);
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(kardeno.process.waitForFinished(120000));

        const ProcessRun r = kardeno.finished();
        // The convention of the shells: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
        EXPECT_EQ(r.status, 128 + c.signal) << r.err.constData();
        EXPECT_TRUE(r.err.contains("Abgebrochen durch das Signal")) << r.err.constData();
        EXPECT_EQ(QDir(work).entryList(pattern, QDir::Files), QStringList());
        // EXPECT_TRUE instead of EXPECT_EQ, which would print both databases in full on a failure.
        EXPECT_TRUE(readFile(database) == records) << "the database was changed";
    }
}

} // namespace
} // namespace kardeno
