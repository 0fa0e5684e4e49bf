/*
 * Collects the sizes of the three database files and lays them out as text cells.
 * collectDataStatistics() measures each file in turn, and statisticsCells() turns the figures into
 * rows, using kiloBytesText() for the sizes.
 */
#include "db/Statistics.h"

#include "db/AddressRecord.h"
#include "db/RecordFile.h"

#include <cmath>

namespace kardeno {

namespace {

DataStatistics::FileFigures measure(const QString& path, int recordSize, FileAccess access)
{
    RecordFile file(recordSize);
    file.open(path, access);
    const qint64 bytes = file.length();
    // The division drops an incomplete record at the end, while the byte figure includes it: 1100
    // bytes at a record size of 542 give 2 records and 1100 bytes.
    return {bytes / recordSize, bytes};
}

} // namespace

DataStatistics collectDataStatistics(const QString& mainPath, const QString& specialPath, const QString& multimediaPath,
                                     FileAccess access)
{
    DataStatistics statistics;
    statistics.main = measure(mainPath, AddressRecord::Size, access);
    statistics.special = measure(specialPath, SpecialRecord::Size, access);
    statistics.multimedia = measure(multimediaPath, MultimediaRecord::Size, access);
    return statistics;
}

QString kiloBytesText(qint64 bytes)
{
    // Works in whole tenths so that the rounding happens once: 1234 bytes are 12.05 tenths,
    // rounded to 12 and shown as "1.2"; 3072 bytes give 30 and show as "3".
    const auto tenths = static_cast<qint64>(std::llround(double(bytes) * 10.0 / 1024.0));
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(std::abs(tenths % 10));
}

QList<StatisticsCell> statisticsCells(const DataStatistics& statistics)
{
    const QString unit = QStringLiteral(" K-Byte");
    // The total is rounded from the summed bytes, so it can differ from the sum of the rows: three
    // files of 50 bytes each show "0", their total "0.1".
    return {
        {5, 2, QStringLiteral("Kunden:")},
        {20, 2, QString::number(statistics.main.records)},
        {30, 2, kiloBytesText(statistics.main.bytes) + unit},
        {5, 4, QStringLiteral("Spezial:")},
        {20, 4, QString::number(statistics.special.records)},
        {30, 4, kiloBytesText(statistics.special.bytes) + unit},
        {5, 6, QStringLiteral("Multimedia:")},
        {20, 6, QString::number(statistics.multimedia.records)},
        {30, 6, kiloBytesText(statistics.multimedia.bytes) + unit},
        {30, 7, QStringLiteral("------------------")},
        {30, 8, kiloBytesText(statistics.totalBytes()) + unit},
        {30, 9, QStringLiteral("===========")},
    };
}

} // namespace kardeno
