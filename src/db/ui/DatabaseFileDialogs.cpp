/*
 * Asks the user for a database file to open or to save. Both methods configure a dialog and hand
 * it to runDialog(), which returns the chosen path, or an empty string when the user cancels.
 */
#include "db/ui/DatabaseFileDialogs.h"

#include <QFileDialog>

namespace kardeno {
namespace {

QString runDialog(QFileDialog& dialog)
{
    // Our own dialog, so that filters, the default extension and the overwrite question behave alike everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The check for an empty list protects constFirst(), which needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString DatabaseFileDialogs::chooseDatabaseToOpen()
{
    QFileDialog dialog(m_parent, QStringLiteral("Datenbank wählen"));
    dialog.setObjectName(QStringLiteral("openDatabaseDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("ZEK-Kardeno (*.ADR)"), QStringLiteral("ZEK-Belvina (*.ARD)"),
                           QStringLiteral("Alle Dateien (*.*)")});
    return runDialog(dialog);
}

QString DatabaseFileDialogs::chooseDatabaseToSave(const QString& title)
{
    QFileDialog dialog(m_parent, title);
    dialog.setObjectName(QStringLiteral("saveDatabaseDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("ZEK-Kardeno (*.ADR)"), QStringLiteral("Alle Dateien (*.*)")});
    // Added when the typed name has no extension: "Kunden" becomes "Kunden.ADR".
    dialog.setDefaultSuffix(QStringLiteral("ADR"));
    return runDialog(dialog);
}

} // namespace kardeno
