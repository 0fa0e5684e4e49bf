#pragma once

#include <QString>

namespace kardeno {

class AlertPresenter;
class ProgressSink;

enum class MaintenanceResult {
    Done,
    Declined,  // the user answered the question with "Nein"
    Cancelled, // the user pressed "Abbruch" in the progress display
};

// Gives every address in use the customer number (its index + firstCustomerNumber), in place, record by
// record. Deleted records keep their mark; an almost empty record is not written (it keeps its old number),
// and nothing is asked about it. A cancel leaves the records done so far renumbered. With askFirst, message 11
// is asked first. Failures of the file throw FileError; FileBusyError when another program uses the database.
MaintenanceResult renumberDatabase(const QString& mainPath, double firstCustomerNumber, ProgressSink& progress,
                                   AlertPresenter& alerts, bool askFirst = true);

} // namespace kardeno
