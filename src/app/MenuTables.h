#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kardeno {

// Menu tables: the index of a string is the command identifier of its item. A group starts with its title on
// the menu bar, its items follow, and an empty string ends it; "-" is a separator. "&" marks the mnemonic and
// "\t" separates the item text from the shortcut shown at the right.
const QStringList& mainMenu();
const QStringList& addressMenu();
const QStringList& editorMenu();
const QStringList& listMenu();

// The field names offered by the import field assignment, in record order.
const QStringList& fieldNameList();

struct MenuGroup {
    int titleIndex = -1;
    QList<int> itemIndices; // separators included
};
QList<MenuGroup> menuGroups(const QStringList& table);

// True when index is an item that runs a command: not a title, separator or group end.
bool isCommandItem(const QStringList& table, int index);

// Main-menu indices named elsewhere in the program.
namespace MainMenuIndex {
constexpr int FileMenu = 0; // the title of "&Datei"
constexpr int NewDatabase = 1;
constexpr int OpenDatabase = 3;
constexpr int SaveDatabaseAs = 4;
constexpr int DeleteDatabase = 6;
constexpr int Import = 8;
constexpr int Export = 9;
constexpr int PrinterSetup = 11;
constexpr int End = 13;
constexpr int EditAddresses = 16;
constexpr int AddressList = 18;
constexpr int Renumber = 20;
constexpr int Sort = 22;
constexpr int Cleanup = 24;
constexpr int FormEditor = 27;
constexpr int SerialLetters = 29;
constexpr int ParcelLabel = 31;
constexpr int ParcelCard = 32;
constexpr int LetterA4 = 34;
constexpr int LetterA5 = 35;
constexpr int LetterDl = 36;
constexpr int OwnForm = 38;
constexpr int LabelSheets = 40;
constexpr int AppointmentManager = 42;
constexpr int SenderSettings = 45;
constexpr int FormSettings = 47;
constexpr int GeneralSettings = 49;
constexpr int SpecialSettings = 51;
constexpr int SaveSettings = 53;
constexpr int HelpContents = 56;
constexpr int HelpOnHelp = 57;
constexpr int Statistics = 59;
constexpr int About = 61;
} // namespace MainMenuIndex

} // namespace kardeno
