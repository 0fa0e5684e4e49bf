#pragma once

#include "platform/Alerts.h"
#include "print/FormJob.h"
#include "print/LabelSheet.h"

#include <optional>

namespace kardeno {

// A label run: the form printed once for every address of the selection, each into the next free label cell of
// the layout, sheet after sheet; copies repeats the whole run.
struct LabelJobRequest {
    QString documentName = DocumentName::Addresses;
    QString formPath;
    PrintSelection selection;
    LabelLayout layout;
    int copies = 1;
};

struct LabelJobResult {
    PrintJob::Outcome outcome = PrintJob::Outcome::Failed;
    int sheets = 0;    // sheets sent
    int labels = 0;    // labels printed on them
    QString errorText; // set when the outcome is Failed
};

// The page a job on this printer choice measures, in whole millimetres: the paper as the setup turns it, less the
// margins the printer cannot print on.
PageSize printablePage(const PrinterChoice& choice, const QMarginsF& unprintableMm);

// Why a layout cannot be printed: no label of a sheet is free (every cell of the first sheet stays empty, so the
// run would never end), or a sheet has more labels than MaxLabelsPerSheet. Nothing when it can be printed.
std::optional<Message> labelLayoutRefusal(const LabelLayout& layout);

// The sheets of a request on a device whose job has started, until the selection is exhausted in the last pass,
// the user aborts or a sheet cannot be sent. The cells come from the device's page size. The layout must have been
// checked with labelLayoutRefusal.
void printLabelSheets(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                      const LabelJobRequest& request, FormJobObserver* observer, LabelJobResult& counts);

// One whole label job on the target: started, printed and ended as printFormJob does.
LabelJobResult printLabelJob(AddressDatabase& db, const LabelJobRequest& request, const FormJobTarget& target);

} // namespace kardeno
