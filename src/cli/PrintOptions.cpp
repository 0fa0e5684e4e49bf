/*
 * Turns the option texts of batch printing into checked values and prepares where a job goes.
 * copiesOption, rangeChoice and searchCriteria return nothing and set problem on wrong usage,
 * while batchDestination, refusesPrintOutputs and reportUnprinted take the BatchContext and tell
 * the user directly. The destinations build on each other: pictureDestination gives the page setup
 * of a slot, batchDestination adds the PDF path or the printer, and batchTarget joins the result
 * with the catalog and the progress window for the job.
 */
#include "cli/PrintOptions.h"

#include "cli/SearchTerms.h"
#include "print/PrinterCatalog.h"
#include "print/PrinterSlots.h"

#include <QDir>
#include <QFileInfo>

namespace kardeno {

// A relative name is tried against the working directory first, so a file there wins over one of
// the same name in programDir. An empty form leads to the directory itself, which is no file, and
// so gives an empty result.
QString resolveForm(const QString& form, const QString& programDir)
{
    if (QFileInfo(form).isFile())
        return QFileInfo(form).absoluteFilePath();
    const QString beside = QDir(programDir).filePath(form);
    return QFileInfo(beside).isFile() ? beside : QString();
}

// 0 is a valid index; -1, 12a and numbers too large for an int give nothing.
std::optional<std::int32_t> recordIndexFrom(const QString& text)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    return ok && index >= 0 ? std::optional<std::int32_t>(index) : std::nullopt;
}

std::optional<int> copiesOption(const std::optional<QString>& text, QString& problem)
{
    if (!text)
        return 1;
    bool ok = false;
    const int copies = text->toInt(&ok);
    // 1 and 99 pass; 0, 100 and 2x are refused.
    if (!ok || copies < 1 || copies > 99) {
        problem = QStringLiteral("Die Anzahl der Kopien muss zwischen 1 und 99 liegen.");
        return std::nullopt;
    }
    return copies;
}

