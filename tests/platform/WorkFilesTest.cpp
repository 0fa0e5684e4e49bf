// Work files and directories of the program's own: made locked, and taken away only as leftovers of ended runs.
#include "platform/WorkFiles.h"
#include "../FileSizeLimit.h"
#include "../FifosAndDevices.h"
#include "platform/OutputFileSet.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kardeno {
namespace {

// The mask drops the file type bits of st_mode and keeps the permission bits. A failed stat is
// recorded as a test failure and yields 0, because info starts zeroed.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

constexpr uid_t Nobody = 65534;

// The ASSERT macros return from this helper only, and need it to be void. A failure marks the test
// as failed, but the caller runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so a missing file shows up only where the expected
// content is not empty.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden is needed for names with a leading dot, such as those made from ".neu-". The result is
// sorted by name, so a list compared with it must be in that order too.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(WorkFiles, NamesOfTheirOwnFormLockedWhileOpen)
{
    QTemporaryDir dir;
    const WorkFile first = createWorkFile(dir.path(), QStringLiteral("Druck-"), QStringLiteral(".pdf"));
    const WorkFile second = createWorkFile(dir.path(), QStringLiteral("Druck-"), QStringLiteral(".pdf"));
    ASSERT_GE(first.fd, 0);
    ASSERT_GE(second.fd, 0);
    EXPECT_NE(first.path, second.path);
    for (const WorkFile& file : {first, second}) {
        EXPECT_TRUE(isWorkFileName(QFileInfo(file.path).fileName(), QStringLiteral("Druck-"), QStringLiteral(".pdf")));
        EXPECT_EQ(modeOf(file.path), 0600u);
        // Someone else cannot lock it: it counts as in use.
        const int other = ::open(QFile::encodeName(file.path).constData(), O_RDONLY);
        // The second open has an open file description of its own, so flock sees a conflict even
        // within one process. Without LOCK_NB the call would wait for the lock that this very test
        // holds.
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }
    // Exactly six letters or digits belong between prefix and suffix: "a1B2c" has five, "a1B2c34"
    // seven, and "a1-2c3" contains a hyphen. Upper and lower case count in the prefix and the
    // suffix.
    const struct {
        const char* name;
        bool matches;
    } names[] = {
        {"Druck-a1B2c3.pdf", true},  {"Druck-a1B2c.pdf", false},  {"Druck-a1B2c34.pdf", false},
        {"Druck-a1-2c3.pdf", false}, {"druck-a1B2c3.pdf", false}, {"Druck-a1B2c3.PDF", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(isWorkFileName(QString::fromLatin1(n.name), QStringLiteral("Druck-"), QStringLiteral(".pdf")),
                  n.matches)
            << n.name;
    ::close(first.fd);
    ::close(second.fd);
}

TEST(WorkFiles, OnlyLeftoversOfEndedRunsAreRemoved)
{
    QTemporaryDir dir;
    // The name fits the work file form and nobody holds a lock on the file, so this is the one
    // entry that must go.
    const QString left = dir.filePath(QStringLiteral("Druck-a1B2c3.pdf"));
    write(left, "von einem Absturz");
    const WorkFile held = createWorkFile(dir.path(), QStringLiteral("Druck-"), QStringLiteral(".pdf"));
    ASSERT_GE(held.fd, 0);
    // "Brief" has five characters where the form wants six, so a user's own letter is not taken
    // for a work file.
    write(dir.filePath(QStringLiteral("Druck-Brief.pdf")), "ein Brief");
    write(dir.filePath(QStringLiteral("ziel")), "Ziel");
    // "Link01" fits the form, so the name alone does not protect this entry: a symbolic link
    // stays, and so does its target.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("ziel")), dir.filePath(QStringLiteral("Druck-Link01.pdf"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Druck-Ordnr.pdf")));
    QStringList expected{QFileInfo(held.path).fileName(), QStringLiteral("Druck-Brief.pdf"),
                         QStringLiteral("Druck-Link01.pdf"), QStringLiteral("Druck-Ordnr.pdf"), QStringLiteral("ziel")};
    // Only root can give a file away to another user, so this case is left out in an ordinary run.
    // "fremd1" fits the form and is not locked; what keeps the file is its owner.
    if (::geteuid() == 0) {
        const QString foreign = dir.filePath(QStringLiteral("Druck-fremd1.pdf"));
        write(foreign, "einem anderen Benutzer");
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), Nobody, Nobody), 0);
        expected << QStringLiteral("Druck-fremd1.pdf");
    }
    // The held file has a generated name that can fall anywhere among the others, so the order is
    // made only now.
    expected.sort();

