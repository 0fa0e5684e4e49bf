#include "print/job/PrintJob.h"

#include "platform/FileError.h"
#include "platform/HeapReuse.h"
#include "platform/WholeFileSave.h"
#include "settings/StateFiles.h"

#include <QDir>

namespace kardeno {

QList<ProgramInput> jobInputs(const AppState& state, const QString& formPath)
{
    QList<ProgramInput> inputs = stateInputs(state);
    inputs.append({formPath, QStringLiteral("Formular")});
    return inputs;
}

PrintJob::PrintJob(const PrintDestination& destination, const QString& documentName, PrinterCatalog* catalog,
                   PrintProgressWindow* progress, const QString& spoolDir)
    : m_destination(destination),
      m_documentName(documentName),
      m_catalog(catalog),
      m_progress(progress),
      m_spoolDir(spoolDir.isEmpty() ? QDir::tempPath() : spoolDir)
{
}

PrintJob::~PrintJob()
{
    // A job left without end() (a failure inside the command) is discarded, as a printer drops an unfinished
    // document.
    if (m_started) {
        m_state.printAbort = true;
        end(false);
    }
}

bool PrintJob::start()
{
    keepFreedMemoryForReuse();
    m_state = PrintJobState();
    m_state.failureAborts = m_failureAborts;
    if (m_destination.kind == PrintDestination::Kind::PdfFile) {
        if (const std::optional<ProgramInput> input = inputOverwrittenBy(m_destination.pdfPath, m_inputs)) {
            m_error = QStringLiteral("Die PDF-Datei \"%1\" wird nicht geschrieben: das Programm liest sie selbst (%2).")
                          .arg(m_destination.pdfPath, input->what);
            return false;
        }
    }
    // A spool file of its own, locked while the job holds it: a later start removes it only when it was left
    // behind.
    m_spool = std::make_unique<SpoolFile>(m_spoolDir);
    if (!m_spool->create()) {
        m_error = QStringLiteral("Die Druckdatei kann im Ordner %1 nicht angelegt werden: %2")
                      .arg(QDir::toNativeSeparators(m_spoolDir), systemErrorText(m_spool->createError()));
        m_spool.reset();
        return false;
    }
    const int dpi = m_destination.resolution > 0 ? m_destination.resolution : 600;
    // Positions on a form count from the corner of what the printer can print; a PDF file has the whole sheet.
    if (m_destination.kind == PrintDestination::Kind::Printer && m_catalog)
        m_destination.printableMargins = m_catalog->printableMargins(m_destination.printerName, m_destination.setup);
    m_device = std::make_unique<PdfSpoolDevice>(m_spool.get(), m_destination.setup.pageSize(),
                                                m_destination.setup.orientation(), dpi, m_documentName,
                                                m_destination.printableMargins);
    m_started = true;
    if (m_progress)
        m_progress->open(m_state.printedPages);
    return true;
}

PrintJob::Outcome PrintJob::end(bool requirePageSent)
{
    if (!m_started)
        return Outcome::Failed;
    m_started = false;
    if (m_progress)
        m_progress->close();
    // The PDF writer does not look at what its writes return: a full disk shows only in the spool file.
    const bool written = m_device->finish() && m_spool->writeOut();
    const bool anyPage = m_device->pagesStarted() > 0;
    const bool complete = !m_state.printAbort && (!requirePageSent || m_state.pageSent);
    Outcome outcome = Outcome::Printed;
    if (m_state.failed && m_state.failureAborts) {
        m_error = QStringLiteral("Wegen des Fehlers wurde nichts gedruckt.");
        outcome = Outcome::Failed;
    } else if (!complete) {
        outcome = Outcome::Aborted;
    } else if (!anyPage) {
        outcome = Outcome::Empty;
    } else if (!written) {
        m_error = m_spool->failureText();
        outcome = Outcome::Failed;
    } else if (m_destination.kind == PrintDestination::Kind::PdfFile) {
        // The spool's private mode does not go with it: the PDF file gets the mode of any new file of the user.
        const QString problem = copyToOutput(m_spool->path(), m_destination.pdfPath);
        if (!problem.isEmpty()) {
            m_error = QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(m_destination.pdfPath, problem);
            outcome = Outcome::Failed;
        }
    } else {
        QString error;
        if (!m_catalog || !m_catalog->printFile(m_destination.printerName, m_spool->path(), m_documentName,
                                                m_destination.setup, error)) {
            m_error = QStringLiteral("Der Drucker \"%1\" hat den Druckauftrag nicht angenommen: %2")
                          .arg(m_destination.printerName, error);
            outcome = Outcome::Failed;
        }
    }
    m_device.reset();
    m_spool.reset(); // removes the spool file
    return outcome;
}

} // namespace kardeno
