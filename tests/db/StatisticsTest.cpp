/*
 * Writes data files of known length, or none at all, and checks how they are counted and shown.
 * collectDataStatistics turns the three paths into record and byte counts, and statisticsCells
 * turns those counts into texts placed by column and row. Collecting touches the disk, since a
 * file that was absent exists afterwards.
 */
#include "MaintenanceFixture.h"

#include "db/Statistics.h"

#include <QFileInfo>

namespace kardeno {
namespace {

using test::DatabaseFiles;

TEST(StatisticsTest, kiloBytesHaveOneDecimalWithoutTrailingZeros)
{
    // The size is the bytes divided by 1024, rounded to one decimal, and a zero decimal is
    // dropped: 51 bytes give 0.0498 and read 0, 52 give 0.0508 and read 0.1, and 10189 give
    // 9.9502, which rounds to 10.0 and reads 10.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0"},        {51, "0"},     {52, "0.1"},       {542, "0.5"},
        {1024, "1"},     {1075, "1"},   {1100, "1.1"},     {3072, "3"},
        {12800, "12.5"}, {10189, "10"}, {542000, "529.3"}, {qint64(542) * 1000000, "529296.9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kiloBytesText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(StatisticsTest, countsTheRecordsAndSizesOfTheThreeFiles)
{
    DatabaseFiles files;
    const QString special = files.dir() + QStringLiteral("/Kunden.ARS");
    const QString multimedia = files.dir() + QStringLiteral("/Kunden.ARM");
    DatabaseFiles::writeFile(files.mainPath(), QByteArray(3 * 542, ' '));
    DatabaseFiles::writeFile(special, QByteArray(2 * 156 + 10, ' ')); // a torn last record does not count

    const DataStatistics statistics = collectDataStatistics(files.mainPath(), special, multimedia);
    EXPECT_EQ(statistics.main.records, 3);
    EXPECT_EQ(statistics.main.bytes, 1626);
    EXPECT_EQ(statistics.special.records, 2);
    EXPECT_EQ(statistics.special.bytes, 322);
    EXPECT_EQ(statistics.multimedia.records, 0);
    EXPECT_TRUE(QFileInfo::exists(multimedia)); // created empty, as opening it does

    // The total in row 8 is 1626 + 322 + 0 = 1948 bytes, or 1.902 K-Byte; the torn record counts
    // here, though not among the records.
    const QList<StatisticsCell> expected{
        {5, 2, QStringLiteral("Kunden:")},     {20, 2, QStringLiteral("3")},
        {30, 2, QStringLiteral("1.6 K-Byte")}, {5, 4, QStringLiteral("Spezial:")},
        {20, 4, QStringLiteral("2")},          {30, 4, QStringLiteral("0.3 K-Byte")},
        {5, 6, QStringLiteral("Multimedia:")}, {20, 6, QStringLiteral("0")},
        {30, 6, QStringLiteral("0 K-Byte")},   {30, 7, QStringLiteral("------------------")},
        {30, 8, QStringLiteral("1.9 K-Byte")}, {30, 9, QStringLiteral("===========")},
    };
    EXPECT_EQ(statisticsCells(statistics), expected);
}

TEST(StatisticsTest, anEmptyDatabaseShowsZeroEverywhere)
{
    DatabaseFiles files;
    const DataStatistics statistics = collectDataStatistics(
        files.mainPath(), files.dir() + QStringLiteral("/Kunden.ARS"), files.dir() + QStringLiteral("/Kunden.ARM"));
    for (const StatisticsCell& cell : statisticsCells(statistics)) {
        if (cell.column == 20) {
            EXPECT_EQ(cell.text, QStringLiteral("0"));
        }
        // The even rows 2, 4, 6 and 8 hold sizes; rows 7 and 9 hold the ruled lines.
        if (cell.column == 30 && cell.row % 2 == 0) {
            EXPECT_EQ(cell.text, QStringLiteral("0 K-Byte")) << cell.row;
        }
    }
    EXPECT_TRUE(QFileInfo::exists(files.mainPath()));
}

} // namespace
} // namespace kardeno