// Builds the choice in layers: all decides between All and SearchAll, a record narrows that to one
// index, and a range name replaces the range again. --record 5 gives Only with start 5; no option
// at all gives SearchAll with start 0.
std::optional<RangeChoice> rangeChoice(bool all, const std::optional<QString>& record,
                                       const std::optional<QString>& rangeName,
                                       const std::optional<QString>& startText, QString& problem)
{
    RangeChoice choice;
    choice.range = all ? PrintRange::All : PrintRange::SearchAll;
    if (record) {
        const std::optional<std::int32_t> index = recordIndexFrom(*record);
        if (!index) {
            problem = QStringLiteral("--record erwartet eine Satznummer ab 0.");
            return std::nullopt;
        }
        choice.range = PrintRange::Only;
        choice.start = *index;
    }
    if (startText && !rangeName) {
        problem = QStringLiteral("--at gilt nur zusammen mit --range.");
        return std::nullopt;
    }
    if (!rangeName)
        return choice;
    const std::optional<PrintRange> range = printRangeByBatchName(*rangeName);
    if (!range) {
        problem = QStringLiteral("Unbekannter Druckbereich \"%1\" (erlaubt: %2).")
                      .arg(*rangeName, printRangeBatchNames().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const PrintRangeRule& rule = printRangeRule(*range);
    // Without this check --range alone would silently begin at the default start, record 0.
    if (rule.startsAtDisplayed && !startText) {
        problem = QStringLiteral("--range %1 braucht die Satznummer, ab der er gilt (--at N).")
                      .arg(QLatin1String(rule.batchName));
        return std::nullopt;
    }
    choice.range = *range;
    if (startText) {
        const std::optional<std::int32_t> index = recordIndexFrom(*startText);
        if (!index) {
            problem = QStringLiteral("--at erwartet eine Satznummer ab 0.");
            return std::nullopt;
        }
        choice.start = *index;
    }
    return choice;
}

std::optional<AddressRecord> searchCriteria(const QStringList& terms, QString& problem)
{
    AddressRecord criteria;
    for (const QString& term : terms) {
        // Each term overwrites problem, so it is empty again when all of them fit. The first bad
        // term ends the loop; an empty list gives blank criteria.
        problem = addSearchTerm(criteria, term);
        if (!problem.isEmpty())
            return std::nullopt;
    }
    return criteria;
}

// start appears only in the texts for Only and From; both search ranges share the text after the
// switch.
QString nothingSelectedText(PrintRange range, std::int32_t start)
{
    switch (range) {
    case PrintRange::Only:
        return QStringLiteral("Unter der Satznummer %1 steht keine Adresse.").arg(start);
    case PrintRange::From:
        return QStringLiteral("Ab der Satznummer %1 steht keine Adresse; es wurde nichts gedruckt.").arg(start);
    case PrintRange::All:
        return QStringLiteral("Die Datenbank enthält keine Adresse; es wurde nichts gedruckt.");
    case PrintRange::SearchAll:
    case PrintRange::SearchFrom:
        break;
    }
    return QStringLiteral("Keine passende Adresse gefunden; es wurde nichts gedruckt.");
}

PrintDestination pictureDestination(const AppSettings& settings, int slot)
{
    PrintDestination destination;
    destination.setup = slotChoice(settings, slot);
    destination.kind = PrintDestination::Kind::PdfFile;
    // A slot setup with resolution 300 keeps 300; 0 or less falls back to 600.
    destination.resolution = destination.setup.resolution > 0 ? destination.setup.resolution : 600;
    return destination;
}

// Works on its own copy and changes only printer destinations; a PDF destination comes back with
// the margins it had.
PrintDestination pictureSetup(PrintDestination destination, PrinterCatalog& catalog)
{
    if (destination.kind == PrintDestination::Kind::Printer)
        destination.printableMargins = catalog.printableMargins(destination.printerName, destination.setup);
    return destination;
}

QString destinationProblem()
{
    return QStringLiteral("Bitte genau ein Ziel angeben: --pdf DATEI oder --printer NAME (dazu oder allein: "
                          "--png ORDNER).");
}

// Returns ExitError for every outcome, Printed included, so call it only for a job that did not
// print. errorText is not used for Empty and Aborted.
int reportUnprinted(BatchContext& batch, PrintJob::Outcome outcome, const QString& errorText)
{
    switch (outcome) {
    case PrintJob::Outcome::Empty:
        batch.message(QStringLiteral("Es wurde nichts gedruckt."));
        break;
    case PrintJob::Outcome::Aborted:
        batch.message(QStringLiteral("Der Druck wurde abgebrochen."));
        break;
    case PrintJob::Outcome::Failed:
    case PrintJob::Outcome::Printed:
        batch.message(errorText);
        break;
    }
    return ExitError;
}

std::optional<PrintDestination> batchDestination(BatchContext& batch, CupsPrinterCatalog& catalog, int slot,
                                                 const std::optional<QString>& pdf,
                                                 const std::optional<QString>& printer)
{
    PrintDestination destination = pictureDestination(batch.app.settings, slot);
    if (pdf) {
        destination.pdfPath = QFileInfo(*pdf).absoluteFilePath();
        return destination;
    }
    destination.kind = PrintDestination::Kind::Printer;
    // An absent name is reported like an unknown one, with nothing in its place in the text. Past
    // this check *printer can be dereferenced.
    if (!printer || !catalog.hasPrinter(*printer)) {
        batch.message(QStringLiteral("Den Drucker %1 gibt es nicht.").arg(printer.value_or(QString())));
        return std::nullopt;
    }
    destination.printerName = *printer;
    // Replaces the resolution from pictureDestination, which knows only the slot and not the
    // printer.
    destination.resolution = resolutionFor(catalog, destination.setup, *printer);
    return destination;
}

bool refusesPrintOutputs(BatchContext& batch, const std::optional<QString>& pdf,
                         const std::optional<PngOutput>& pictures, const QList<ProgramInput>& inputs)
{
    if (pdf && batch.refusesOutput(QFileInfo(*pdf).absoluteFilePath(), inputs))
        return true;
    if (!pictures)
        return false;
    const std::optional<ProgramInput> input = pictureOverwritesInput(*pictures, inputs);
    if (!input)
        return false;
    showMessage(*batch.app.alerts, ButtonSet::Cancel, Message::OutputIsInput,
                {0, inputDetail(*input, QDir(pictures->dir).absolutePath()), false});
    return true;
}

FormJobTarget batchTarget(const PrintDestination& destination, PrinterCatalog& catalog,
                          PrintProgressWindow& monitor)
{
    FormJobTarget target;
    target.destination = destination;
    // The target keeps the addresses of catalog and monitor, so both must outlive it.
    target.catalog = &catalog;
    target.progress = &monitor;
    target.failureAborts = true;
    return target;
}

} // namespace kardeno
