// The output rule: a file is replaced only by a whole new one, a FIFO or device is written into, a directory is
// refused; what a killed run leaves goes with the next output to the same name.
#include "platform/OutputFile.h"
#include "../FileSizeLimit.h"
#include "../FifosAndDevices.h"
#include "platform/WholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kardeno {
namespace {

// The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
// sticky. If stat() fails, the test is marked as failed and the result is 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Repeats a to z, so that lost or displaced bytes show up in a comparison: byte 27 is 'b', because
// 27 % 26 = 1.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

struct OutputFixture {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives the same empty result as an empty one, so compare with
    // content that is not empty.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Everything in the directory, hidden files too.
    QStringList entries() const
    {
        // Temporary files have names that begin with a dot, and Qt lists FIFOs and devices only
        // with System; without these flags a leftover would go unseen. The result is sorted by
        // name, as the expected lists are.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Opens, writes and commits, stopping at the first step that fails. The error text is fetched
// while the OutputFile still exists; without a commit its destruction gives the new file up.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr)
{
    OutputFile out(path);
    const bool done = out.open() && out.write(bytes) == bytes.size() && out.commit();
    if (error)
        *error = out.errorText();
    return done;
}

TEST(OutputFile, AFileIsReplacedOnlyWhenTheNewOneIsComplete)
{
    OutputFixture f;
    const QString target = f.path("brief.txt");
    OutputFixture::write(target, "die alte Ausgabe");
    // The replacement is a new file, so it has to take over these permissions from the old one;
    // they are checked after the commit.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QByteArray bytes = pattern((1 << 20) + 5000); // more than the replacement's buffer

    {
        OutputFile out(target);
        ASSERT_TRUE(out.open()) << out.errorText().toStdString();
        ASSERT_EQ(out.write(bytes), bytes.size());
        EXPECT_FALSE(out.writesDirectly());
        // All bytes are written, yet readers of the name still find the old content: only commit()
        // puts the new file in its place.
        EXPECT_EQ(OutputFixture::read(target), "die alte Ausgabe");
        ASSERT_TRUE(out.commit()) << out.errorText().toStdString();
    }
    EXPECT_EQ(OutputFixture::read(target), bytes);
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("brief.txt")});

    // Given up: the old file stays, nothing else is left.
    {
        OutputFile out(target);
        ASSERT_TRUE(out.open());
        out.write("halb");
    }
    EXPECT_EQ(OutputFixture::read(target), bytes);
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("brief.txt")});
}

// The limit lies below the size in both rows: 1000 of 5000 bytes, and 1049576 of 1053576. In the
// first the write can still seem to succeed, as the bytes fit into the buffer, so the failure has
// to be caught by commit() at the latest.
TEST(OutputFile, AFullDiskKeepsTheOldFileAndSaysSoInGerman)
{
    const struct {
        const char* name;
        qint64 size;
        rlim_t limit;
    } cases[] = {
        {"within the buffer", 5000, 1000},
        {"beyond the buffer", (1 << 20) + 5000, (1 << 20) + 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFixture f;
        const QString target = f.path("export.txt");
        OutputFixture::write(target, "die alte Ausgabe");
        QString error;
        bool written = true;
        {
            // Holds for the write alone, so that it does not touch what the test itself writes or
            // reads afterwards.
            test::FileSizeLimit limit(c.limit);
            written = writeWhole(target, pattern(c.size), &error);
        }
        EXPECT_FALSE(written);
        // The message names the file the user asked for, not the temporary one that was being
        // written.
        EXPECT_EQ(error, QStringLiteral("Die Datei ist zu groß: ") + target);
        EXPECT_EQ(OutputFixture::read(target), "die alte Ausgabe");
        EXPECT_EQ(f.entries(), QStringList{QStringLiteral("export.txt")});
    }
}

TEST(OutputFile, AFifoOrADeviceIsWrittenIntoAndStaysWhatItIs)
{
    OutputFixture f;
    const QByteArray bytes = pattern(300000); // more than a pipe holds at once

    const QString fifo = f.path("rohr");
    ASSERT_TRUE(test::makeFifo(fifo));
    // Started before the write, because opening a FIFO for writing normally waits until someone
    // opens it for reading.
    test::FifoReader reader(fifo);
    QString error;
    EXPECT_TRUE(writeWhole(fifo, bytes, &error)) << error.toStdString();
    EXPECT_EQ(reader.finish(), bytes);
    EXPECT_TRUE(test::isFifo(fifo));

    const QString null = f.path("null");
    const QString full = f.path("voll");
    // Making device nodes needs rights that a test run may lack; the FIFO part above has been
    // checked by then.
    if (!test::makeNullDevice(null) || !test::makeFullDevice(full))
        GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_TRUE(writeWhole(null, bytes, &error)) << error.toStdString();
    EXPECT_TRUE(test::isCharacterDevice(null));
    // A device that takes nothing: the failure is reported, the device stays.
    EXPECT_FALSE(writeWhole(full, bytes, &error));
    EXPECT_EQ(error, QStringLiteral("Kein Platz mehr auf dem Datenträger: ") + full);
    EXPECT_TRUE(test::isCharacterDevice(full));
    // Writing directly leaves no temporary file beside the nodes.
    EXPECT_EQ(f.entries(), (QStringList{"null", "rohr", "voll"}));
}

TEST(OutputFile, AFifoWhoseReaderLeavesFailsTheWriteWithoutEndingTheProgram)
{
    OutputFixture f;
    const QString fifo = f.path("rohr");
    ASSERT_TRUE(test::makeFifo(fifo));
    // The path is captured by value, so the thread has its own copy.
    std::thread reader([native = QFile::encodeName(fifo)] {
        const int fd = ::open(native.constData(), O_RDONLY);
        char first[16];
        ::read(fd, first, sizeof first);
        ::close(fd); // gone after the first bytes
    });
    QString error;
    // 4 MiB are far more than a pipe holds, so the writer is still busy when the reader closes.
    // Writing on then raises SIGPIPE, which by default ends the process; the write must come back
    // with an error instead.
    EXPECT_FALSE(writeWhole(fifo, pattern(1 << 22), &error));
    // A std::thread destroyed without being joined ends the program.
    reader.join();
    EXPECT_EQ(error, QStringLiteral("Der Empfänger nimmt keine Daten mehr an: ") + fifo);
}

TEST(OutputFile, ADirectoryIsRefusedAndALinkKeepsPointingAtTheNewFile)
{
    OutputFixture f;
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("ordner")));
    OutputFile directory(f.path("ordner"));
    EXPECT_FALSE(directory.open());
    EXPECT_EQ(directory.error(), EISDIR);
    EXPECT_EQ(directory.errorText(), QStringLiteral("Der Name bezeichnet ein Verzeichnis: ") + f.path("ordner"));

    OutputFixture::write(f.path("echt.txt"), "alt");
    ASSERT_TRUE(QFile::link(f.path("echt.txt"), f.path("verweis.txt")));
    // The new file must take the place of the link's target. Renaming it onto the link's own name
    // would replace the link and leave echt.txt with its old content.
    ASSERT_TRUE(writeWhole(f.path("verweis.txt"), "neu"));
    EXPECT_TRUE(QFileInfo(f.path("verweis.txt")).isSymLink());
    EXPECT_EQ(OutputFixture::read(f.path("echt.txt")), "neu");
}

