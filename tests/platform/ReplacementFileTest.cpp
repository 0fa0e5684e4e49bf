/*
 * Exercises the replacing of a file by way of a temporary file beside it, which takes the target's
 * name on commit. Each test starts in a fresh directory with a target that holds "alt". Most then
 * open a replacement, write to it, commit or discard, and look at the target's bytes and at the
 * temporary files left over. One parameterised test varies offset, size and buffer alignment and
 * asks the kernel which pages it has cached. Two tests lower the file size limit of the whole
 * process to make a write fail, and put it back before they check the outcome.
 */
#include "platform/ReplacementFile.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kardeno {
namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // directory.
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("Kunden.ADR"));
        write(target, "alt");
    }
    // A failed open leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty file, so the tests
    // compare with text that is not empty.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Follows links. On failure it records the error and returns a zeroed struct, so later
    // comparisons run on zeros.
    static struct stat statOf(const QString& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info;
    }
    QStringList tempFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("Test-*.TMP")}, QDir::Files | QDir::Hidden);
    }
    // Stops at the first step that fails. The object is gone on return, so callers can look only
    // at the directory and the target.
    bool replaceWith(const QByteArray& bytes)
    {
        ReplacementFile file(target, QStringLiteral("Test.TMP"));
        return file.open() && file.append(bytes.constData(), bytes.size()) && file.commit();
    }

    QTemporaryDir dir;
    QString target;
};

TEST_F(ReplacementFileTest, twoReplacementsAtOnceWriteFilesOfTheirOwn)
{
    ReplacementFile first(target, QStringLiteral("Test.TMP"));
    ReplacementFile second(target, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_NE(first.tempPath(), second.tempPath());
    EXPECT_TRUE(
        QFileInfo(first.tempPath()).fileName().contains(QRegularExpression(QStringLiteral("^Test-\\w{6}\\.TMP$"))));
    EXPECT_EQ(QFileInfo(first.tempPath()).absolutePath(), QFileInfo(target).absolutePath());
    ASSERT_TRUE(first.append("eins", 4));
    ASSERT_TRUE(second.append("zwei", 4));
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(read(target), "eins");
    // The second replacement is still open when the first takes the target's name. Its discard may
    // remove only its own temporary file and must leave the committed "eins" alone.
    second.discard();
    EXPECT_EQ(read(target), "eins");
    EXPECT_EQ(tempFiles(), QStringList());
}

TEST_F(ReplacementFileTest, theReplacementKeepsModeGroupAndWherePossibleOwner)
{
    gid_t group = ::getegid();
    uid_t owner = ::geteuid();
    if (owner == 0) {
        // Run as root: the database of a user keeps its user and group.
        owner = 65534;
        group = 65534;
    } else {
        // Another group of ours, where there is one.
        gid_t groups[64];
        // With more than 64 groups getgroups returns -1; the loop then does not run and the
        // effective group stays.
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != group)
                group = groups[i];
    }
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), owner, group), 0);
    // Each round replaces the file that the round before put in place, so the mode is set anew on
    // that file first. The mask 07777 below keeps the set-group-ID bit of 02660 in the comparison,
    // which 0777 would drop.
    for (const mode_t mode : {mode_t(0640), mode_t(0664), mode_t(0604), mode_t(02660)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        ASSERT_TRUE(replaceWith("neu"));
        const struct stat info = statOf(target);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(info.st_gid, group);
        EXPECT_EQ(info.st_uid, owner);
        EXPECT_EQ(read(target), "neu");
    }
}

TEST_F(ReplacementFileTest, aNewFileGetsTheUsualPermissions)
{
    // Without an old file there is no mode to take over, so the umask decides.
    QFile::remove(target);
    const mode_t mask = ::umask(027);
    EXPECT_TRUE(replaceWith("neu"));
    ::umask(mask);
    // 0666 without the bits of 027 leaves 0640.
    EXPECT_EQ(statOf(target).st_mode & 0777, 0640u);
}

