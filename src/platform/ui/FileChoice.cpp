/*
 * Builds Qt glob filters from Windows file patterns and runs the open-file dialog with them.
 * qtNameFilter() splits the pattern at ";" and sends the parts through caseBlind(), so
 * "*.BMP;*.PCX" ends as "*.[Bb][Mm][Pp] *.[Pp][Cc][Xx]" in the brackets.
 */
#include "platform/ui/FileChoice.h"

#include <QFileDialog>

namespace kardeno {

namespace {
// "*.bmp" -> "*.[Bb][Mm][Pp]": Linux file names keep their case, Windows patterns ignore it.
QString caseBlind(const QString& pattern)
{
    // In a glob "*.*" asks for a dot, which would leave out names such as "README".
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString glob;
    for (const QChar c : pattern) {
        // Digits, dots and wildcards have no second case and go through as they are.
        if (c.isLetter() && c.toUpper() != c.toLower())
            glob += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else
            glob += c;
    }
    return glob;
}
} // namespace

QString qtNameFilter(const QString& filterName, const QString& pattern)
{
    QStringList globs;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        globs << caseBlind(part.trimmed());
    return filterName + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString chooseExistingFile(QWidget* parent, const QString& title, const QString& filterName, const QString& pattern)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("chooseFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The bracketed globs serve the matching only and stay out of the filter list.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {qtNameFilter(filterName, pattern), qtNameFilter(QStringLiteral("Alle Dateien (*.*)"), QStringLiteral("*.*"))});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace kardeno
