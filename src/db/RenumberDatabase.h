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

// Gives every address in use the customer number (its index + firstCustomerNumber). Deleted records keep their
// mark; an almost empty record keeps its old number, and nothing is asked about it. The renumbered file is built
// in a temporary file beside the database that replaces it by one rename, so that the numbers change all at once
// or not at all: a cancel, a failure or a killed run leaves the file exactly as it was; a file whose numbers are
// all right already is left untouched. With askFirst, message 11 is asked first. Failures throw FileError (with the
// cause and the file that failed); FileBusyError when another program uses the database.
MaintenanceResult renumberDatabase(const QString& mainPath, double firstCustomerNumber, ProgressSink& progress,
                                   AlertPresenter& alerts, bool askFirst = true);

} // namespace kardeno
