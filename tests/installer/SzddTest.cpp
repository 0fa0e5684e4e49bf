// The decoder against files made by mscompress, the writer against msexpand and our own decoder, and damaged
// files.

#include "installer/Szdd.h"
#include "InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

using namespace kardeno;
using namespace kardeno::installertest;

namespace {

// Calls the decoder on bytes in memory. The output is returned even when decoding failed, so a
// caller that cares has to pass ok or error; both may be left null.
QByteArray expanded(const QByteArray& in, bool* ok = nullptr, QString* error = nullptr)
{
    QByteArray out;
    QString why;
    const bool done = szdd::expand(in, &out, &why);
    if (ok)
        *ok = done;
    if (error)
        *error = why;
    return out;
}

// One input for both directions: mscompress to our decoder, and our writer to both decoders.
struct Sample {
    const char* name;
    QByteArray bytes;
    bool compressible = false; // our writer must make it at least a quarter smaller
};

std::vector<Sample> samples()
{
    // The random bytes are not marked compressible, since they hold hardly any repeats. In the
    // last sample the second run of 3000 bytes starts 3000 after the first, within the 4096 bytes
    // of the window, but the third starts 8000 after the second and is out of reach.
    return {
        {"text of 70000 bytes", germanText(70000), true},
        {"200 KB of random bytes", randomBytes(200 * 1024, 17)},
        {"empty file", QByteArray()},
        {"one byte", QByteArray("x")},
        {"a long run of blanks", QByteArray(20000, ' '), true},
        {"all byte values", allByteValues().repeated(40), true},
        {"repeats farther apart than the window",
         randomBytes(3000, 5).repeated(2) + randomBytes(5000, 6) + randomBytes(3000, 5)},
    };
}

} // namespace

TEST(Szdd, ExpandsWhatMscompressMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Sample& sample : samples()) {
        // mscompress itself writes wrong data for files of 1 to 15 bytes (msexpand gives zeros back).
        if (sample.bytes.size() > 0 && sample.bytes.size() < 16)
            continue;
        // The same name serves for each sample, which is why the result of the previous round has
        // to be removed before mscompress runs.
        const QString path = dir.filePath(QStringLiteral("sample.dat"));
        writeBytes(path, sample.bytes);
        QFile::remove(path + QLatin1Char('_')); // mscompress keeps a file that is there
        QString output;
        ASSERT_EQ(runTool(QStringLiteral("mscompress"), {path}, &output), 0) << sample.name << output.toStdString();
        const QByteArray compressed = readBytes(path + QLatin1Char('_'));
        // Input without the magic would be passed through unchanged, so this makes sure that the
        // decoder really has something to decode.
        ASSERT_TRUE(szdd::hasMagic(compressed)) << sample.name;
        bool ok = false;
        EXPECT_EQ(expanded(compressed, &ok), sample.bytes) << sample.name;
        EXPECT_TRUE(ok) << sample.name;
    }
}

TEST(Szdd, OurCompressedFilesExpandWithMsexpandAndWithUs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Sample& sample : samples()) {
        // The second argument is the character that the header stores for the end of the original
        // name.
        const QByteArray compressed = szdd::compress(sample.bytes, 'o');
        EXPECT_EQ(expanded(compressed), sample.bytes) << sample.name;
        const QString path = dir.filePath(QStringLiteral("ours.da_"));
        writeBytes(path, compressed);
        QByteArray peer;
        // Our own decoder could share a mistake with our writer and hide it; msexpand is the
        // independent judge.
        ASSERT_EQ(runToolWithStdin(QStringLiteral("msexpand"), path, &peer), 0) << sample.name;
        EXPECT_EQ(peer, sample.bytes) << sample.name;
        if (sample.compressible) {
            // For the text of 70000 bytes the result has to stay below 52500.
            EXPECT_LT(compressed.size(), sample.bytes.size() * 3 / 4) << sample.name;
        }
    }
}

