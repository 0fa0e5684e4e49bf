/*
 * Holds the menu texts and field names as flat lists and derives the menu structure from them.
 * Position carries the meaning: adding or removing a string, even a separator or an empty end
 * mark, shifts every later index. menuGroups splits a table at its empty strings, and
 * isCommandItem uses that split to tell items from titles.
 */
#include "app/MenuTables.h"

namespace kardeno {
namespace {

// The literals are decoded as UTF-8, which keeps the umlauts right whatever the system's code page
// is.
QStringList fromUtf8(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

} // namespace

// The list is built on the first call and the reference stays valid afterwards. Titles, separators
// and end marks all count: "&Ende" is 13, the empty string 14, "&Adressen" 15. The MainMenuIndex
// constants must follow any change of this order, as handlers are registered and items greyed by
// these numbers.
const QStringList& mainMenu()
{
    static const QStringList table = fromUtf8({
        "&Datei", "&Neu", "-", "&Datenbank öffnen...", "Datenbank &speichern unter...", "-",
        "Datenbank &löschen...", "-", "&Importieren...", "E&xportieren...", "-", "Drucker ein&richten...", "-",
        "&Ende", "",                                                                                   // 0..14
        "&Adressen", "&Bearbeiten...", "-", "&Liste...", "-", "&Durchnummerierung...", "-", "&Sortierung...", "-",
        "Sä&uberung...", "",                                                                           // 15..25
        "&Werkzeuge", "&Formulareditor...", "-", "&Serienbriefe...", "-", "&Paketaufkleber drucken...",
        "Paket&karte drucken...", "-", "A&4-Brief...", "A&5-Brief...", "&DL-Brief...", "-", "&eigenes Formular...",
        "-", "E&tikettendruck...", "-", "Ter&minmanager...", "",                                       // 26..43
        "&Einstellungen", "A&bsender...", "-", "F&ormulare...", "-", "&Allgemein...", "-", "S&pezial...", "-",
        "Einstellungen &speichern", "",                                                                // 44..54
        "&Hilfe", "&Hilfe", "Hilfe &zu Hilfe", "-", "&Info...", "-", "&Über...",                      // 55..61
    });
    return table;
}

// The two separators in a row before "&Löschen" both count, which gives that item index 19.
const QStringList& addressMenu()
{
    static const QStringList table = fromUtf8({
        "P&osition", "&Suchen", "-", "&Vorwärts", "&Rückwärts", "-", "&erster Datensatz", "&letzter Datensatz", "",
        "Bearbei&ten", "&Übernehmen", "-", "&Abbruch", "-", "&Kopieren", "-", "&Säubern", "-", "-", "&Löschen", "",
        "H&ilfe", "&Hilfe", "-", "&Hilfe zu Hilfe", "",
        "Werk&zeuge", "&Paketaufkleber drucken...", "Paket&karte drucken...", "-", "A&4-Brief...", "A&5-Brief...",
        "&DL-Brief...", "-", "&eigenes Formular...", "",
    });
    return table;
}

// The shortcuts after "\t" are only text here; the table binds no keys.
const QStringList& editorMenu()
{
    static const QStringList table = fromUtf8({
        "&Datei", "&Neu", "-", "&Laden...", "&Speichern", "Speichern &unter...", "-", "&Drucken...", "-", "En&de", "",
        "&Bearbeiten", "&Rückgängig\tStrg + Z", "-", "&Ausschneiden\tStrg + X", "&Kopieren\tStrg + C",
        "&Einfügen\tStrg + V", "&Löschen", "",
        "&Suchen", "&Suchen...", "&Ersetzen...", "",
        "&Hilfe", "&Formularsprache", "&Bedienung", "Hilfe &zu Hilfe", "-", "&Über...", "",
    });
    return table;
}

// No empty string follows the last group; menuGroups takes the end of the table as its end.
const QStringList& listMenu()
{
    static const QStringList table = fromUtf8({
        "&Anzeige", "&feste Länge", "-", "&kompremierte Länge", "-", "&echte Länge", "",
        "Aus&gabe", "&Drucken...", "",
        "&Hilfe", "&Hilfe",
    });
    return table;
}

// Not a menu table: there are no titles, separators or end marks, and the indices run from 0 to
// 23.
const QStringList& fieldNameList()
{
    static const QStringList names = fromUtf8({
        "Kundennummer", "Anrede", "Kennung", "Firma", "Name", "Vorname", "Straße", "Plz", "Ort", "Telefon",
        "Telefax", "1.Bemerkung", "2.Bemerkung", "Kontakt", "Umsatz", "VK", "Rabatt", "Zusatznummer", "1. Zusatz",
        "2. Zusatz", "EGID", "Bank", "Bankleitzahl", "Kontonummer",
    });
    return names;
}

// One pass, with inGroup telling whether a title is open. In listMenu() index 0 opens a group with
// items 1 to 5, the empty string at 6 closes it, and 7 opens the next with item 8.
QList<MenuGroup> menuGroups(const QStringList& table)
{
    QList<MenuGroup> groups;
    bool inGroup = false;
    for (int i = 0; i < table.size(); ++i) {
        if (!inGroup) {
            // Further empty strings between groups are passed over, so a doubled end mark creates
            // no group.
            if (table.at(i).isEmpty())
                continue;
            groups.append(MenuGroup{i, {}});
            inGroup = true;
        } else if (table.at(i).isEmpty()) {
            inGroup = false;
        } else {
            groups.last().itemIndices.append(i);
        }
    }
    return groups;
}

bool isCommandItem(const QStringList& table, int index)
{
    // The range test must come first, as at() requires a valid index.
    if (index < 0 || index >= table.size() || table.at(index).isEmpty() || table.at(index) == QLatin1String("-"))
        return false;
    // Separators and end marks are already out, so the search only has to refuse titles: in the
    // main menu 15 is a titleIndex and fails, 16 is among the itemIndices and passes.
    for (const MenuGroup& group : menuGroups(table))
        if (group.itemIndices.contains(index))
            return true;
    return false;
}

} // namespace kardeno