// A run killed while it writes leaves the old file and its temporary file; the next output to that name takes the
// leftover away, but not the file of a run that is still writing, nor anything else.
TEST(OutputFile, AKilledRunKeepsTheOldFileAndItsLeftoverGoesWithTheNextOutput)
{
    OutputFixture f;
    const QString target = f.path("export.txt");
    OutputFixture::write(target, "die alte Ausgabe");
    // The kill needs a process of its own. SIGKILL runs no destructors, so the child's OutputFile
    // cannot clean up after itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile out(target);
        if (out.open() && out.write(pattern(3 << 20)) > 0)
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the intended kill from exit code 1, which the child gives when opening or writing
    // failed. _exit() ends it without the clean-up of the parent's objects it has copies of.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(OutputFixture::read(target), "die alte Ausgabe");
    const QStringList afterKill = f.entries();
    // The old file and the leftover of the killed run; the names are kept to look for the leftover
    // later.
    ASSERT_EQ(afterKill.size(), 2) << afterKill.join(' ').toStdString();

    // Stays open and uncommitted to the end of the test, so its temporary file belongs to a live
    // run while the next output cleans up.
    OutputFile running(target); // writing meanwhile in this process
    ASSERT_TRUE(running.open());
    // Looks much like a temporary file for this target but was not made by OutputFile, so the
    // clean-up has to leave it.
    OutputFixture::write(f.path(".export.txt-ganz-anders.tmp"), "nicht von uns");
    ASSERT_TRUE(writeWhole(target, "neu"));
    EXPECT_EQ(OutputFixture::read(target), "neu");
    const QStringList left = f.entries();
    // What remains is export.txt, the temporary file of the running output and the foreign file;
    // the leftover of the killed run is gone.
    EXPECT_EQ(left.size(), 3) << left.join(' ').toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral(".export.txt-ganz-anders.tmp")));
    for (const QString& name : afterKill)
        EXPECT_TRUE(name == QStringLiteral("export.txt") || !left.contains(name)) << name.toStdString();
}

TEST(CopyToOutput, CopiesIntoADeviceWithoutReplacingIt)
{
    OutputFixture f;
    OutputFixture::write(f.path("Druck-1.pdf"), pattern(70000));
    const QString full = f.path("voll");
    if (!test::makeFullDevice(full))
        GTEST_SKIP() << "device nodes cannot be made here";
    // An empty result would mean success. The reason comes without the path here, unlike
    // OutputFile's errorText(), which appends it.
    EXPECT_EQ(copyToOutput(f.path("Druck-1.pdf"), full), QStringLiteral("Kein Platz mehr auf dem Datenträger"));
    EXPECT_TRUE(test::isCharacterDevice(full));
}

} // namespace
} // namespace kardeno
