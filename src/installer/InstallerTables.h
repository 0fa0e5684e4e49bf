#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kardeno {

// The program files of an installation, by their place in the installer's file list. Place 0 is the name of
// the default directory. The sources of places 5 to 10 are stored compressed on the distribution: their last
// character is replaced by "_" (kardeno is read from karden_). Empty places are skipped; the libraries the
// first places once named (TOOLHELP.DLL, CTL3D.DLL, COMMDLG.DLL) come with the system on Linux.
constexpr int ProgramFileCount = 11;
constexpr int FirstProgramFile = 1;
constexpr int FirstCompressedFile = 5;
constexpr int ProgramPlace = 6;
const std::array<QString, ProgramFileCount>& programFileList();

// The name a program file has on the distribution.
QString distributionName(int place);

// The names of the desktop menu group and its two items, and the installed program.
QString menuGroupName();     // "ZEK - Büro - Anwendungen"
QString programItemName();   // "ZEK-Kardeno für Windows"
QString helpItemName();      // "ZEK-Kardeno Hilfe"
QString programFileName();   // "kardeno"
QStringList helpArguments(); // what the program is started with to show its help book

// The patterns of the forms and export definitions copied besides the program files, in this order.
const QStringList& dataFilePatterns(); // "*.FOR", "*.EXP"

// The texts of the installer's windows and messages.
namespace InstallerText {
inline const QString DialogTitle = QStringLiteral("ZEK-Kardeno Installierung");
inline const QString Title = QStringLiteral("ZEK - Kardeno für Windows");
inline const QString Version = QStringLiteral("Version 1.0x");
inline const QString TargetLabel = QStringLiteral("Installiert nach: ");
inline const QString FileLabel = QStringLiteral("File:");
inline const QString Install = QStringLiteral("&Installieren");
inline const QString Cancel = QStringLiteral("&Abbruch");
inline const QString AllCopied = QStringLiteral("alle Dateien kopiert!");
inline const QString Success = QStringLiteral("Die Installierung wurde erfolgreich|abgeschlossen!|");
inline const QString Failure = QStringLiteral(" ACHTUNG: Während des installierens|ist ein Fehler Aufgetreten!! "
                                              "Platte voll??| |Installation bitte wiederholen!");
inline const QString Continue = QStringLiteral("&Weiter");
} // namespace InstallerText

} // namespace kardeno