TEST(Szdd, HeaderHoldsMagicModeLastCharacterAndLength)
{
    const QByteArray compressed = szdd::compress(QByteArray(70000, 'a'), 'o');
    // This has to stop the test when it fails, because at() below must not go past the end.
    ASSERT_GE(compressed.size(), szdd::HeaderSize);
    EXPECT_EQ(compressed.left(8), QByteArray("SZDD\x88\xf0\x27\x33", 8));
    EXPECT_EQ(compressed.at(8), 'A');
    EXPECT_EQ(compressed.at(9), 'o');
    // The length is stored with its low byte first: 70000 is 0x00011170, so the bytes are 70 11 01
    // 00.
    EXPECT_EQ(compressed.mid(10, 4), QByteArray("\x70\x11\x01\x00", 4)); // 70000
}

// The first stream is 16 bytes long: 8 of magic, the method A, a zero for the name's character,
// four zeros for the length, then the tail. The literal is split before the A because the hex
// escape would otherwise take it as a further digit.
TEST(Szdd, TheStatedLengthWins)
{
    // mscompress ends an empty file with a flag byte and a literal; five stated bytes of a longer stream.
    const QByteArray emptyWithTail = QByteArray("SZDD\x88\xf0\x27\x33"
                                                "A\0\0\0\0\0"
                                                "\x01\x00",
                                                16);
    bool ok = false;
    EXPECT_EQ(expanded(emptyWithTail, &ok), QByteArray());
    EXPECT_TRUE(ok);

    QByteArray fiveOfMore = szdd::compress("abcdefghij");
    // Byte 10 is the low byte of the length. It held 10 with zeros above it, so the header now
    // states 5 while the data still decodes to ten letters.
    fiveOfMore[10] = 5;
    EXPECT_EQ(expanded(fiveOfMore, &ok), QByteArray("abcde"));
    EXPECT_TRUE(ok);
}

TEST(Szdd, FilesWithoutTheMagicAreCopiedUnchanged)
{
    // The sizes are given explicitly because some of these literals contain zero bytes. An empty
    // input counts as a success too.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("SZ"),
        QByteArray("SZDD\x88\xf0\x27", 7),          // one byte short of the magic
        QByteArray("SZDD\x88\xf0\x27\x34rest", 12), // the last magic byte differs
        QByteArray("MZ\x90\0\x03\0\0\0", 8) + randomBytes(100000, 3),
    };
    for (const QByteArray& bytes : cases) {
        bool ok = false;
        EXPECT_EQ(expanded(bytes, &ok), bytes) << bytes.left(12).toHex().toStdString();
        EXPECT_TRUE(ok);
    }
}

TEST(Szdd, DamagedFilesAreReported)
{
    const QByteArray whole = szdd::compress(germanText(5000));
    // Byte 8 holds the method; the writer puts A there.
    QByteArray unknownMode = whole;
    unknownMode[8] = 'B';
    // Cutting at 11 leaves one byte of the four-byte length. In the row with the lone match byte,
    // the flag byte 0 announces matches only, and each match takes two bytes, of which just 0x10
    // is there.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"header cut after the magic", whole.left(11), "Kopf ist unvollständig"},
        {"data cut short", whole.left(whole.size() / 2), "endet nach"},
        {"header only", whole.left(szdd::HeaderSize), "endet nach 0 von 5000 Bytes"},
        {"match without its second byte", whole.left(szdd::HeaderSize) + QByteArray("\x00\x10", 2), "endet nach"},
        {"unknown method", unknownMode, "unbekannten Verfahren"},
    };
    for (const auto& c : cases) {
        // It starts as true so that the failure has to be reported actively.
        bool ok = true;
        QString error;
        expanded(c.bytes, &ok, &error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
    }
}

TEST(Szdd, AFailingTargetIsReported)
{
    QByteArray source = szdd::compress(germanText(3000));
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadOnly); // not writable
    QString error;
    // The input is intact and readable, so the message has to blame the target and not the source.
    EXPECT_FALSE(szdd::expand(in, out, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Zieldatei"))) << error.toStdString();
}
