/*
 * Checks how failures of files turn into a system error number and a German text. The number comes
 * from Qt's file object where it has one, otherwise from the kind of error. The text is looked up
 * by that number in the program's own wording, so it must not change with the locale. The tests
 * provoke real failures, such as a missing folder, a directory opened for writing, a full device
 * and a size limit, and then read number and text back.
 */
#include "platform/FileError.h"

#include "../FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace kardeno {
namespace {

TEST(FileErrorTest, QtFileFailuresCarryTheSystemErrorNumber)
{
    QTemporaryDir dir;
    // The folder itself is missing, so opening fails with ENOENT whatever the rights of the user
    // are.
    QFile missing(dir.filePath(QStringLiteral("fehlt/Datei.ADR")));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const FileError notFound(missing, QStringLiteral("fehlt"));
    EXPECT_EQ(notFound.code(), ENOENT);
    EXPECT_EQ(notFound.description(), QStringLiteral("fehlt"));

    QFile directory(dir.path());
    ASSERT_FALSE(directory.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileError(directory, QString()).code(), EISDIR);
}

TEST(FileErrorTest, WithoutASystemNumberTheKindOfErrorGivesOne)
{
    struct Case {
        const char* name;
        QFileDevice::FileError kind;
        int expected;
    };
    const Case cases[] = {
        {"open", QFileDevice::OpenError, EACCES},     {"read", QFileDevice::ReadError, EIO},
        {"write", QFileDevice::WriteError, EIO},      {"disk full", QFileDevice::ResourceError, ENOSPC},
        {"seek", QFileDevice::PositionError, EINVAL}, {"rename", QFileDevice::RenameError, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileError::errorNumberFor(c.kind), c.expected);
    }
    QFile neverOpened;
    // The file never failed and the number passed is 0, so nothing is known about the cause; EIO
    // serves as the general answer.
    EXPECT_EQ(FileError(neverOpened, QString(), 0).code(), EIO);
}

TEST(FileErrorTest, PathErrorsSayWhatWentWrongInGerman)
{
    const FileError full = FileError::onPath(ENOSPC, QStringLiteral("/daten/Kunden.ADR"));
    EXPECT_EQ(full.code(), ENOSPC);
    EXPECT_EQ(full.description(), QStringLiteral("Kein Platz mehr auf dem Datenträger: /daten/Kunden.ADR"));
    // An error object must not carry 0, which would mean success, so EIO takes its place.
    EXPECT_EQ(FileError::onPath(0, QStringLiteral("x")).code(), EIO);
}

// The system's texts follow the locale, and most machines speak English: the program's own texts do not.
TEST(FileErrorTest, EverySystemErrorHasAGermanTextWhateverTheLocale)
{
    // setlocale returns a pointer to storage that a later call may overwrite, hence the copy. It
    // is needed at the end to restore the locale for the tests that follow.
    const std::string previous = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, "C");
    // Linux numbers its errors from 1 to 133. The few gaps in between need a German text as well.
    for (int number = 1; number < 134; ++number) {
        const QString english = QString::fromLocal8Bit(std::strerror(number));
        const QString german = systemErrorText(number);
        EXPECT_FALSE(german.isEmpty()) << number;
        EXPECT_FALSE(german.contains(english)) << number << ": " << german.toStdString();
    }
    std::setlocale(LC_MESSAGES, previous.c_str());
    // Numbers outside the known range get a general text that still shows the number.
    EXPECT_EQ(systemErrorText(4242), QStringLiteral("Systemfehler Nr. 4242"));
}

// Qt gives a failed file the system's text of its error; the program shows its own German text and number.
TEST(FileErrorTest, QtFileFailuresReadInGermanWithTheirSystemNumber)
{
    QTemporaryDir dir;
    const std::string previous = std::setlocale(LC_MESSAGES, nullptr);
    // Set before the failures below, because Qt takes the system's text at the moment an operation
    // fails.
    std::setlocale(LC_MESSAGES, "C");

    QFile directory(dir.path());
    ASSERT_FALSE(directory.open(QIODevice::WriteOnly));
    QFile missing(dir.filePath(QStringLiteral("fehlt/x")));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so that the write reaches the device at once. With a buffer it would appear to
    // succeed and fail only when flushed.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(full.write("x"), -1);
    QFile large(dir.filePath(QStringLiteral("gross")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    {
        test::FileSizeLimit limit(10);
        // Of the 100 bytes the first 10 still fit and are reported as written. Only the next
        // write, starting at the limit, fails with EFBIG.
        EXPECT_EQ(large.write(QByteArray(100, 'x')), 10);
        EXPECT_EQ(large.write("x"), -1);
    }

    // The files are held by reference: a QFile cannot be copied, and the state of its last error
    // is what is being read.
    const struct {
        const char* name;
        const QFile& file;
        int number;
        const char* text;
    } cases[] = {
        {"directory", directory, EISDIR, "Der Name bezeichnet ein Verzeichnis"},
        {"missing", missing, ENOENT, "Datei oder Verzeichnis nicht gefunden"},
        {"full device", full, ENOSPC, "Kein Platz mehr auf dem Datenträger"},
        {"size limit", large, EFBIG, "Die Datei ist zu groß"},
    };
    // Number, plain text and error object are asked separately and have to agree; the object adds
    // the path after a colon.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumberOf(c.file), c.number);
        EXPECT_EQ(fileErrorText(c.file), QString::fromUtf8(c.text));
        const FileError error = FileError::onFile(c.file, QStringLiteral("/pfad"));
        EXPECT_EQ(error.code(), c.number);
        EXPECT_EQ(error.description(), QString::fromUtf8(c.text) + QStringLiteral(": /pfad"));
    }
    std::setlocale(LC_MESSAGES, previous.c_str());
}

} // namespace
} // namespace kardeno