TEST_F(ReplacementFileTest, leftoversOfEndedRunsGoButAFileInUseStays)
{
    ReplacementFile running(target, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(running.open());
    // a1B2c3 has the six word characters of a generated name, so only its not being in use sets it
    // apart from the running file. "zu-lang" further down has seven characters, one of them a
    // hyphen, and does not fit the form.
    const QString leftover = dir.filePath(QStringLiteral("Test-a1B2c3.TMP"));
    write(leftover, "von einem Absturz");
    const QString other = dir.filePath(QStringLiteral("Test-zu-lang.TMP"));
    write(other, "kein Name dieser Art");

    ASSERT_TRUE(replaceWith("neu"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(running.tempPath()));
    EXPECT_TRUE(QFileInfo::exists(other));
    // The open replacement must still take bytes after the other one has cleared up around it.
    EXPECT_TRUE(running.append("x", 1) && running.finishWriting());
}

TEST_F(ReplacementFileTest, aLockOnTheOriginalMovesToTheNewFile)
{
    FileLock lock;
    ASSERT_EQ(lock.lock(target, LockMode::Exclusive), FileLock::Outcome::Locked);
    ASSERT_TRUE(replaceWith("neu"));
    // The path now leads to another inode, so the lock is asked for the device and inode of the
    // new file rather than for its name.
    const struct stat info = statOf(target);
    EXPECT_TRUE(lock.holds(info.st_dev, info.st_ino));
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file description, so a second open conflicts with the exclusive
    // lock even within one process. LOCK_NB makes it fail at once instead of waiting.
    EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0) << "another program could use the new file at once";
    ::close(fd);
}

TEST_F(ReplacementFileTest, failuresNameTheirCauseAndTheFile)
{
    // A directory in the way of the rename.
    const QString blocked = dir.filePath(QStringLiteral("Verzeichnis.ADR"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    ASSERT_TRUE(QDir().mkdir(blocked + QStringLiteral("/belegt")));
    ReplacementFile file(blocked, QStringLiteral("Test.TMP"));
    // Opening and appending succeed because the temporary file lies beside the directory; only the
    // commit runs into it.
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.append("x", 1));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(file.errorText().startsWith(QStringLiteral("Der Name bezeichnet ein Verzeichnis: ")))
        << file.errorText().toStdString();
    // A failed rename names both paths, the temporary one and the target.
    EXPECT_TRUE(file.errorText().endsWith(QStringLiteral(".TMP -> ") + blocked)) << file.errorText().toStdString();
    EXPECT_EQ(tempFiles(), QStringList());

    // The temporary file belongs in the target's directory, so a missing directory already fails
    // the open, and the message names the temporary path.
    ReplacementFile missing(dir.filePath(QStringLiteral("fehlt/Kunden.ADR")), QStringLiteral("Test.TMP"));
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.lastError(), ENOENT);
    EXPECT_TRUE(missing.errorText().startsWith(QStringLiteral("Datei oder Verzeichnis nicht gefunden: ") + dir.path() +
                                               QStringLiteral("/fehlt/Test-")))
        << missing.errorText().toStdString();
    try {
        missing.throwLastError();
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.description(), missing.errorText());
    }
}

