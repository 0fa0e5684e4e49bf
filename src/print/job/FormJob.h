#pragma once

#include "print/form/AddressSource.h"
#include "print/job/FormPrinter.h"
#include "print/job/PrintJob.h"
#include "print/job/PrintSelection.h"
#include "print/render/LabelSheet.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kardeno {

class AddressDatabase;
class PrintDevice;

// The document names of the print jobs, as the spooler lists them.
namespace DocumentName {
inline const QString Addresses = QStringLiteral("ZEK-Kardeno");            // letters, labels, forms of one address
inline const QString AddressList = QStringLiteral("ZEK-BELVINA -- Liste"); // the address list
inline const QString EditorText = QStringLiteral("ZEK-Kardeno Text");      // the text of the editor
} // namespace DocumentName

// What one print job prints: a form for the addresses of a selection, each copies times.
struct FormJobRequest {
    QString documentName = DocumentName::Addresses;
    QString formPath;
    PrintSelection selection;
    int copies = 1; // 0 or less prints nothing
    std::optional<QByteArray> formText; // a text being edited, taken as the form at formPath instead of the file
};

// Told about each address before its form is printed, so that a window can show it.
class FormJobObserver {
public:
    virtual ~FormJobObserver() = default;
    virtual void printingAddress(std::int32_t index) = 0;
};

struct FormJobResult {
    PrintJob::Outcome outcome = PrintJob::Outcome::Failed;
    qint32 pages = 0;  // pages sent
    QString errorText; // set when the outcome is Failed
};

// The forms of a request one copy at a time: walked to the end by printFormPages; a preview stops it, notes where
// it stands and later goes on from such a note.
class FormWalk {
public:
    struct Position {
        SelectionCursor::Position cursor;
        std::int32_t index = 0; // the address whose copies are under way
        int copiesDone = 0;     // 0: the next step takes the next address
    };

    FormWalk(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
             const FormJobRequest& request, const PrintReports& reports, FormJobObserver* observer = nullptr);

    // Prints the next copy; false once the selection is exhausted or the job aborted.
    bool step();
    Position position() const { return {m_cursor.position(), m_index, m_copiesDone}; }
    void seek(const Position& position);
    FormPrinter& printer() { return m_printer; }

private:
    FormJobRequest m_request;
    PrintJobState& m_state;
    FormJobObserver* m_observer;
    DatabaseAddressSource m_source;
    FormPrinter m_printer;
    SelectionCursor m_cursor;
    std::int32_t m_index = 0;
    int m_copiesDone = 0;
};

// The pages of a request on a device whose job has started: every address of the selection in turn, until the
// selection is exhausted or the user aborts. The device may be a printer's spool, a PDF file or a picture.
void printFormPages(AddressDatabase& db, PrintDevice& device, PrintJobState& state, PrintMonitor* monitor,
                    const FormJobRequest& request, FormJobObserver* observer = nullptr);

// Where a job goes and what watches it.
struct FormJobTarget {
    PrintDestination destination;
    PrinterCatalog* catalog = nullptr;       // where a printer destination goes
    PrintProgressWindow* progress = nullptr; // none in batch mode and tests
    FormJobObserver* observer = nullptr;
    bool failureAborts = false; // batch printing: the first failure ends the job and nothing is printed
};

// One whole print job: starts it on the destination, prints the request and ends it. The document reaches the
// destination only when the user did not abort (for a list file: and the last page was sent).
FormJobResult printFormJob(AddressDatabase& db, const FormJobRequest& request, const FormJobTarget& target);

} // namespace kardeno
