/*
 * Checks how text is cut into lines and joined again, and how files are read and written for the
 * editor. The line tests send byte strings through splitLines and joinLines in memory and compare
 * the result with the input. Tests that need files of their own get a fresh temporary folder from
 * FileFixture, and they fill and inspect it with writeBytes and readBytes, so the functions under
 * test do not vouch for themselves.
 */
#include "EditorTestSupport.h"

#include "editor/EditorFile.h"
#include "editor/EditorLines.h"
#include "platform/Alerts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kardeno;
using namespace kardeno::test;

namespace {

struct LinesCase {
    const char* name;
    QByteArray text;
    int lineCount;
    LineEnd firstLineEnd; // what a line typed into the first line gets
};

TEST(EditorLines, SplitAndJoinGiveEveryTextBack)
{
    // The first line has no line end in front of it, so its before holds the first line end of the
    // text, or CR LF where there is none. CR LF counts as one end, a lone CR or LF as one too:
    // "\r\n\n\r\r\n" is CR LF, LF, CR, CR LF, four ends and so five lines.
    const LinesCase cases[] = {
        {"empty", "", 1, LineEnd::CrLf},
        {"one line", "Brief", 1, LineEnd::CrLf},
        {"CR LF", "a\r\nb\r\n", 3, LineEnd::CrLf},
        {"LF", "a\nb\nc", 3, LineEnd::Lf},
        {"CR", "a\rb", 2, LineEnd::Cr},
        {"mixed", "a\nb\r\nc\rd", 4, LineEnd::Lf},
        {"CR before CR LF", "a\r\r\nb", 3, LineEnd::Cr},
        {"LF CR is two line ends", "a\n\rb", 3, LineEnd::Lf},
        {"only line ends", "\r\n\n\r\r\n", 5, LineEnd::CrLf},
        {"all byte values", allByteValues(), 4, LineEnd::Lf},
    };
    for (const LinesCase& c : cases) {
        const std::vector<TextLine> lines = splitLines(c.text);
        EXPECT_EQ(int(lines.size()), c.lineCount) << c.name;
        EXPECT_EQ(lines.front().before, c.firstLineEnd) << c.name;
        for (const TextLine& line : lines)
            EXPECT_FALSE(line.text.contains('\r') || line.text.contains('\n')) << c.name;
        // joinLines has to leave out the before of the first line: "Brief" is stored with CR LF
        // there, yet must come back without it.
        EXPECT_EQ(joinLines(lines), c.text) << c.name;
    }
}

TEST(EditorLines, EachLineKnowsTheLineEndInFrontOfIt)
{
    const std::vector<TextLine> lines = splitLines("a\nb\r\nc\rd");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].before, LineEnd::Lf);
    EXPECT_EQ(lines[2].before, LineEnd::CrLf);
    EXPECT_EQ(lines[3].before, LineEnd::Cr);
    EXPECT_EQ(lines[3].text, "d");
}

