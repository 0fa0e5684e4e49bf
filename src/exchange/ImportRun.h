#pragma once

#include "exchange/FieldAssignment.h"
#include "exchange/ImportReader.h"

#include <QString>

#include <optional>

namespace kardeno {

class AddressDatabase;
class ProgressSink;

// The open-file dialog of one format: title, the format's filter and pattern (then "Alle Dateien (*.*)").
struct ImportFileChoice {
    QString title;
    QString filterName;
    QString pattern;
};
ImportFileChoice importFileChoice(ImportFormat format);

// What the import asks of the user. The desktop shows the dialogs; tests and the batch command answer them.
class ImportDialogs {
public:
    virtual ~ImportDialogs() = default;
    // The file to read; empty when the user cancelled.
    virtual QString chooseImportFile(const ImportFileChoice& choice) = 0;
    // Word-processor merge data: the "Trennzeichen" dialog's input (";" when it is left empty).
    virtual char askSeparator() = 0;
    // The field-assignment window; false when the user chose "&Abbruch".
    virtual bool assignFields(FieldAssignment& assignment) = 0;
    virtual void setBusy(bool) {}
    virtual void repaintMainWindow() {}
};

struct ImportResult {
    enum class Outcome {
        Ended,      // no file chosen, no such file, no field declared, or the assignment was cancelled
        Imported,   // the records were read to the end (or the user stopped the loop)
        Damaged,    // the file broke off, or holds a line too long to read: message 51 was shown
        WriteFailed // the database could not be written: message 2 was shown
    };
    Outcome outcome = Outcome::Ended;
    int stored = 0;    // addresses written
    int refused = 0;   // almost empty addresses that were not written
    bool cancelled = false; // "Abbruch" in the progress window
};

// The record loop: every record of the reader is assembled from the defaults and the assigned values and stored
// as a new address. values are converted from the OEM code page when convertOem is set. The loop holds the database
// alone (the exclusive lock, joined with a lock this process holds already); when another program has it open,
// nothing is stored and FileBusyError is thrown.
ImportResult importRecords(AddressDatabase& db, ImportReader& reader, const FieldAssignment& assignment,
                           bool convertOem, ProgressSink& progress);

// The whole import of one file: choose it, read its fields, let the user assign them, import the records. Whether
// another program keeps the database is asked once before the file is chosen (FileBusyError) and again by the loop.
ImportResult runImport(AddressDatabase& db, ImportFormat format, bool convertOem, ImportDialogs& dialogs,
                       ProgressSink& progress);

} // namespace kardeno
