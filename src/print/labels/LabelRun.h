#pragma once

#include "platform/Alerts.h"
#include "print/job/FormJob.h"
#include "print/render/LabelSheet.h"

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

// The page of the slot's printer as a job on it measures it (the catalog gives a printer's margins; none: no
// margins).
PageSize slotPrintablePage(const AppSettings& settings, int slot, PrinterCatalog* catalog);

// Why a layout cannot be printed: no label of a sheet is free (every cell of the first sheet stays empty, so the
// run would never end), or a sheet has more labels than MaxLabelsPerSheet. Nothing when it can be printed.
std::optional<Message> labelLayoutRefusal(const LabelLayout& layout);
// The same on a page: also refused when a label does not lie on the paper (margins or gaps wider than the sheet
// leave it no room, or push it off the paper).
std::optional<Message> labelLayoutRefusal(const LabelLayout& layout, PageSize page);
// The detail of a refusal's message: the paper ("210 x 297 mm") for labels that do not lie on it.
MessageDetail labelRefusalDetail(Message refusal, PageSize page);

// The sheets of a label request one at a time: walked to the end by printLabelSheets; a preview stops it, notes
// where it stands and later goes on from such a note.
class LabelWalk {
public:
    struct Position {
        SelectionCursor::Position cursor;
        int pass = 0;  // of request.copies
        int sheet = 1; // counts the sheets of the whole job, over all passes
    };

    // A layout that labelLayoutRefusal refuses prints nothing; counts, when given, adds up the sheets sent.
    LabelWalk(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
              const LabelJobRequest& request, const PrintReports& reports, FormJobObserver* observer = nullptr,
              LabelJobResult* counts = nullptr);

    // Prints the next sheet; false when there is none: the selection is exhausted in the last pass, the user
    // aborted or a sheet could not be sent.
    bool step();
    Position position() const { return {m_cursor.position(), m_pass, m_sheet}; }
    void seek(const Position& position);
    // The label cells of a sheet on the device, in device units.
    const std::vector<PrintCell>& deviceCells() const { return m_deviceCells; }

private:
    int printSheet(bool& exhausted);

    LabelJobRequest m_request;
    PrintDevice& m_device;
    PrintJobState& m_state;
    PrintMonitor* m_monitor;
    FormJobObserver* m_observer;
    LabelJobResult* m_counts;
    DatabaseAddressSource m_source;
    FormPrinter m_printer;
    SelectionCursor m_cursor;
    std::vector<LabelCell> m_cells;
    std::vector<PrintCell> m_deviceCells;
    int m_pass = 0;
    int m_sheet = 1;
    bool m_refused = false;
};

// The sheets of a request on a device whose job has started, until the selection is exhausted in the last pass,
// the user aborts or a sheet cannot be sent. The cells come from the device's page size. The layout must have been
// checked with labelLayoutRefusal.
void printLabelSheets(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                      const LabelJobRequest& request, FormJobObserver* observer, LabelJobResult& counts);

// One whole label job on the target: started, printed and ended as printFormJob does.
LabelJobResult printLabelJob(AddressDatabase& db, const LabelJobRequest& request, const FormJobTarget& target);

} // namespace kardeno
