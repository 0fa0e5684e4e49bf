#pragma once

#include "db/RenumberDatabase.h"

#include <QByteArray>
#include <QString>

namespace kardeno {

class AlertPresenter;
class ProgressSink;

// Moves every address in use that is not almost empty to the front of the main file, in its old order, and marks
// the rest of the file deleted; the file keeps its length. The result is built in a temporary file beside the
// database that replaces it by one rename, so a cancel or a failure leaves the file exactly as it was. A file
// with nothing to remove is left untouched. With askFirst, message 12 is asked first. Failures throw FileError
// (with the cause and the file that failed); FileBusyError when another program uses the database.
// today is the date text that the marked records get in Kontakt, as a cleared record does.
MaintenanceResult cleanupDatabase(const QString& mainPath, const QByteArray& today, ProgressSink& progress,
                                  AlertPresenter& alerts, bool askFirst = true);

// A cleared address marked deleted: spaces, Umsatz "0", Kontakt today, no special-data link.
QByteArray deletedAddressRecord(const QByteArray& today);

} // namespace kardeno
