#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kardeno {

// A program group of the desktop's application menu, as freedesktop.org desktop entries: one ".desktop" file
// per item, a ".directory" file that names the group and a menu file that puts the items into it.
struct DesktopMenuItem {
    QString fileName;    // "zek-kardeno.desktop"
    QString name;        // shown in the menu
    QString comment;     // the tooltip
    QStringList command; // the program (an absolute path) and its arguments
    QString workingDirectory;
    QString icon; // a name of the icon theme
};

struct DesktopMenuGroup {
    QString fileStem; // names the .directory and the .menu file
    QString name;
    QList<DesktopMenuItem> items;
};

// Where the files go: the user's applications, desktop-directories and applications-merged menu folders.
struct DesktopLocations {
    QString applicationsDir;
    QString directoriesDir;
    QString mergedMenusDir;

    // $XDG_DATA_HOME (~/.local/share) and $XDG_CONFIG_HOME (~/.config) of this process.
    static DesktopLocations forUser();
};

// Writes (or replaces) the group's files; items written earlier under the same file names are replaced.
// False with a German text in error when a file cannot be written.
bool writeDesktopMenu(const DesktopMenuGroup& group, const DesktopLocations& where, QString* error);

// The Exec value of a command: arguments with reserved characters quoted as the desktop entry format asks,
// "%" doubled.
QString desktopExecValue(const QStringList& command);
// A value of a desktop entry's string key: backslash, newline, tab and carriage return escaped.
QString desktopStringValue(const QString& text);

} // namespace kardeno
