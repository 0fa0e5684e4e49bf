#pragma once

#include "cli/BatchContext.h"
#include "cli/Interrupts.h"
#include "cli/OutputOptions.h"
#include "cli/PngPages.h"
#include "print/job/FormJob.h"
#include "print/job/PrintJob.h"
#include "print/job/PrinterCatalog.h"
#include "print/preview/PreviewPages.h"

#include <QString>

#include <memory>
#include <optional>

namespace kardeno {

class AddressDatabase;

// The form of kardeno print and labels: a file, or the name of a file in the program directory.
inline constexpr OptionDeclaration FormOption{OptionKind::Value, "--form", "FORMULAR"};

// The way of a batch printout to its output: the destination with the page setup of a printer slot, the pages
// printed there and drawn as pictures.
class BatchPrintout {
public:
    BatchPrintout(BatchContext& batch, const BatchOutput& output) : m_batch(batch), m_output(output) {}

    // A PDF file or page pictures that would overwrite one of the inputs are refused with the message: true when
    // refused (the command then ends with ExitUsage before anything is written).
    bool refusesOutputs(const QList<ProgramInput>& inputs);
    // The destination with the page setup of the printer slot. False, with the message written, when the printer
    // does not exist.
    bool open(int slot);
    // The destination as the pictures show it: a printer's page with the margins it cannot print on.
    PrintDestination measured();

    // Prints the job of the request to the destination and draws its pages as pictures, as the output asks;
    // returns the exit status. printJob(database, request, target) prints, preview(database, request, destination)
    // draws; summary(result) is the line written when the job printed.
    template <class Request, class PrintJobOf, class PreviewOf, class Summary>
    int send(AddressDatabase& database, const Request& request, PrintJobOf printJob, PreviewOf preview, Summary summary)
    {
        if (m_output.printsPages()) {
            InterruptiblePrintMonitor monitor; // an interrupt aborts the job: no output file is left behind
            const auto result = printJob(database, request, target(monitor));
            if (result.outcome != PrintJob::Outcome::Printed)
                return reportUnprinted(result.outcome, result.errorText);
            m_batch.out.write(summary(result).toUtf8());
        }
        if (!m_output.pictures)
            return ExitOk;
        const std::unique_ptr<PreviewPages> pages = preview(database, request, measured());
        return writePngPages(m_batch, *pages, *m_output.pictures);
    }

private:
    // The job on the destination: an interrupt (the monitor) aborts it, and the first failure ends it unprinted.
    FormJobTarget target(PrintProgressWindow& monitor);
    // The message of a job that printed nothing; returns the exit status.
    int reportUnprinted(PrintJob::Outcome outcome, const QString& errorText);

    BatchContext& m_batch;
    const BatchOutput& m_output;
    CupsPrinterCatalog m_catalog;
    PrintDestination m_destination;
};

} // namespace kardeno
