/*
 * Builds the texts of a menu group's files and writes them below the given directories.
 * writeDesktopMenu() drives it: it composes each item's entry, then the group's directory entry
 * and the menu file, and passes each to writeFile(), stopping at the first failure. The files
 * refer to each other by name, so the names written and the names put into the menu file must come
 * from the same fields. Values are escaped for the format they land in, entry strings by
 * desktopStringValue() and menu text as XML.
 */
#include "platform/DesktopEntries.h"

#include "platform/FileError.h"
#include "platform/OutputFile.h"

#include <QDir>
#include <QStandardPaths>

namespace kardeno {
namespace {

bool writeFile(const QString& dir, const QString& name, const QString& content, QString* error)
{
    const QString path = QDir(dir).filePath(name);
    // mkpath() also succeeds when the directory is already there, so repeated runs pass.
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.").arg(dir);
        return false;
    }
    const QByteArray bytes = content.toUtf8();
    OutputFile file(path);
    // The order matters: commit() is reached only after the whole content went out, and a short
    // write counts as a failure.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // A caller that needs no text may pass a null error.
    if (error)
        *error =
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(path, systemErrorText(file.error()));
    return false;
}

QString directoryFileName(const DesktopMenuGroup& group)
{
    return group.fileStem + QStringLiteral(".directory");
}

QString directoryEntry(const DesktopMenuGroup& group)
{
    return QStringLiteral("[Desktop Entry]\nType=Directory\nVersion=1.0\nName=%1\nIcon=applications-office\n")
        .arg(desktopStringValue(group.name));
}

QString applicationEntry(const DesktopMenuItem& item)
{
    // Each value is put in by an arg() call of its own before the pieces are joined, so a "%1"
    // inside a name or command is not taken for a place marker later.
    QString text =
        QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=%1\n").arg(desktopStringValue(item.name));
    if (!item.comment.isEmpty())
        text += QStringLiteral("Comment=%1\n").arg(desktopStringValue(item.comment));
    // Two layers, in this order: quoting for the command line, then escaping for the string value.
    // The argument a\b is first quoted as "a\\b" and stands in the file as "a\\\\b".
    text += QStringLiteral("Exec=%1\n").arg(desktopStringValue(desktopExecValue(item.command)));
    if (!item.workingDirectory.isEmpty())
        text += QStringLiteral("Path=%1\n").arg(desktopStringValue(item.workingDirectory));
    if (!item.icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(desktopStringValue(item.icon));
    text += QStringLiteral("Terminal=false\nCategories=Office;ContactManagement;\n");
    return text;
}

// A "&" or "<" in a group name would otherwise break the menu file's XML.
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString menuFile(const DesktopMenuGroup& group)
{
    // The two-argument arg() fills both markers in one pass, so a "%2" in the group name stays as
    // it is.
    QString text = QStringLiteral("<Menu>\n"
                                  "  <Name>Applications</Name>\n"
                                  "  <Menu>\n"
                                  "    <Name>%1</Name>\n"
                                  "    <Directory>%2</Directory>\n"
                                  "    <Include>\n")
                       .arg(xmlEscaped(group.name), xmlEscaped(directoryFileName(group)));
    for (const DesktopMenuItem& item : group.items)
        text += QStringLiteral("      <Filename>%1</Filename>\n").arg(xmlEscaped(item.fileName));
    text += QStringLiteral("    </Include>\n  </Menu>\n</Menu>\n");
    return text;
}

bool needsQuotes(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Without quotes an empty argument would vanish between the blanks of the joined command.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

} // namespace

DesktopLocations DesktopLocations::forUser()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {data + QStringLiteral("/applications"), data + QStringLiteral("/desktop-directories"),
            config + QStringLiteral("/menus/applications-merged")};
}

QString desktopExecValue(const QStringList& command)
{
    QStringList parts;
    // Taken by value because the argument is rewritten in place: 50% off becomes "50%% off", with
    // the quotes.
    for (QString argument : command) {
        argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
        if (needsQuotes(argument)) {
            QString quoted;
            for (const QChar c : argument) {
                // These four characters keep a special meaning inside double quotes; the other
                // reserved ones need the quotes alone.
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                    quoted += QLatin1Char('\\');
                quoted += c;
            }
            argument = QLatin1Char('"') + quoted + QLatin1Char('"');
        }
        parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

QString desktopStringValue(const QString& text)
{
    QString value;
    // One pass over the characters, so that a backslash added for an escape is not itself escaped
    // again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

bool writeDesktopMenu(const DesktopMenuGroup& group, const DesktopLocations& where, QString* error)
{
    // The menu file comes last, after the entries and the directory file it names. Files written
    // before a failure stay in place.
    for (const DesktopMenuItem& item : group.items)
        if (!writeFile(where.applicationsDir, item.fileName, applicationEntry(item), error))
            return false;
    return writeFile(where.directoriesDir, directoryFileName(group), directoryEntry(group), error) &&
           writeFile(where.mergedMenusDir, group.fileStem + QStringLiteral(".menu"), menuFile(group), error);
}

} // namespace kardeno