struct FileFixture {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST(EditorFile, ReadsTheBytesAsStoredUpToTheLimit)
{
    FileFixture f;
    const struct {
        const char* name;
        QByteArray bytes;
        bool truncated;
    } cases[] = {
        {"all byte values", allByteValues(), false},
        {"exactly the limit", QByteArray(TextLoadLimit, 'x'), false},
        {"one byte over", QByteArray(TextLoadLimit, 'x') + "y", true},
        {"far over", QByteArray(3 * TextLoadLimit, '\n'), true},
    };
    for (const auto& c : cases) {
        writeBytes(f.path("text.FOR"), c.bytes);
        const EditorFileRead read = readEditorFile(f.path("text.FOR"));
        // A file cut at the limit still counts as read, so truncated has to be looked at as well
        // as status.
        EXPECT_EQ(read.status, EditorFileRead::Status::Read) << c.name;
        EXPECT_EQ(read.truncated, c.truncated) << c.name;
        EXPECT_EQ(read.bytes, c.bytes.left(TextLoadLimit)) << c.name;
    }
}

TEST(EditorFile, OnlyARegularFileIsRead)
{
    FileFixture f;
    EXPECT_EQ(readEditorFile(f.path("fehlt.FOR")).status, EditorFileRead::Status::Missing);
    EXPECT_EQ(readEditorFile(f.dir.path()).status, EditorFileRead::Status::Missing);
    EXPECT_EQ(readEditorFile(QString()).status, EditorFileRead::Status::Missing);
    // /dev/zero can be opened but has no end, so it must be turned away by its kind and not by a
    // failed read.
    EXPECT_EQ(readEditorFile(QStringLiteral("/dev/zero")).status, EditorFileRead::Status::Missing);
}

TEST(EditorFile, AFileThatCannotBeReadIsReported)
{
    // A regular file whose reading fails at once (the unmapped first page of this process).
    const EditorFileRead read = readEditorFile(QStringLiteral("/proc/self/mem"));
    ASSERT_EQ(read.status, EditorFileRead::Status::Failed);
    EXPECT_TRUE(read.bytes.isEmpty());
    EXPECT_TRUE(read.errorText.contains(QStringLiteral("/proc/self/mem"))) << read.errorText.toStdString();
}

TEST(EditorFile, WritesExactlyTheTextAndReplacesTheOldFile)
{
    FileFixture f;
    const QString path = f.path("BRIEF.FOR");
    // 5000 bytes are more than the longest text written below (262), so a tail left from the old
    // file would show.
    writeBytes(path, QByteArray(5000, 'o'));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    for (const QByteArray& bytes : {allByteValues(), QByteArray("Zeile 1\r\nZeile 2"), QByteArray()}) {
        ASSERT_TRUE(writeEditorFile(path, bytes, nullptr, nullptr));
        // The last text is empty, and readBytes gives an empty array for a lost file too; the
        // folder listing below shows that the file is still there.
        EXPECT_EQ(readBytes(path), bytes);
    }
    // The new content must keep the old permissions: the group may read, others may not.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::ReadGroup);
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("BRIEF.FOR")});
}

TEST(EditorFile, WritesThroughASymbolicLink)
{
    FileFixture f;
    writeBytes(f.path("echt.FOR"), "alt");
    ASSERT_TRUE(QFile::link(f.path("echt.FOR"), f.path("link.FOR")));
    ASSERT_TRUE(writeEditorFile(f.path("link.FOR"), "neu", nullptr, nullptr));
    // Had the link itself been replaced, it would now be a plain file and echt.FOR would still
    // hold "alt".
    EXPECT_TRUE(QFileInfo(f.path("link.FOR")).isSymLink());
    EXPECT_EQ(readBytes(f.path("echt.FOR")), "neu");
}

TEST(EditorFile, AFailedWriteNamesTheFileAndKeepsTheOldOne)
{
    FileFixture f;
    int code = 0;
    QString error;
    EXPECT_FALSE(writeEditorFile(f.path("fehlt/BRIEF.FOR"), "Text", &code, &error));
    EXPECT_TRUE(error.contains(f.path("fehlt/BRIEF.FOR"))) << error.toStdString();

    const QString path = f.path("BRIEF.FOR");
    writeBytes(path, "alter Text");
    {
        // 5000 bytes do not fit under the limit of 1000, so this write fails although folder and
        // file are there. The block ends the limit before the checks.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(writeEditorFile(path, QByteArray(5000, 'n'), &code, &error));
    }
    EXPECT_NE(code, 0);
    EXPECT_EQ(readBytes(path), "alter Text");
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("BRIEF.FOR")});
}

TEST(EditorFile, FileNamePartIsTheTextAfterTheLastSlash)
{
    EXPECT_EQ(fileNamePart(QStringLiteral("/home/anna/FORMS/BRIEF.FOR")), QStringLiteral("BRIEF.FOR"));
    EXPECT_EQ(fileNamePart(QStringLiteral("BRIEF.FOR")), QStringLiteral("BRIEF.FOR"));
    EXPECT_EQ(fileNamePart(QString()), QString());
}

} // namespace
