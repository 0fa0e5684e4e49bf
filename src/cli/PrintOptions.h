#pragma once

#include "cli/BatchContext.h"
#include "cli/PngPages.h"
#include "db/AddressRecord.h"
#include "print/FormJob.h"
#include "print/PrintJob.h"
#include "print/PrintSelection.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kardeno {

class CupsPrinterCatalog;
class PrinterCatalog;

// A form named on the command line: the file itself, else the file of that name in the program directory; empty
// when there is neither.
QString resolveForm(const QString& form, const QString& programDir);

// A record index given on the command line; nothing when the text is no index.
std::optional<std::int32_t> recordIndexFrom(const QString& text);

// --copies: 1 to 99, 1 when not given. Nothing, with the problem set, for any other text.
std::optional<int> copiesOption(const std::optional<QString>& text, QString& problem);

// Where a printout's selection starts: a print range of the address window, counted from a record.
struct RangeChoice {
    PrintRange range = PrintRange::SearchAll;
    std::int32_t start = 0;
};
// The range of --all, --record N or --range NAME [--at N] (none of them: searching every address). Nothing, with
// the problem set, on wrong usage.
std::optional<RangeChoice> rangeChoice(bool all, const std::optional<QString>& record,
                                       const std::optional<QString>& rangeName,
                                       const std::optional<QString>& startText, QString& problem);

// The search values of --search FELD=BEGRIFF ...; nothing, with the problem set, for a term that is no such pair.
std::optional<AddressRecord> searchCriteria(const QStringList& terms, QString& problem);

// What a batch printout says when its selection holds no address.
QString nothingSelectedText(PrintRange range, std::int32_t start);

// The page setup of the printer slot as a PDF file has it (the whole sheet printable): the pages of a printout
// drawn as pictures (--png) when no printer is named.
PrintDestination pictureDestination(const AppSettings& settings, int slot);

// The pictures of the pages show a printer's page as the printer gets it, with the margins it cannot print on.
PrintDestination pictureSetup(PrintDestination destination, PrinterCatalog& catalog);

// What a batch printout says when it was given no destination or two.
QString destinationProblem();

// The message of a job that printed nothing; returns the exit status.
int reportUnprinted(BatchContext& batch, PrintJob::Outcome outcome, const QString& errorText);

// Where a batch printout goes (--pdf FILE or --printer NAME), with the page setup of the printer slot. Nothing,
// with the message written, when the printer does not exist.
std::optional<PrintDestination> batchDestination(BatchContext& batch, CupsPrinterCatalog& catalog, int slot,
                                                 const std::optional<QString>& pdf,
                                                 const std::optional<QString>& printer);

// A PDF file or page pictures that would overwrite one of the inputs are refused with the message: true when
// refused (the command then ends with ExitUsage before anything is written).
bool refusesPrintOutputs(BatchContext& batch, const std::optional<QString>& pdf,
                         const std::optional<PngOutput>& pictures, const QList<ProgramInput>& inputs);

// A batch job on the destination: an interrupt (the monitor) aborts it, and the first failure ends it unprinted.
FormJobTarget batchTarget(const PrintDestination& destination, PrinterCatalog& catalog,
                          PrintProgressWindow& monitor);

} // namespace kardeno