    removeStaleWorkFiles(dir.path(), QStringLiteral("Druck-"), QStringLiteral(".pdf"));
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(read(dir.filePath(QStringLiteral("ziel"))), "Ziel");
    ::close(held.fd);
}

TEST(WorkFiles, ADirectoryOfAKilledRunGoesWithItsFilesOneInUseStays)
{
    QTemporaryDir dir;
    // A real process has to die here: the kernel then drops its lock while the directory stays.
    // SIGKILL lets no destructor run, so nothing gets tidied up on the way out.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const WorkFile work = createWorkDirectory(dir.path(), QStringLiteral(".neu-"));
        QFile page(QDir(work.path).filePath(QStringLiteral("Seite-0001.png")));
        // The child kills itself only once the directory is made and the picture has left QFile's
        // buffer. If a step fails it reaches _exit(1), which the parent tells apart by
        // WIFSIGNALED; _exit also skips the destructor of dir, which would delete the parent's
        // directory.
        if (work.fd >= 0 && page.open(QIODevice::WriteOnly) && page.write("Bild") == 4 && page.flush())
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(entries(dir.path()).size(), 1);

    // This directory has the same prefix as the leftover, but its descriptor is still open during
    // the clean-up. The lock is thus the difference between the two.
    const WorkFile running = createWorkDirectory(dir.path(), QStringLiteral(".neu-"));
    ASSERT_GE(running.fd, 0);
    removeStaleWorkDirectories(dir.path(), QStringLiteral(".neu-"));
    EXPECT_EQ(entries(dir.path()), QStringList{QFileInfo(running.path).fileName()});
    ::close(running.fd);
    QDir(running.path).removeRecursively();
}

// --- a set of pictures ---

struct PictureSet {
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("Bilder")); }
    QString page(int n) const { return QDir(folder()).filePath(QStringLiteral("Seite-%1.png").arg(n)); }
    // Tells commit which names belong to the set. Old files that match and are not in the new set
    // are removed; others, such as fremd.txt, stay.
    static bool isPage(const QString& name) { return name.startsWith(QStringLiteral("Seite-")); }

    void writeOldSet(int pages)
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        for (int n = 1; n <= pages; ++n)
            write(page(n), "alt " + QByteArray::number(n));
    }
    // Expects fremd.txt as well, which the caller has to write beforehand. As the whole listing is
    // compared, hidden ones included, a work file left in the folder fails the check too.
    void expectOldSet(int pages) const
    {
        QStringList names;
        for (int n = 1; n <= pages; ++n) {
            EXPECT_EQ(read(page(n)), "alt " + QByteArray::number(n)) << n;
            names << QStringLiteral("Seite-%1.png").arg(n);
        }
        names << QStringLiteral("fremd.txt");
        names.sort();
        EXPECT_EQ(entries(folder()), names);
    }
};

