#pragma once

#include "exchange/ImportField.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace kardeno {

// Reads one import file: first the fields it declares, then its records one by one. The device must be open for
// reading and positioned at the start; dBase and Profi-Data files need a device that can seek.
class ImportReader {
public:
    enum class Next { Record, End, Error };

    virtual ~ImportReader() = default;

    // The fields the file declares, read from its start. Empty when the file declares none or its header cannot
    // be read: the import then ends without a message.
    virtual ImportFields readFields() = 0;
    // The next record after readFields(). Error: the file is damaged or cannot be read (message 51); the records
    // read before stay valid. values holds one value per declared field (missing ones empty).
    virtual Next next(ImportValues& values) = 0;
    // next() as views of the values, valid until the next call: the record loop's way, which a reader can serve
    // from its own buffer without copying a value. The default copies next()'s values into a list of its own.
    virtual Next nextViews(ImportValueViews& values);

    // Where the record loop stands, for the progress display.
    virtual double progressCurrent() const = 0;
    virtual double progressFinal() const = 0;

    // What made readFields() or next() stop at a damaged place, when the reader can say more than message 51;
    // empty otherwise. A header with such a note is reported, not passed over in silence.
    virtual QString damageNote() const { return {}; }

private:
    ImportValues m_viewed; // the values the default nextViews() points into
};

struct ImportReaderOptions {
    char separator = ';';   // word-processor merge data
    QByteArray today;       // dBase: an empty date becomes this text
};

std::unique_ptr<ImportReader> makeImportReader(ImportFormat format, QIODevice& device,
                                               const ImportReaderOptions& options = {});

// A whole file at once: its fields and records, and whether reading ended at a damaged place (and what the reader
// said about it).
struct ImportData {
    ImportFields fields;
    std::vector<ImportValues> records;
    bool failed = false;
    QString damageNote;
};
ImportData readImport(ImportFormat format, QIODevice& device, const ImportReaderOptions& options = {});
ImportData readImport(ImportFormat format, const QByteArray& bytes, const ImportReaderOptions& options = {});

} // namespace kardeno
