#include "platform/FileError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno {
namespace {

TEST(FileErrorTest, QtFileFailuresCarryTheSystemErrorNumber)
{
    QTemporaryDir dir;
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
    EXPECT_EQ(FileError(neverOpened, QString(), 0).code(), EIO);
}

TEST(FileErrorTest, PathErrorsSayWhatWentWrongInGerman)
{
    const FileError full = FileError::onPath(ENOSPC, QStringLiteral("/daten/Kunden.ADR"));
    EXPECT_EQ(full.code(), ENOSPC);
    EXPECT_EQ(full.description(), QStringLiteral("Kein Platz mehr auf dem Datenträger: /daten/Kunden.ADR"));
    EXPECT_EQ(FileError::onPath(0, QStringLiteral("x")).code(), EIO);
}

} // namespace
} // namespace kardeno
