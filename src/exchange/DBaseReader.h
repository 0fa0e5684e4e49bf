#pragma once

#include "exchange/ImportReader.h"

namespace kardeno {

// dBase III and IV tables: the record count, header size and record size from the header, one 32-byte
// descriptor per field, then the records, each a deletion flag and the field values in descriptor order.
// The records are read in blocks and their values handed out as views of the block.
class DBaseReader : public ImportReader {
public:
    static constexpr int HeaderSize = 32;
    static constexpr int DescriptorSize = 32;
    static constexpr qint64 BlockBytes = 256 * 1024; // records read at once, at least one

    DBaseReader(QIODevice& device, QByteArray today) : m_device(device), m_today(std::move(today)) {}

    ImportFields readFields() override;
    Next next(ImportValues& values) override;
    Next nextViews(ImportValueViews& values) override;
    double progressCurrent() const override { return double(m_record); }
    double progressFinal() const override { return double(m_recordCount) - 1; }

    // A date field's eight digits (year, month, day) as day.month.year; an empty date (blanks or zeros) becomes
    // today.
    static QByteArray dateValue(const QByteArray& stored, const QByteArray& today);

private:
    // The bytes of record m_record from the block, reading the next block when needed; null when the record
    // cannot be read whole.
    const char* currentRecord();

    QIODevice& m_device;
    QByteArray m_today;
    ImportFields m_fields;
    quint32 m_recordCount = 0;
    quint32 m_headerSize = 0;
    quint32 m_recordSize = 0;
    qint64 m_record = 0;
    QByteArray m_block;
    qint64 m_blockFirst = 0; // the record the block starts with
    qint64 m_blockRecords = 0;
    std::vector<QByteArray> m_dates; // per field, the rewritten date of the current record
};

} // namespace kardeno
