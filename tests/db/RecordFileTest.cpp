// Blocks of records written with one write, and the length a run keeps in memory.
#include "../CaseName.h"
#include "../FileSizeLimit.h"
#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kardeno;
using namespace kardeno::test;

namespace {

constexpr int Size = 10; // small records, so that a limit can fall anywhere inside one

// Each record repeats its own letter, so a shifted or mixed-up record shows: records('a', 2) is
// ten a's and then ten b's. Old contents use small letters, new blocks capitals.
QByteArray records(char first, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray(Size, char(first + i));
    return bytes;
}

// index and the counts are in records, limit is in bytes of the whole file. written counts only
// records that arrived complete.
struct BlockCase {
    const char* name;
    int recordsBefore;
    std::int32_t index;
    int count;
    rlim_t limit; // 0: none
    int written;
    int lengthAfter; // records
    int error;
};

class RecordBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RecordBlocks, WholeRecordsReachTheFileAndAPartOneIsTakenBack)
{
    const BlockCase& c = GetParam();
    DbFixture f;
    const QString path = f.path(QStringLiteral("block.dat"));
    f.writeFile(path, records('a', c.recordsBefore));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "length held" : "length asked");
        // The first pass has changed the file, so the second one needs the starting contents
        // again.
        f.writeFile(path, records('a', c.recordsBefore));
        RecordFile file(Size);
        file.open(path);
        if (held)
            file.holdLength();
        const QByteArray block = records('A', c.count);
        int written = 0;
        {
            // The limit lives only inside these braces; left in place, it would also hit the
            // rewrite at the start of the next pass.
            std::optional<FileSizeLimit> limit;
            if (c.limit != 0)
                limit.emplace(c.limit);
            written = file.writeRecords(c.index, block.constData(), c.count);
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(file.lastError(), c.error);
        EXPECT_EQ(file.count(), c.lengthAfter);
        QByteArray expected = records('a', c.recordsBefore);
        // The block overwrites from index on and may run past the old end: with 3 old records,
        // index 1 and 5 written, 50 bytes replace the last 20 and 6 records result.
        if (c.index <= c.recordsBefore)
            expected.replace(c.index * Size, c.written * Size, block.left(c.written * Size));
        EXPECT_EQ(f.fileBytes(path).left(c.lengthAfter * Size), expected.left(c.lengthAfter * Size));
        EXPECT_EQ(f.fileBytes(path).size(), qsizetype(c.lengthAfter) * Size) << "no part of a record is left";
    }
}

// CutInsideTheFourthNewRecord: the limit is 54 bytes; 20 are old, 30 take three new records, and
// the 4 bytes left over must be cut off again, which leaves 50. BeyondTheEndLeavesNoHole: index 3
// on 2 records would skip record 2, so nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordBlocks,
    ::testing::Values(BlockCase{"AppendedWhole", 3, 3, 5, 0, 5, 8, 0},
                      BlockCase{"OverAndBeyondTheEnd", 3, 1, 5, 0, 5, 6, 0},
                      BlockCase{"CutInsideTheFourthNewRecord", 2, 2, 6, 2 * Size + 3 * Size + 4, 3, 5, EFBIG},
                      BlockCase{"CutAtARecordBoundary", 2, 2, 6, 4 * Size, 2, 4, EFBIG},
                      BlockCase{"NothingFitsAnyMore", 2, 2, 3, 2 * Size, 0, 2, EFBIG},
                      BlockCase{"InPlacePartWrittenBeforeTheCut", 4, 2, 5, 5 * Size + 5, 3, 5, EFBIG},
                      BlockCase{"BeyondTheEndLeavesNoHole", 2, 3, 2, 0, 0, 2, EINVAL}),
    CaseName());

TEST(RecordFileLength, HeldLengthFollowsTheFilesOwnWritesAndCuts)
{
    DbFixture f;
    const QString path = f.path(QStringLiteral("held.dat"));
    f.writeFile(path, records('a', 4));
    RecordFile file(Size);
    file.open(path);
    file.holdLength();
    EXPECT_EQ(file.count(), 4);
    const QByteArray block = records('A', 3);
    ASSERT_EQ(file.writeRecords(4, block.constData(), 3), 3);
    EXPECT_EQ(file.count(), 7);
    // Only the first record of the block is written here, over the existing record 2.
    ASSERT_TRUE(file.write(2, block.constData()));
    EXPECT_EQ(file.count(), 7) << "a write inside the file keeps its length";
    ASSERT_TRUE(file.truncateRecords(5));
    EXPECT_EQ(file.count(), 5);
    EXPECT_EQ(f.fileBytes(path).size(), 5 * Size);

    // Closing gives up the kept length: the file's own length counts again.
    f.writeFile(path, records('a', 9));
    // The length held so far was 5; if it outlived the close, count would not see the 9 records
    // now in the file.
    file.close();
    file.open(path);
    EXPECT_EQ(file.count(), 9);
}

} // namespace
