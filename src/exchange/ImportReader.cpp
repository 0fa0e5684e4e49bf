/*
 * Picks the reader for a file format and can load a whole import into memory. readImport asks the
 * reader for its fields first and then for records until it reports the end or an error.
 */
#include "exchange/ImportReader.h"

#include "exchange/DBaseReader.h"
#include "exchange/MergeReader.h"
#include "exchange/ProfiDataReader.h"

#include <QBuffer>

namespace kardeno {

ImportReader::Next ImportReader::nextViews(ImportValueViews& values)
{
    // The views point into m_viewed, which the next call overwrites, so a caller that keeps a
    // value longer must copy it.
    const Next result = next(m_viewed);
    values.assign(m_viewed.begin(), m_viewed.end());
    return result;
}

std::unique_ptr<ImportReader> makeImportReader(ImportFormat format, QIODevice& device,
                                               const ImportReaderOptions& options)
{
    switch (format) {
    case ImportFormat::Word:
        return std::make_unique<MergeReader>(device, MergeReader::Kind::Word, options.separator);
    case ImportFormat::AmiPro:
        return std::make_unique<MergeReader>(device, MergeReader::Kind::AmiPro, options.separator);
    case ImportFormat::ProfiData:
        return std::make_unique<ProfiDataReader>(device);
    case ImportFormat::DBase:
        return std::make_unique<DBaseReader>(device, options.today);
    }
    return nullptr;
}

ImportData readImport(ImportFormat format, QIODevice& device, const ImportReaderOptions& options)
{
    ImportData data;
    const std::unique_ptr<ImportReader> reader = makeImportReader(format, device, options);
    data.fields = reader->readFields();
    data.damageNote = reader->damageNote();
    if (data.fields.empty()) {
        // No fields counts as a failure only when the reader left a note; otherwise the result is
        // simply empty.
        data.failed = !data.damageNote.isEmpty();
        return data;
    }
    ImportValues values;
    for (;;) {
        const ImportReader::Next next = reader->next(values);
        if (next == ImportReader::Next::Record) {
            data.records.push_back(values);
            continue;
        }
        // Records read before the error stay in data, so a caller has to check failed to tell a
        // partial import from a complete one.
        data.failed = next == ImportReader::Next::Error;
        data.damageNote = reader->damageNote();
        return data;
    }
}

ImportData readImport(ImportFormat format, const QByteArray& bytes, const ImportReaderOptions& options)
{
    // QBuffer needs a pointer to a non-const array that outlives it, hence the local copy,
    // declared before the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readImport(format, buffer, options);
}

} // namespace kardeno
