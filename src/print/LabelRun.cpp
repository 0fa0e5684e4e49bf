/*
 * Prints a form into the cells of label sheets, one address per cell. The job function opens the
 * print job, lets the sheet loop fill it and takes the outcome from closing it. The loop computes
 * the cells once from the device's page, then draws addresses from a cursor until it is exhausted,
 * the user aborts or a sheet fails. The shared job state carries abort and send failures between
 * the form printer, the device and the loops.
 */
#include "print/LabelRun.h"

#include "db/AddressDatabase.h"
#include "platform/Environment.h"
#include "print/AddressSource.h"
#include "print/FormPrinter.h"

#include <QDir>

#include <cmath>

namespace kardeno {

// The paper is turned before the margins come off, so they apply to the sheet as it is printed: A4
// landscape with 5 mm on each side gives 297 - 10 = 287 by 210 - 10 = 200.
PageSize printablePage(const PrinterChoice& choice, const QMarginsF& unprintableMm)
{
    const QSizeF paper = choice.pageSize().size(QPageSize::Millimeter);
    const QSizeF turned = choice.orientation() == QPageLayout::Landscape ? paper.transposed() : paper;
    const double width = turned.width() - unprintableMm.left() - unprintableMm.right();
    const double height = turned.height() - unprintableMm.top() - unprintableMm.bottom();
    return {Millimetres(width).truncated(), Millimetres(height).truncated()};
}

std::optional<Message> labelLayoutRefusal(const LabelLayout& layout)
{
    const double labels = layout.labelsPerSheet();
    if (labels > MaxLabelsPerSheet)
        return Message::LabelSheetTooLarge;
    if (labels < 1)
        return Message::LabelSheetAllUsed;
    // The cell read last has the highest position; the run needs one cell of the first sheet to fill.
    const double lastPosition = std::trunc(layout.across) + layout.across * (std::trunc(layout.down) - 1);
    if (layout.cellStaysEmpty(lastPosition, 1))
        return Message::LabelSheetAllUsed;
    return std::nullopt;
}

void printLabelSheets(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                      const LabelJobRequest& request, FormJobObserver* observer, LabelJobResult& counts)
{
    if (labelLayoutRefusal(request.layout))
        return;
    AppContext& context = db.context();
    const QString listFilePath = QDir(privateTempDir(context.state)).filePath(QStringLiteral("DruckLst.TMP"));
    DatabaseAddressSource source(db);
    const FormEnvironment environment = formEnvironment(context, source, monitor, listFilePath);
    FormPrinter formPrinter(device, state, environment, renderServices(environment));
    formPrinter.useSettings(context.settings);

    const LabelLayout& layout = request.layout;
    const PageSize page{Millimetres(device.horzSizeMm()), Millimetres(device.vertSizeMm())};
    const std::vector<LabelCell> cells = labelCells(layout, page);
    // Runs parallel to cells: the same index gives the position for the empty-cell test and the
    // device rectangle for printing.
    std::vector<PrintCell> deviceCells;
    deviceCells.reserve(cells.size());
    for (const LabelCell& cell : cells)
        deviceCells.push_back(deviceCell(cell, device.dpiX(), device.dpiY()));

    SelectionCursor cursor(db, request.selection);
    // Not reset for a further copy, so labels used up on the first sheet only are skipped once in
    // the job and not once per copy.
    int sheet = 1; // counts the sheets of the whole job, over all passes
    for (int pass = 0; pass < request.copies && state.pageSent && !state.printAbort; ++pass) {
        if (pass > 0)
            cursor.restart();
        // Each pass starts on a new sheet. With 24 free cells, 30 addresses and 2 copies, the
        // sheets take 24, 6, 24 and 6 labels.
        bool exhausted = false;
        while (state.pageSent && !exhausted && !state.printAbort) {
            int printed = 0;
            for (std::size_t i = 0; i < cells.size() && !exhausted && !state.printAbort; ++i) {
                if (layout.cellStaysEmpty(cells[i].position, sheet))
                    continue;
                // The cursor passes over free slots, so the next address takes this same cell.
                const std::optional<std::int32_t> index = cursor.next();
                if (!index) {
                    exhausted = true;
                    break;
                }
                if (observer)
                    observer->printingAddress(*index);
                formPrinter.setCell(deviceCells[i], true);
                // One copy per cell, because the outer loop repeats the whole run for further
                // copies.
                formPrinter.printFormCopies(request.formPath, *index, 1);
                ++printed;
            }
            // When the addresses exactly fill a sheet, the end shows only at the next one; leaving
            // here keeps a blank sheet from being sent.
            if (printed == 0)
                break;
            state.pageSent = device.endPage();
            ++state.printedPages;
            ++state.pageNumber;
            if (monitor)
                monitor->showPage(state.printedPages);
            ++sheet;
            // Labels count only once their sheet was sent. A sheet cut short by an abort is still
            // ended and counted with what it holds.
            if (state.pageSent) {
                ++counts.sheets;
                counts.labels += printed;
            }
        }
    }
}

LabelJobResult printLabelJob(AddressDatabase& db, const LabelJobRequest& request, const FormJobTarget& target)
{
    LabelJobResult result;
    PrintJob job(target.destination, request.documentName, target.catalog, target.progress,
                 privateTempDir(db.context().state));
    job.setFailureAborts(target.failureAborts);
    // The outcome is still Failed from its default here, so only the error text has to be filled
    // in.
    if (!job.start()) {
        result.errorText = job.errorText();
        return result;
    }
    printLabelSheets(db, job.device(), job.state(), job.monitor(), request, target.observer, result);
    result.outcome = job.end();
    if (result.outcome == PrintJob::Outcome::Failed)
        result.errorText = job.errorText();
    return result;
}

} // namespace kardeno
