#pragma once

#include "platform/ProgramInputs.h"
#include "platform/WorkFiles.h"
#include "print/form/PrintJobState.h"
#include "print/job/PrinterCatalog.h"
#include "print/job/PrinterChoice.h"
#include "print/render/PdfSpoolDevice.h"
#include "print/render/SpoolFile.h"

#include <QList>
#include <QString>

#include <memory>

namespace kardeno {

struct AppState;

// Where a job goes: a CUPS printer or a PDF file; and the page setup it is rendered with.
struct PrintDestination {
    enum class Kind { Printer, PdfFile } kind = Kind::Printer;
    QString printerName;
    QString pdfPath;
    PrinterChoice setup;
    int resolution = 600;
    QMarginsF printableMargins; // millimetres; a printer's from its catalog when the job starts, none for a file
};

// What a job printing a form reads: the files of the state (stateInputs) and the form.
QList<ProgramInput> jobInputs(const AppState& state, const QString& formPath);

// The progress window of a job.
class PrintProgressWindow : public PrintMonitor {
public:
    virtual void open(qint32 printedPages) { (void)printedPages; }
    virtual void close() {}
};

// One print job: the pages go into a spool PDF at the destination's resolution, which reaches the printer (or
// the chosen PDF file) only when the job ends normally. An aborted job is discarded; a job that drew no page
// starts no document at all.
class PrintJob {
public:
    enum class Outcome { Printed, Aborted, Empty, Failed };

    // Documents: "ZEK-Kardeno", "ZEK-BELVINA -- Liste", "ZEK-Kardeno Text".
    PrintJob(const PrintDestination& destination, const QString& documentName, PrinterCatalog* catalog,
             PrintProgressWindow* progress, const QString& spoolDir);
    ~PrintJob();

    // Batch printing: the first failure the renderer reports ends the job, which then prints nothing (Failed).
    void setFailureAborts(bool aborts) { m_failureAborts = aborts; }
    // The files the job reads (the database, the form, ...): a PDF file that would overwrite one is refused at the
    // start.
    void keepInputs(const QList<ProgramInput>& inputs) { m_inputs = inputs; }

    // Clears the abort flag, sets the page-sent flag and the counter to 1, opens the progress window and the spool
    // file. False with errorText() when the spool file cannot be made or the PDF file is one of the kept inputs.
    bool start();
    PrintDevice& device() { return *m_device; }
    PrintJobState& state() { return m_state; }
    PrintMonitor* monitor() { return m_progress; }

    // Ends the document when the user did not abort (and, with requirePageSent, the last page was sent);
    // otherwise discards it. Closes the progress window. A PDF file is written whole or not at all: a file of
    // that name is replaced only by a complete document.
    Outcome end(bool requirePageSent = false);
    const QString& errorText() const { return m_error; }

private:
    PrintDestination m_destination;
    QString m_documentName;
    PrinterCatalog* m_catalog;
    PrintProgressWindow* m_progress;
    QString m_spoolDir;
    PrintJobState m_state;
    QList<ProgramInput> m_inputs;
    std::unique_ptr<SpoolFile> m_spool;
    std::unique_ptr<PdfSpoolDevice> m_device;
    QString m_error;
    bool m_started = false;
    bool m_failureAborts = false;
};

} // namespace kardeno
