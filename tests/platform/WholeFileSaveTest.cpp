#include "platform/WholeFileSave.h"
#include "../FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kardeno {
namespace {

struct CopyFixture {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

TEST(CopyToOutput, TheCopyTakesTheTargetsPlaceAndANewTargetGetsTheUsersMode)
{
    CopyFixture f;
    const QByteArray bytes = pattern((1 << 20) + 5000); // more than one round of the copy
    CopyFixture::write(f.path("Druck-1.pdf"), bytes);
    QFile::setPermissions(f.path("Druck-1.pdf"), QFile::ReadOwner | QFile::WriteOwner);
    CopyFixture::write(f.path("alt.pdf"), "alt");

    EXPECT_EQ(copyToOutput(f.path("Druck-1.pdf"), f.path("alt.pdf")), QString());
    EXPECT_EQ(CopyFixture::read(f.path("alt.pdf")), bytes);

    EXPECT_EQ(copyToOutput(f.path("Druck-1.pdf"), f.path("neu.pdf")), QString());
    EXPECT_EQ(CopyFixture::read(f.path("neu.pdf")), bytes);
    CopyFixture::write(f.path("anders.pdf"), "x"); // any new file of the user
    EXPECT_EQ(QFileInfo(f.path("neu.pdf")).permissions(), QFileInfo(f.path("anders.pdf")).permissions());
    EXPECT_EQ(f.files(), (QStringList{"Druck-1.pdf", "alt.pdf", "anders.pdf", "neu.pdf"}));
}

// The disk fills up during the copy: the old file stays as it was and no half-written file is left. The limit
// falls in the last round of the copy, which is smaller than Qt's write buffer, so that a buffered copy would
// have reported success.
TEST(CopyToOutput, AFullDiskKeepsTheOldFile)
{
    struct Case {
        const char* name;
        qint64 size;
        rlim_t limit;
    };
    const Case cases[] = {
        {"a small file", 5000, 1000},
        {"the last round of a larger file", (1 << 20) + 5000, (1 << 20) + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        CopyFixture::write(f.path("Druck-1.pdf"), pattern(c.size));
        CopyFixture::write(f.path("brief.pdf"), "die alte Ausgabe");
        QString problem;
        {
            test::FileSizeLimit limit(c.limit);
            problem = copyToOutput(f.path("Druck-1.pdf"), f.path("brief.pdf"));
        }
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(CopyFixture::read(f.path("brief.pdf")), "die alte Ausgabe");
        EXPECT_EQ(f.files(), (QStringList{"Druck-1.pdf", "brief.pdf"}));
    }
}

TEST(CopyToOutput, AMissingSourceOrDirectoryIsReported)
{
    CopyFixture f;
    CopyFixture::write(f.path("brief.pdf"), "alt");
    EXPECT_FALSE(copyToOutput(f.path("fehlt.pdf"), f.path("brief.pdf")).isEmpty());
    EXPECT_EQ(CopyFixture::read(f.path("brief.pdf")), "alt");
    EXPECT_FALSE(copyToOutput(f.path("brief.pdf"), f.path("fehlt/brief.pdf")).isEmpty());
}

} // namespace
} // namespace kardeno
