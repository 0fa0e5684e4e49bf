#pragma once

#include "db/RecordFile.h"

#include <QList>
#include <QString>

namespace kardeno {

// How many records the three files of a database hold and how many bytes they take.
struct DataStatistics {
    struct FileFigures {
        qint64 records = 0;
        qint64 bytes = 0;
    };
    FileFigures main;
    FileFigures special;
    FileFigures multimedia;

    qint64 totalBytes() const { return main.bytes + special.bytes + multimedia.bytes; }
};

// Measures the three files; a missing file is created empty, as opening a database file does (with
// FileAccess::ReadOnly nothing is created: a missing file counts as empty). Throws FileError when a file can
// neither be opened nor created.
DataStatistics collectDataStatistics(const QString& mainPath, const QString& specialPath, const QString& multimediaPath,
                                     FileAccess access = FileAccess::ReadWrite);

// Bytes as kilobytes rounded to one decimal, without trailing zeros: "12.5", "3", "0".
QString kiloBytesText(qint64 bytes);

// One text of the statistics window, placed in character cells (column, row).
struct StatisticsCell {
    int column;
    int row;
    QString text;
    bool operator==(const StatisticsCell&) const = default;
};
QList<StatisticsCell> statisticsCells(const DataStatistics& statistics);

} // namespace kardeno