// A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the signal
// ignored the write fails with EFBIG instead, much as it would fail on a full disk.
TEST_F(ReplacementFileTest, aFileSizeLimitFailsTheWriteAndNamesTheTemporaryFile)
{
    // The limit holds for the whole test process while it lasts.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit goes down. The hard limit stays, since a process without privileges
    // could not raise it again.
    const rlimit limit{4096, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ReplacementFile file(target, QStringLiteral("Test.TMP"));
    const QByteArray big(3 << 20, 'x');
    // The outcome is kept in a variable so that limit and handler are restored before the checks.
    // The chain leaves open whether the append or the commit reports the error.
    const bool written = file.open() && file.append(big.constData(), big.size()) && file.commit();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(file.lastError(), EFBIG);
    EXPECT_TRUE(
        file.errorText().startsWith(QStringLiteral("Die Datei ist zu groß: ") + dir.path() + QStringLiteral("/Test-")))
        << file.errorText().toStdString();
    EXPECT_EQ(read(target), "alt");
    // The object is still alive here, so the failing step must have removed the temporary file,
    // not the destructor.
    EXPECT_EQ(tempFiles(), QStringList());
}

// A buffer that starts on a block boundary, filled with a pattern that shows where each byte went.
struct BlockBuffer {
    explicit BlockBuffer(qint64 size) : size(size)
    {
        // Whole blocks, and one more for data that starts after a boundary.
        const qint64 bytes = (size / ReplacementFile::BlockBytes + 2) * ReplacementFile::BlockBytes;
        data = static_cast<char*>(std::aligned_alloc(ReplacementFile::BlockBytes, std::size_t(bytes)));
        // The pattern repeats every 23 bytes, which shares no factor with a power of two, so data
        // that lands one block off does not look right by chance.
        for (qint64 i = 0; i < bytes; ++i)
            data[i] = char('a' + i % 23);
    }
    ~BlockBuffer() { std::free(data); }
    // The destructor frees the memory, so a copy would free it twice.
    BlockBuffer(const BlockBuffer&) = delete;
    BlockBuffer& operator=(const BlockBuffer&) = delete;

    char* data = nullptr;
    qint64 size;
};

// Whether the directory's file system takes writes past the file cache at all.
bool takesUncachedWrites(const QString& directory)
{
    const QByteArray probe = QFile::encodeName(directory + QStringLiteral("/probe"));
    // A file system without direct writing refuses O_DIRECT at the open, so no write is needed to
    // find out. The name is removed at once and the file goes with the descriptor.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_DIRECT, 0600);
    ::unlink(probe.constData());
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Pages of the file that the system keeps in its file cache.
int cachedPages(const QString& path)
{
    // The file must exist and must not be empty, since mmap refuses a length of zero.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    const std::size_t length = std::size_t(info.st_size);
    // Mapping alone reads no page in, so the count shows the cache as it was before. The mapping
    // outlives the descriptor.
    void* mapping = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    const long page = ::sysconf(_SC_PAGESIZE);
    // mincore fills one byte for each page, a partly used last page included: 5000 bytes with
    // pages of 4096 need 2 entries.
    std::vector<unsigned char> resident((length + std::size_t(page) - 1) / std::size_t(page));
    ::mincore(mapping, length, resident.data());
    ::munmap(mapping, length);
    // Only the lowest bit of each entry says whether the page is resident.
    return int(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

constexpr qint64 Block = ReplacementFile::BlockBytes;

struct UncachedCase {
    const char* name;
    qint64 offset;     // where the write starts
    qint64 size;       // bytes written
    int bufferShift;   // bytes the data starts after a block boundary
    bool whollyCached; // no block can go past the cache
};

// GoogleTest finds this by argument-dependent lookup and shows the name in failures instead of the
// raw bytes of the struct.
void PrintTo(const UncachedCase& c, std::ostream* out)
{
    *out << c.name;
}

class UncachedWrites : public ReplacementFileTest, public ::testing::WithParamInterface<UncachedCase> {};

// Whole blocks go past the file cache, where the file system allows it; everything else is written through the
// cache; the file holds every byte where it belongs.
TEST_P(UncachedWrites, EveryByteReachesItsPlace)
{
    const UncachedCase& c = GetParam();
    ReplacementFile file(target, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(file.open());
    const QByteArray head(c.offset, 'H');
    // Fills the space before the offset, so the file has no hole there. With offset 0 the head is
    // empty and the call must still succeed.
    ASSERT_TRUE(file.writeAt(0, head.constData(), head.size()));
    BlockBuffer buffer(c.size);
    ASSERT_TRUE(file.writeAtUncached(c.offset, buffer.data + c.bufferShift, c.size));
    if (takesUncachedWrites(dir.path())) { // looked at before the file is read, which brings it into the cache
        // Rounded up: 2 + 64 blocks and 542 bytes make 67. The comparison takes a block to be as
        // large as a system page.
        const int pages = int((c.offset + c.size + Block - 1) / Block);
        // Even a mostly uncached write may leave some pages in the cache, such as the head and the
        // rest after the last whole block, hence a bound of half and not zero.
        if (c.whollyCached)
            EXPECT_EQ(cachedPages(file.tempPath()), pages);
        else
            EXPECT_LT(cachedPages(file.tempPath()), pages / 2);
    }
    EXPECT_EQ(read(file.tempPath()), head + QByteArray(buffer.data + c.bufferShift, c.size));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read(target).size(), c.offset + c.size);
}

// Direct writing needs file offset and memory address aligned together. With offset 542 and an
// aligned buffer, or offset 0 and a buffer shifted by 8, no later point aligns both, so even 64
// blocks go through the cache.
INSTANTIATE_TEST_SUITE_P(Cases, UncachedWrites,
                         ::testing::Values(UncachedCase{"WholeBlocks", 0, 64 * Block, 0, false},
                                           UncachedCase{"WholeBlocksAndARest", 2 * Block, 64 * Block + 542, 0, false},
                                           UncachedCase{"ShortOfABlock", 0, Block - 1, 0, true},
                                           UncachedCase{"OffsetOffABoundary", 542, 64 * Block, 0, true},
                                           UncachedCase{"BufferOffABoundary", 0, 64 * Block, 8, true}),
                         [](const ::testing::TestParamInfo<UncachedCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(ReplacementFileTest, uncachedWritesOnAFullDiskFailAsOtherWritesDo)
{
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // 41060 bytes, so the limit falls inside a 4096-byte unit and not on its edge.
    const rlimit limit{10 * 4096 + 100, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ReplacementFile file(target, QStringLiteral("Test.TMP"));
    BlockBuffer buffer(64 * Block);
    // Kept apart from the result of the write, so that the limit is restored before an assertion
    // can leave the test.
    const bool opened = file.open();
    const bool written = opened && file.writeAtUncached(0, buffer.data, buffer.size);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(opened);
    EXPECT_FALSE(written);
    EXPECT_EQ(file.lastError(), EFBIG);
    EXPECT_TRUE(file.errorText().startsWith(QStringLiteral("Die Datei ist zu groß: ") + file.tempPath()))
        << file.errorText().toStdString();
    file.discard();
    EXPECT_EQ(read(target), "alt");
    EXPECT_EQ(tempFiles(), QStringList());
}

// Past the cache the temporary file is opened once more by its name: a file put in its place meanwhile is never
// written; the bytes go to the file this object made.
TEST_F(ReplacementFileTest, uncachedWritesGoToTheFileMadeNotToOneInItsPlace)
{
    ReplacementFile file(target, QStringLiteral("Test.TMP"));
    ASSERT_TRUE(file.open());
    const QString moved = dir.filePath(QStringLiteral("weg.TMP"));
    // The rename changes only the name; the descriptor of the replacement still leads to the same
    // file, while a second open by the old name finds the one written next.
    ASSERT_TRUE(QFile::rename(file.tempPath(), moved));
    write(file.tempPath(), "fremd");
    BlockBuffer buffer(16 * Block);
    ASSERT_TRUE(file.writeAtUncached(0, buffer.data, buffer.size));
    EXPECT_EQ(read(file.tempPath()), "fremd");
    EXPECT_EQ(read(moved), QByteArray(buffer.data, buffer.size));
    QFile::remove(moved);
}

} // namespace
} // namespace kardeno
