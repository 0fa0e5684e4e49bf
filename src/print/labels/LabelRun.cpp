/*
 * Measures the printable page, decides whether a layout can be printed on it, and fills its free
 * cells with the addresses of a selection. printLabelJob starts the job, checks the layout against
 * the device's own page and calls printLabelSheets, which steps a LabelWalk until it returns
 * false. Each step prints one sheet; cursor, pass and sheet number carry over to the next. The
 * shared PrintJobState stops the walk on an abort or a sheet that was not sent.
 */
#include "print/labels/LabelRun.h"

#include "db/AddressDatabase.h"
#include "platform/Environment.h"
#include "print/job/PrinterSlots.h"

#include <QDir>

#include <cmath>

namespace kardeno {

PageSize printablePage(const PrinterChoice& choice, const QMarginsF& unprintableMm)
{
    const QSizeF paper = choice.pageSize().size(QPageSize::Millimeter);
    // The margins are taken from the sheet as turned: A4 in landscape is 297 x 210 mm, and 5 mm on
    // every side leave 287 x 200.
    const QSizeF turned = choice.orientation() == QPageLayout::Landscape ? paper.transposed() : paper;
    const double width = turned.width() - unprintableMm.left() - unprintableMm.right();
    const double height = turned.height() - unprintableMm.top() - unprintableMm.bottom();
    return {Millimetres(width).truncated(), Millimetres(height).truncated()};
}

PageSize slotPrintablePage(const AppSettings& settings, int slot, PrinterCatalog* catalog)
{
    const PrinterChoice choice = slotChoice(settings, slot);
    // An empty printer name means the catalog's default printer. Output to a PDF file, or no
    // printer at all, is measured without margins.
    const QString printer = !catalog || !choice.printerName.isEmpty() ? choice.printerName : catalog->defaultPrinter();
    const bool toPrinter = catalog && choice.pdfFile.isEmpty() && !printer.isEmpty();
    return printablePage(choice, toPrinter ? catalog->printableMargins(printer, choice) : QMarginsF());
}

MessageDetail labelRefusalDetail(Message refusal, PageSize page)
{
    MessageDetail detail;
    if (refusal == Message::LabelsOffSheet)
        detail.errorText = QStringLiteral("%1 x %2 mm").arg(page.width.value()).arg(page.height.value());
    return detail;
}

std::optional<Message> labelLayoutRefusal(const LabelLayout& layout, PageSize page)
{
    // The limits that need no page come first, so cells are worked out only for a sheet of at most
    // MaxLabelsPerSheet labels.
    if (const std::optional<Message> refusal = labelLayoutRefusal(layout))
        return refusal;
    for (const LabelCell& cell : labelCells(layout, page)) {
        const SheetRect<Millimetres>& r = cell.rect;
        const bool hasRoom = r.right > r.left && r.bottom > r.top;
        // A label may hang over the edge but must not lie wholly outside: on a page 210 mm wide, a
        // cell from 200 to 220 passes and one that starts at 210 is refused.
        const bool onPaper =
            r.left < page.width && r.top < page.height && r.right > Millimetres() && r.bottom > Millimetres();
        if (!hasRoom || !onPaper)
            return Message::LabelsOffSheet;
    }
    return std::nullopt;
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
    // With 3 across and 8 down the last position is 3 + 3 * 7 = 24. If even that cell stays empty
    // on sheet 1, no cell is free.
    if (layout.cellStaysEmpty(lastPosition, 1))
        return Message::LabelSheetAllUsed;
    return std::nullopt;
}

namespace {

PageSize devicePage(const PrintDevice& device)
{
    return {Millimetres(device.horzSizeMm()), Millimetres(device.vertSizeMm())};
}

FormEnvironment labelEnvironment(AddressDatabase& db, AddressSource& source, PrintMonitor* monitor,
                                 const PrintReports& reports)
{
    AppContext& context = db.context();
    const QString listFilePath = QDir(workFilesDir(context.state)).filePath(QStringLiteral("DruckLst.TMP"));
    FormEnvironment environment = formEnvironment(context, source, monitor, listFilePath);
    environment.alerts = reports.alerts;
    environment.beep = reports.beep;
    environment.pictureMissing = reports.pictureMissing;
    return environment;
}

} // namespace

// The walk keeps references to device and state, so both must outlive it; monitor, observer and
// counts may be null. m_source has to stay declared before m_printer, because the printer's
// environment is built with it.
LabelWalk::LabelWalk(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                     const LabelJobRequest& request, const PrintReports& reports, FormJobObserver* observer,
                     LabelJobResult* counts)
    : m_request(request), m_device(device), m_state(state), m_monitor(monitor), m_observer(observer), m_counts(counts),
      m_source(db), m_printer(device, state, labelEnvironment(db, m_source, monitor, reports)),
      m_cursor(db, request.selection)
{
    m_printer.useSettings(db.context().settings);
    const PageSize page = devicePage(device);
    m_refused = labelLayoutRefusal(request.layout, page).has_value();
    if (m_refused)
        return;
    // Both cell lists run in parallel: printSheet tests the position in m_cells[i] and prints at
    // m_deviceCells[i].
    m_cells = labelCells(request.layout, page);
    m_deviceCells.reserve(m_cells.size());
    for (const LabelCell& cell : m_cells)
        m_deviceCells.push_back(deviceCell(cell, device.dpiX(), device.dpiY()));
}

// The three parts belong together: the sheet number decides which cells stay empty, so a cursor
// put back without it could fill other cells.
void LabelWalk::seek(const Position& position)
{
    m_cursor.seek(position.cursor);
    m_pass = position.pass;
    m_sheet = position.sheet;
}

bool LabelWalk::step()
{
    if (m_refused)
        return false;
    // The loop goes round again only after a sheet without labels. If the last address filled the
    // last cell of the previous sheet, this one prints 0, the next pass begins and its first sheet
    // is tried at once. An empty selection uses up all passes this way and ends.
    while (m_pass < m_request.copies && m_state.pageSent && !m_state.printAbort) {
        bool exhausted = false;
        const int printed = printSheet(exhausted);
        if (printed > 0) {
            m_state.pageSent = m_device.endPage();
            ++m_state.printedPages;
            ++m_state.pageNumber;
            if (m_monitor)
                m_monitor->showPage(m_state.printedPages);
            ++m_sheet;
            // The state's page numbers rise even when endPage fails, but the result counts only
            // sheets that were sent.
            if (m_state.pageSent && m_counts) {
                ++m_counts->sheets;
                m_counts->labels += printed;
            }
        }
        // Copies do not share a sheet: with 24 free cells and 30 addresses, a pass prints 24 and
        // then 6, and the next copy starts on a new sheet.
        if (printed == 0 || exhausted) {
            // The next pass (copy) starts with the first address again.
            ++m_pass;
            m_cursor.restart();
        }
        if (printed > 0)
            return true;
    }
    return false;
}

// Fills the free cells of the next sheet; exhausted tells that the selection ran out on it.
int LabelWalk::printSheet(bool& exhausted)
{
    int printed = 0;
    // An abort leaves the rest of the sheet empty, but step still ends the page if a label was
    // printed on it.
    for (std::size_t i = 0; i < m_cells.size() && !exhausted && !m_state.printAbort; ++i) {
        if (m_request.layout.cellStaysEmpty(m_cells[i].position, m_sheet))
            continue;
        // The cursor passes over free slots, so the next address takes this same cell.
        const std::optional<std::int32_t> index = m_cursor.next();
        if (!index) {
            exhausted = true;
            break;
        }
        if (m_observer)
            m_observer->printingAddress(*index);
        m_printer.setCell(m_deviceCells[i], true);
        m_printer.printFormCopies(m_request.formPath, *index, 1);
        ++printed;
    }
    return printed;
}

void printLabelSheets(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                      const LabelJobRequest& request, FormJobObserver* observer, LabelJobResult& counts)
{
    LabelWalk walk(db, device, state, monitor, request, programReports(db.context()), observer, &counts);
    while (walk.step()) {
    }
}

LabelJobResult printLabelJob(AddressDatabase& db, const LabelJobRequest& request, const FormJobTarget& target)
{
    LabelJobResult result;
    PrintJob job(target.destination, request.documentName, target.catalog, target.progress,
                 privateTempDir(db.context().state));
    job.setFailureAborts(target.failureAborts);
    job.keepInputs(jobInputs(db.context().state, request.formPath));
    // The result starts out as Failed, so the early returns only have to add the error text.
    if (!job.start()) {
        result.errorText = job.errorText();
        return result;
    }
    // The printer may not be the one the layout was checked for: the paper of this very job decides.
    const PageSize page = devicePage(job.device());
    if (const std::optional<Message> refusal = labelLayoutRefusal(request.layout, page)) {
        // The job is already running here, so it is marked as aborted and ended before the refusal
        // is returned.
        job.state().printAbort = true;
        job.end();
        result.errorText = messageText(*refusal, labelRefusalDetail(*refusal, page));
        return result;
    }
    // Sheets and labels are added up in result while printing, so the counts stand even when the
    // job ends as failed.
    printLabelSheets(db, job.device(), job.state(), job.monitor(), request, target.observer, result);
    result.outcome = job.end();
    if (result.outcome == PrintJob::Outcome::Failed)
        result.errorText = job.errorText();
    return result;
}

} // namespace kardeno
