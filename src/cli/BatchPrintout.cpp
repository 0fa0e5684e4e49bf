/*
 * Chooses the destination of a batch printout and reports why a job printed nothing.
 * refusesOutputs belongs before anything is written, and open before send, because open fills the
 * m_destination that target and measured copy. The job prints to the copy made by target, while
 * pictures are drawn from the copy made by measured.
 */
#include "cli/BatchPrintout.h"

#include "print/job/PrinterSlots.h"

#include <QDir>
#include <QFileInfo>

namespace kardeno {

bool BatchPrintout::refusesOutputs(const QList<ProgramInput>& inputs)
{
    // The PDF path is tested first and the pictures only when it passes, so at most one refusal is
    // written.
    if (m_output.pdf && m_batch.refusesOutput(QFileInfo(*m_output.pdf).absoluteFilePath(), inputs))
        return true;
    if (!m_output.pictures)
        return false;
    const std::optional<ProgramInput> input = pictureOverwritesInput(*m_output.pictures, inputs);
    if (!input)
        return false;
    showMessage(*m_batch.app.alerts, ButtonSet::Cancel, Message::OutputIsInput,
                {0, inputDetail(*input, QDir(m_output.pictures->dir).absolutePath()), false});
    return true;
}

bool BatchPrintout::open(int slot)
{
    // Pictures alone show the page of the slot as a PDF file has it, the whole sheet printable.
    m_destination.setup = slotChoice(m_batch.app.settings, slot);
    // The kind stays PdfFile unless a printer is chosen below. A setup resolution of 300 is kept,
    // one of 0 becomes 600.
    m_destination.kind = PrintDestination::Kind::PdfFile;
    m_destination.resolution = m_destination.setup.resolution > 0 ? m_destination.setup.resolution : 600;
    if (m_output.pdf) {
        m_destination.pdfPath = QFileInfo(*m_output.pdf).absoluteFilePath();
        return true;
    }
    if (!m_output.printer)
        return true;
    // Reached only without a PDF file: when both are named, the PDF wins and the printer is not
    // even looked up.
    m_destination.kind = PrintDestination::Kind::Printer;
    if (!m_catalog.hasPrinter(*m_output.printer)) {
        m_batch.message(QStringLiteral("Den Drucker %1 gibt es nicht.").arg(*m_output.printer));
        return false;
    }
    m_destination.printerName = *m_output.printer;
    m_destination.resolution = resolutionFor(m_catalog, m_destination.setup, *m_output.printer);
    return true;
}

PrintDestination BatchPrintout::measured()
{
    // The margins go into a copy, so m_destination stays as open left it.
    PrintDestination destination = m_destination;
    if (destination.kind == PrintDestination::Kind::Printer)
        destination.printableMargins = m_catalog.printableMargins(destination.printerName, destination.setup);
    return destination;
}

FormJobTarget BatchPrintout::target(PrintProgressWindow& monitor)
{
    FormJobTarget target;
    target.destination = m_destination;
    // The target holds only pointers to the catalog and the monitor, so both must outlive the job.
    target.catalog = &m_catalog;
    target.progress = &monitor;
    target.failureAborts = true;
    return target;
}

int BatchPrintout::reportUnprinted(PrintJob::Outcome outcome, const QString& errorText)
{
    switch (outcome) {
    case PrintJob::Outcome::Empty:
        m_batch.message(QStringLiteral("Es wurde nichts gedruckt."));
        break;
    case PrintJob::Outcome::Aborted:
        m_batch.message(QStringLiteral("Der Druck wurde abgebrochen."));
        break;
    case PrintJob::Outcome::Failed:
    // send calls this only for outcomes other than Printed; the label completes the switch.
    case PrintJob::Outcome::Printed:
        m_batch.message(errorText);
        break;
    }
    return ExitError;
}

} // namespace kardeno
