#pragma once

#include "platform/ProgramInputs.h"
#include "print/form/FormExpander.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace kardeno {

class AddressDatabase;
class ProgressSink;
struct AppContext;
struct AppState;

// The four layouts of the export dialog, by format index (the dialog's button id minus 107): the settings text
// holding the definition file, and the save dialog's filter.
struct ExportFormatInfo {
    int settingText = 0;
    QString filterName;
    QString extension;
};
constexpr int ExportFormatCount = 4;
ExportFormatInfo exportFormatInfo(int format);

// What the export asks of the user. The desktop shows the windows; tests answer them.
class ExportDialogs {
public:
    virtual ~ExportDialogs() = default;
    // The address window in export mode ("Kundenexport"); its "E&xportieren" appends to the list file at listPath.
    virtual void chooseAddresses(const QString& listPath) = 0;
    // The save dialog "Exportdatei wählen"; empty when the user cancelled.
    virtual QString chooseExportFile(const ExportFormatInfo& format) = 0;
    virtual void setBusy(bool) {}
    virtual void repaintMainWindow() {}
};

struct ExportResult {
    enum class Outcome { NothingChosen, NoFileChosen, Written };
    Outcome outcome = Outcome::NothingChosen;
    qint64 addresses = 0;   // addresses in the selection
    bool cancelled = false; // "Abbruch" in the progress window: the file holds what was written until then
};

// The export of one layout: the selection in the address window, the save dialog, the file.
ExportResult runExport(AppContext& context, int format, FormOutputMode mode, ExportDialogs& dialogs,
                       ProgressSink& progress);

// What an export reads: the files of the state (stateInputs) and the definition. The export file is never one of
// them: the save dialog asks again, the batch command refuses.
QList<ProgramInput> exportInputs(const AppState& state, const QString& definitionPath);

// Writes the print list file: a header line 0 and the indexes. Throws FileError.
void writePrintList(const QString& path, const std::vector<std::int32_t>& indexes);
// The numbers of a list file after its header line, read until the first line that is no number.
std::vector<std::int32_t> readListIndexes(const QString& path);

// Expands the definition over the addresses of the print list file (record index -1) into the file at outPath, in
// the ANSI or the OEM code page, with the progress display open; count is the number of listed addresses. The file
// is an output (OutputFile): it takes an old file's place only once it is written whole.
// Returns false when the user cancelled. Throws FileError when the file cannot be written.
bool writeExportFile(AddressDatabase& db, const QString& definitionPath, const QString& listPath, qint64 count,
                     const QString& outPath, FormOutputMode mode, ProgressSink& progress);

} // namespace kardeno
