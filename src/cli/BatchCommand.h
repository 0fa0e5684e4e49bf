#pragma once

#include "cli/CommandOptions.h"

#include <QString>

#include <vector>

namespace kardeno {

struct BatchContext;

// Whether a command paints: fonts and a painting device need the GUI application object; the core application
// object alone starts much faster.
enum class Drawing { Nothing, Paints };

// The lock a command holds on the database while it runs: Shared to read or write single records, Exclusive to
// rewrite the database as a whole, None when it does not touch the database or takes its lock itself (as import
// does for the time it writes).
enum class DatabaseLock { None, Shared, Exclusive };

// One batch command, "kardeno NAME [options]". Its options are taken from the command line in the order of the
// list before it runs (anything left over is wrong usage); run finds their values in batch.options.
struct BatchCommand {
    const char* name;
    int (*run)(BatchContext& batch);
    Drawing drawing;
    DatabaseLock lock;
    OptionList options;
    // The usage line after "kardeno NAME": the options by name, in the brackets and bars that say which are
    // optional and which exclude each other ("[--db] --record [--port]"); the values come from the declarations.
    const char* usage;
};

// Every batch command in the order kardeno help lists them.
const std::vector<const BatchCommand*>& batchCommands();
const BatchCommand* findBatchCommand(const QString& name);

// The command's usage line, as kardeno help shows it and a usage error repeats it.
QString usageLine(const BatchCommand& command);

// The text of kardeno help.
QString helpText();

// The commands, each declared beside its run function.
extern const BatchCommand ListBatchCommand;
extern const BatchCommand SearchBatchCommand;
extern const BatchCommand PrintBatchCommand;
extern const BatchCommand LabelsBatchCommand;
extern const BatchCommand SortBatchCommand;
extern const BatchCommand RenumberBatchCommand;
extern const BatchCommand CleanupBatchCommand;
extern const BatchCommand StatsBatchCommand;
extern const BatchCommand AppointmentsBatchCommand;
extern const BatchCommand ImportBatchCommand;
extern const BatchCommand ExportBatchCommand;
extern const BatchCommand DialBatchCommand;
extern const BatchCommand HelpBatchCommand;

} // namespace kardeno
