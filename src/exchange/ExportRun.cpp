/*
 * Carries one export from the choice of addresses to the finished file. runExport starts the
 * export list with its header, lets the dialog append the chosen indexes, copies them into the
 * print list and asks for an output path that is none of the export's inputs. writeExportFile then
 * expands the definition over the print list into that output. The lists pass between these steps
 * as files, so both must keep the header line that readListIndexes drops.
 */
#include "exchange/ExportRun.h"

#include "db/AddressDatabase.h"
#include "db/ProgressScope.h"
#include "db/SearchScan.h"
#include "exchange/ExportExpansion.h"
#include "exchange/ExportList.h"
#include "platform/Beep.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/OutputFile.h"
#include "settings/SettingIndex.h"
#include "settings/StateFiles.h"

namespace kardeno {
namespace {

// The save dialog until the user names a file that the export does not read, or cancels.
QString chooseExportOutput(AppContext& context, ExportDialogs& dialogs, const ExportFormatInfo& info,
                           const QList<ProgramInput>& inputs)
{
    for (;;) {
        const QString path = dialogs.chooseExportFile(info);
        const std::optional<ProgramInput> input = inputOverwrittenBy(path, inputs);
        if (!input)
            return path;
        // Without alerts the refusal cannot be shown, so the empty path ends the loop and
        // runExport reports NoFileChosen.
        if (!context.alerts)
            return {};
        showMessage(*context.alerts, ButtonSet::Ok, Message::OutputIsInput, {0, inputDetail(*input, path), false});
    }
}

} // namespace

QList<ProgramInput> exportInputs(const AppState& state, const QString& definitionPath)
{
    QList<ProgramInput> inputs = stateInputs(state);
    inputs.append({definitionPath, QStringLiteral("Exportdefinition")});
    return inputs;
}

ExportFormatInfo exportFormatInfo(int format)
{
    switch (format) {
    case 0: return {SettingText::WordExport, QStringLiteral("Word (*.DOC)"), QStringLiteral("DOC")};
    case 1: return {SettingText::AmiProExport, QStringLiteral("Ami Pro (*.SAM)"), QStringLiteral("SAM")};
    case 2: return {SettingText::OwnExport, QStringLiteral("ASCII (*.TXT)"), QStringLiteral("TXT")};
    case 3: return {SettingText::CommaExport, QStringLiteral("ASCII (*.TXT)"), QStringLiteral("TXT")};
    }
    // A format outside 0 to 3 gets settingText 0 and an empty filter and extension.
    return {};
}

void writePrintList(const QString& path, const std::vector<std::int32_t>& indexes)
{
    std::vector<std::int32_t> lines;
    lines.reserve(indexes.size() + 1);
    // The header takes the first line: the indexes 5 and 9 are written as 0, 5, 9, and
    // readListIndexes gives back 5 and 9.
    lines.push_back(0);
    lines.insert(lines.end(), indexes.begin(), indexes.end());
    writeCustomerList(path, lines);
}

std::vector<std::int32_t> readListIndexes(const QString& path)
{
    std::vector<std::int32_t> numbers = readCustomerList(path);
    // A list without any number has no header to drop, and erasing from an empty vector would be
    // undefined.
    if (!numbers.empty())
        numbers.erase(numbers.begin());
    return numbers;
}

bool writeExportFile(AddressDatabase& db, const QString& definitionPath, const QString& listPath, qint64 count,
                     const QString& outPath, FormOutputMode mode, ProgressSink& progress)
{
    // Declared before the expansion because the abort callback holds a reference to it and is
    // called while the expansion runs.
    ProgressScope scope(progress);
    db.openMainFile();
    db.openSpecialFile();
    // Written whole or not at all: a failure leaves an old file as it was.
    OutputFile out(outPath);
    if (!out.open())
        out.throwError();

    ExportExpansion::Services services;
    // Before each command and each address of the list the progress display shows how far the list has got and
    // passes on "Abbruch".
    services.abortRequested = [&scope, count](qint64 entries) {
        return scope.stepAndCheckCancel(double(entries), double(count));
    };
    services.beep = [] { defaultBeep(); };
    ExportExpansion expansion(db, services);
    // False here means a cancel, not a failure. The commit below runs in both cases, so a
    // cancelled export also replaces an old file.
    const bool completed = expansion.run(definitionPath, listPath, mode == FormOutputMode::OemFile, out);
    // A cancel keeps what was written until then.
    if (!out.commit())
        out.throwError();
    db.close();
    return completed;
}

ExportResult runExport(AppContext& context, int format, FormOutputMode mode, ExportDialogs& dialogs,
                       ProgressSink& progress)
{
    ExportResult result;
    const QString exportList = exportListPath(context.state);
    // The address window only appends, so the header has to be there first; otherwise
    // readListIndexes would drop the first chosen address.
    writeCustomerList(exportList, {0});
    dialogs.chooseAddresses(exportList);
    const ExportFormatInfo info = exportFormatInfo(format);
    const QString definition = fromAnsi(context.settings.settingTexts[std::size_t(info.settingText)]);
    dialogs.repaintMainWindow();

    const std::vector<std::int32_t> chosen = readListIndexes(exportList);
    result.addresses = qint64(chosen.size());
    // The outcome is still NothingChosen here, and neither the print list nor the save dialog is
    // reached.
    if (chosen.empty())
        return result;
    const QString printList = printListPath(context.state);
    writePrintList(printList, chosen);

    const QString outPath = chooseExportOutput(context, dialogs, info, exportInputs(context.state, definition));
    dialogs.repaintMainWindow();
    if (outPath.isEmpty()) {
        result.outcome = ExportResult::Outcome::NoFileChosen;
        return result;
    }
    result.outcome = ExportResult::Outcome::Written;
    dialogs.setBusy(true);
    // The busy state must end on both paths. The exception goes on to the caller, so the outcome
    // Written set above is returned only when writeExportFile came back, cancelled or not.
    try {
        AddressDatabase db(context);
        result.cancelled = !writeExportFile(db, definition, printList, result.addresses, outPath, mode, progress);
    } catch (...) {
        dialogs.setBusy(false);
        throw;
    }
    dialogs.setBusy(false);
    return result;
}

} // namespace kardeno
