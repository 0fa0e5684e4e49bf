#pragma once

#include "cli/BatchContext.h"
#include "print/PrintJob.h"
#include "print/PrintSelection.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kardeno {

class CupsPrinterCatalog;

// A form named on the command line: the file itself, else the file of that name in the program directory; empty
// when there is neither.
QString resolveForm(const QString& form, const QString& programDir);

// The print ranges of the address window by their batch names (--range nur|suche|von|ab|alle).
struct RangeOption {
    const char* name;
    PrintRange range;
    bool needsStart; // counted from the record given with --at
};
const RangeOption* findRange(const QString& name);

// A record index given on the command line; nothing when the text is no index.
std::optional<std::int32_t> recordIndexFrom(const QString& text);

// What a batch printout says when its selection holds no address.
QString nothingSelectedText(PrintRange range, std::int32_t start);

// Where a batch printout goes (--pdf FILE or --printer NAME), with the page setup of the printer slot. Nothing,
// with the message written, when the printer does not exist.
std::optional<PrintDestination> batchDestination(BatchContext& batch, CupsPrinterCatalog& catalog, int slot,
                                                 const std::optional<QString>& pdf,
                                                 const std::optional<QString>& printer);

} // namespace kardeno
