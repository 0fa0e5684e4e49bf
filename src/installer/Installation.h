#pragma once

#include "platform/DesktopEntries.h"

#include <QString>
#include <QStringList>

namespace kardeno {

// What an installation shows while it runs: the name of the file it copies, and at the end "alle Dateien
// kopiert!" (the dialog's "File:" line).
class InstallProgress {
public:
    virtual ~InstallProgress() = default;
    virtual void showStatus(const QString& text) = 0;
};

struct InstallRequest {
    QString sourceDir;  // the distribution directory
    QString targetText; // the target as typed; normaliseTargetDirectory() makes the directory of it
    QString homeDir;
    bool withMenu = true; // write the desktop menu entries
    DesktopLocations menuLocations;
};

struct InstallResult {
    QString targetDir;    // the installation directory
    QStringList failures; // one German line per file that could not be copied
    QString menuProblem;  // why the menu entries are missing; the dialog shows nothing of it
    bool failed() const { return !failures.isEmpty(); }
};

// Creates the installation directory, copies the program files (expanding the compressed ones), writes the
// desktop menu group and copies every form and export definition of the distribution directory. A file that
// cannot be copied is noted and the others are still copied.
InstallResult install(const InstallRequest& request, InstallProgress& progress);

// The menu group of an installation: the program and its help book, both started from installDir.
DesktopMenuGroup installationMenu(const QString& installDir);

// Copies one file as the installation does: expanded when it is stored compressed, else unchanged. The target is
// an output (OutputFile): a file is replaced only when the copy is complete, a FIFO or device is written into, a
// directory is refused. False with a German text in error.
bool copyExpanded(const QString& source, const QString& target, QString* error);

} // namespace kardeno
