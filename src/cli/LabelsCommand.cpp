#include "cli/BatchContext.h"
#include "cli/Interrupts.h"
#include "cli/PrintOptions.h"
#include "cli/SearchTerms.h"
#include "db/AddressDatabase.h"
#include "platform/CodePage.h"
#include "print/LabelLayoutFile.h"
#include "print/LabelRun.h"
#include "print/PrinterCatalog.h"
#include "print/PrinterSlots.h"
#include "settings/SettingIndex.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace kardeno {

// kardeno labels: prints the address-label form for addresses of the database into the labels of a sheet
// layout (a layout file or the label settings of the configuration), to a PDF file or a printer.
int runLabelsCommand(BatchContext& batch)
{
    BatchArguments& args = batch.arguments;
    const std::optional<QString> form = args.takeValue(QStringLiteral("--form"));
    const std::optional<QString> layoutFile = args.takeValue(QStringLiteral("--layout"));
    const bool all = args.takeFlag(QStringLiteral("--all"));
    const QStringList searchTerms = args.takeValues(QStringLiteral("--search"));
    const std::optional<QString> record = args.takeValue(QStringLiteral("--record"));
    const std::optional<QString> rangeName = args.takeValue(QStringLiteral("--range"));
    const std::optional<QString> startText = args.takeValue(QStringLiteral("--at"));
    const std::optional<QString> copiesText = args.takeValue(QStringLiteral("--copies"));
    const std::optional<QString> pdf = args.takeValue(QStringLiteral("--pdf"));
    const std::optional<QString> printer = args.takeValue(QStringLiteral("--printer"));
    const QString problem = args.usageProblem();
    if (!problem.isEmpty())
        return batch.usageError(problem);

    // --search alone searches all addresses; with --range it gives the search values of the range.
    const bool searchOnly = !searchTerms.isEmpty() && !rangeName;
    const int selections = (all ? 1 : 0) + (searchOnly ? 1 : 0) + (record ? 1 : 0) + (rangeName ? 1 : 0);
    if (selections != 1 || (!searchTerms.isEmpty() && (all || record)))
        return batch.usageError(QStringLiteral("Bitte genau eine Auswahl angeben: --all, --search FELD=BEGRIFF, "
                                               "--record N oder --range BEREICH --at N."));
    if ((pdf ? 1 : 0) + (printer ? 1 : 0) != 1)
        return batch.usageError(QStringLiteral("Bitte genau ein Ziel angeben: --pdf DATEI oder --printer NAME."));
    if (form && form->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --form fehlt der Dateiname."));
    if (layoutFile && layoutFile->trimmed().isEmpty())
        return batch.usageError(QStringLiteral("Bei --layout fehlt der Dateiname."));
    int copies = 1;
    if (copiesText) {
        bool ok = false;
        copies = copiesText->toInt(&ok);
        if (!ok || copies < 1 || copies > 99)
            return batch.usageError(QStringLiteral("Die Anzahl der Kopien muss zwischen 1 und 99 liegen."));
    }

    PrintRange range = all ? PrintRange::All : PrintRange::SearchAll;
    std::int32_t start = 0;
    if (record) {
        const std::optional<std::int32_t> index = recordIndexFrom(*record);
        if (!index)
            return batch.usageError(QStringLiteral("--record erwartet eine Satznummer ab 0."));
        range = PrintRange::Only;
        start = *index;
    }
    if (startText && !rangeName)
        return batch.usageError(QStringLiteral("--at gilt nur zusammen mit --range."));
    if (rangeName) {
        const RangeOption* option = findRange(*rangeName);
        if (!option)
            return batch.usageError(
                QStringLiteral("Unbekannter Druckbereich \"%1\" (erlaubt: nur, suche, von, ab, alle).")
                    .arg(*rangeName));
        if (option->needsStart && !startText)
            return batch.usageError(QStringLiteral("--range %1 braucht die Satznummer, ab der er gilt (--at N).")
                                        .arg(QLatin1String(option->name)));
        range = option->range;
        if (startText) {
            const std::optional<std::int32_t> index = recordIndexFrom(*startText);
            if (!index)
                return batch.usageError(QStringLiteral("--at erwartet eine Satznummer ab 0."));
            start = *index;
        }
    }
    AddressRecord criteria;
    for (const QString& term : searchTerms) {
        const QString complaint = addSearchTerm(criteria, term);
        if (!complaint.isEmpty())
            return batch.usageError(complaint);
    }

    AppSettings& settings = batch.app.settings;
    const QString formName = form ? *form : fromAnsi(settings.settingTexts[SettingText::AddressLabelForm]).trimmed();
    const QString formPath = resolveForm(formName, batch.app.state.programDir);
    if (formPath.isEmpty()) {
        batch.message(QStringLiteral("Das Formular %1 gibt es nicht.").arg(formName));
        return ExitError;
    }
    LabelTexts texts = settings.labelSettings;
    if (layoutFile) {
        if (const std::optional<LabelFileProblem> trouble = loadLabelLayoutFile(*layoutFile, texts)) {
            showMessage(*batch.app.alerts, ButtonSet::Ok, trouble->message, {0, trouble->detail, false});
            return ExitError;
        }
    }
    const LabelLayout layout = LabelLayout::fromSettings(texts);
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout)) {
        showMessage(*batch.app.alerts, ButtonSet::Ok, *refusal);
        return ExitError;
    }
    if (!batch.checkDatabaseReadable())
        return ExitError;

    CupsPrinterCatalog catalog;
    const std::optional<PrintDestination> destination =
        batchDestination(batch, catalog, PrinterSlot::Label, pdf, printer);
    if (!destination)
        return ExitError;

    AddressDatabase database(batch.app, FileAccess::ReadOnly);
    std::vector<std::int32_t> indexes;
    SelectionCursor cursor(database, PrintSelection::ofRange(range, start, criteria));
    while (const std::optional<std::int32_t> index = cursor.next())
        indexes.push_back(*index);
    if (indexes.empty()) {
        batch.message(nothingSelectedText(range, start));
        return ExitError;
    }

    // An interrupt aborts the job: no output file is left behind.
    InterruptCatcher interrupts;
    InterruptiblePrintMonitor monitor;
    LabelJobRequest request;
    request.formPath = formPath;
    request.layout = layout;
    request.copies = copies;
    request.selection = PrintSelection::ofRecords(std::move(indexes));
    FormJobTarget target;
    target.destination = *destination;
    target.catalog = &catalog;
    target.progress = &monitor;
    target.failureAborts = true;
    const LabelJobResult result = printLabelJob(database, request, target);
    switch (result.outcome) {
    case PrintJob::Outcome::Printed:
        batch.out.write(
            QStringLiteral("%1 Bogen mit %2 Aufklebern gedruckt.\n").arg(result.sheets).arg(result.labels).toUtf8());
        return ExitOk;
    case PrintJob::Outcome::Empty:
        batch.message(QStringLiteral("Es wurde nichts gedruckt."));
        return ExitError;
    case PrintJob::Outcome::Aborted:
        batch.message(QStringLiteral("Der Druck wurde abgebrochen."));
        return ExitError;
    case PrintJob::Outcome::Failed:
        batch.message(result.errorText);
        return ExitError;
    }
    return ExitError;
}

} // namespace kardeno
