#pragma once

#include "exchange/ImportReader.h"

namespace kardeno {

// Profi-Data files: four numbers F (fields), R (records), A and B, each up to a comma or the line end; when A is
// 1, 3 x F further numbers; then R records of F lines each (one value per whole line); then F lines of names.
class ProfiDataReader : public ImportReader {
public:
    // Longer lines are cut here; no address field takes more.
    static constexpr int MaxValueLength = 4096;

    explicit ProfiDataReader(QIODevice& device) : m_device(device) {}

    ImportFields readFields() override;
    Next next(ImportValues& values) override;
    double progressCurrent() const override { return double(m_record); }
    double progressFinal() const override { return double(m_recordCount); }

private:
    bool readNumber(double& value);
    bool readLeadingNumbers(); // F, R, A, B and the numbers that A = 1 adds
    bool readLine(QByteArray& line);
    // The lines the counts F and R announce fit into the rest of the file.
    bool fileCanHoldTheCounts() const;

    QIODevice& m_device;
    QByteArray m_buffer; // reused from line to line
    qint64 m_fieldCount = 0;
    qint64 m_recordCount = 0;
    qint64 m_record = 0;
    bool m_recordsStarted = false;
};

} // namespace kardeno