// Eight old pages meet three new ones: pages 1 to 3 get new content, and 4 to 8 have to vanish
// although nothing takes their place.
TEST(OutputFileSet, TheNewSetReplacesTheOldOneWhole)
{
    PictureSet f;
    f.writeOldSet(8);
    write(QDir(f.folder()).filePath(QStringLiteral("fremd.txt")), "bleibt");

    OutputFileSet set(f.folder());
    ASSERT_TRUE(set.open()) << set.errorText().toStdString();
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(set.add(QStringLiteral("Seite-%1.png").arg(n), "neu " + QByteArray::number(n)));
    // Until the set is complete the old one is whole.
    EXPECT_EQ(read(f.page(1)), "alt 1");
    ASSERT_TRUE(set.commit(PictureSet::isPage)) << set.errorText().toStdString();

    EXPECT_EQ(entries(f.folder()), (QStringList{"Seite-1.png", "Seite-2.png", "Seite-3.png", "fremd.txt"}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(read(f.page(n)), "neu " + QByteArray::number(n));
}

TEST(OutputFileSet, AFailureOrAGiveUpLeavesTheOldSetWhole)
{
    const struct {
        const char* name;
        bool fullDisk;
    } cases[] = {{"full disk", true}, {"given up", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSet f;
        f.writeOldSet(8);
        write(QDir(f.folder()).filePath(QStringLiteral("fremd.txt")), "bleibt");
        {
            // The inner block ends the life of the set before the folder is checked. In the "given
            // up" case this is all that happens: one page added, no commit, then destruction.
            OutputFileSet set(f.folder());
            ASSERT_TRUE(set.open());
            ASSERT_TRUE(set.add(QStringLiteral("Seite-1.png"), QByteArray(500, 'n')));
            if (c.fullDisk) {
                // A limit on the file size stands in for the full disk: the first page of 500
                // bytes was written before it, and the second with 5000 bytes exceeds the 1000
                // allowed.
                test::FileSizeLimit limit(1000);
                EXPECT_FALSE(set.add(QStringLiteral("Seite-2.png"), QByteArray(5000, 'n')));
                EXPECT_TRUE(set.errorText().startsWith(QStringLiteral("Die Datei ist zu groß: ")))
                    << set.errorText().toStdString();
                // After a failed add the set is incomplete, so commit has to refuse it; otherwise
                // one new page would replace eight old ones.
                EXPECT_FALSE(set.commit(PictureSet::isPage));
            }
        }
        f.expectOldSet(8);
    }
}

// --- readers take regular files only ---

TEST(RegularFile, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("datei")), "Inhalt");
    ASSERT_TRUE(test::makeFifo(dir.filePath(QStringLiteral("rohr"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("rohr")), dir.filePath(QStringLiteral("verweis"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    // Where the device cannot be made, the "geraet" case is passed over in the loop below.
    const bool devices = test::makeNullDevice(dir.filePath(QStringLiteral("geraet")));

    const struct {
        const char* name;
        const char* why; // empty: read
    } cases[] = {
        {"datei", ""},
        {"rohr", "Der Name bezeichnet eine FIFO (benannte Pipe), keine Datei"},
        {"verweis", "Der Name bezeichnet eine FIFO (benannte Pipe), keine Datei"},
        {"ordner", "Der Name bezeichnet ein Verzeichnis"},
        {"geraet", "Der Name bezeichnet ein Gerät, keine Datei"},
        {"fehlt", "Datei oder Verzeichnis nicht gefunden"},
    };
    for (const auto& c : cases) {
        if (!devices && QByteArray(c.name) == "geraet")
            continue;
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        QFile file;
        QString why;
        // A plain blocking open for reading of "rohr" would wait for a writer that never comes.
        // "verweis" leads to the same FIFO, so the link's target is what has to be judged.
        const bool opened = openRegularFile(file, dir.filePath(QString::fromLatin1(c.name)), &why);
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(opened, *c.why == '\0');
        // On success the reason must stay empty, which is why an empty text in the table can stand
        // for "opened".
        EXPECT_EQ(why, QString::fromUtf8(c.why));
        if (opened) {
            EXPECT_EQ(file.readAll(), "Inhalt");
        }
    }
}

} // namespace
} // namespace kardeno
