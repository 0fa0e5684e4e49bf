/*
 * Offers two file choices through one helper. chooseFormFile and chooseLetterText supply the
 * title, the filters and the start path; chooseExistingFile runs the dialog modally and returns
 * the chosen path, or an empty string when the user cancels.
 */
#include "print/ui/FormFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kardeno {
namespace {

QString chooseExistingFile(QWidget* parent, const QString& objectName, const QString& title,
                           const QStringList& filters, const QString& startPath)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(objectName);
    // Our own dialog, so that the filters behave alike everywhere; the file and its directory must exist.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // A blank start path sets neither a directory nor a file, so the dialog opens where Qt puts
    // it.
    if (!startPath.trimmed().isEmpty()) {
        const QFileInfo start(startPath.trimmed());
        // The directory comes first because the bare file name is then looked up in it: "/a/b.FOR"
        // opens /a with b.FOR selected.
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    // The list is checked as well, since constFirst must not be called on an empty one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString FormFileDialogs::chooseFormFile(const QString& startPath)
{
    return chooseExistingFile(m_parent, QStringLiteral("chooseFormDialog"), QStringLiteral("Formular auswählen"),
                              {QStringLiteral("Formulare (*.FOR)"), QStringLiteral("Alle Dateien (*.*)")}, startPath);
}

QString FormFileDialogs::chooseLetterText()
{
    // The first filter is the one active at the start, so the dialog begins by showing *.TXT
    // files.
    return chooseExistingFile(m_parent, QStringLiteral("chooseLetterTextDialog"),
                              QStringLiteral("Serienbrieftext auswählen"),
                              {QStringLiteral("Texte (*.TXT)"), QStringLiteral("Anleitungen (*.DOC)"),
                               QStringLiteral("Formulare (*.FOR)"), QStringLiteral("Alle Dateien (*.*)")},
                              QString());
}

} // namespace kardeno
