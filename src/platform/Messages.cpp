#include "platform/Alerts.h"

#include "settings/AppState.h"

namespace kardeno {
namespace {

struct MessageEntry {
    int number;
    int icon;
    const char* text; // UTF-8; "%TITLE%", "%EDITOR%", "%CODE%", "%DETAIL%" are filled in
};

// The numbered messages. Lines are separated by "|"; a line of one blank shows as an empty line.
// The leading blanks centre the lines by eye and belong to the text.
constexpr MessageEntry Messages[] = {
    {0, IconStop, "ACHTUNG: Es ist ein schwerer|System- oder Bedienungsfehler|aufgetreten!!|Nr.%CODE% : %DETAIL%"},
    {1, IconQuestion, "          Wollen Sie wirklich|    %TITLE%|                   verlassen ?"},
    {2, IconStop, "ACHTUNG: Sehr wichtig!|Ich konnte die letzten|Daten nicht speichern!|%DETAIL%"},
    {3, IconStop, "Dies ist keine ZEK-Kardeno|           Adressendatei!!|Bitte andere Datei wählen!"},
    {4, IconStop, "Diese Datenbank kann nicht|    überschrieben werden!"},
    {5, IconStop, "Datenbank wirklich löschen|           (ja oder nein) ?"},
    {6, IconStop,
     "Der Text ist zu groß für den ZEK-Editor!|Ich lade die ersten 32000 Bytes ein!| |"
     "Bitte einen anderen Editor benutzen!"},
    {7, IconQuestion, "            Wollen Sie wirklich| |         %EDITOR%| |                   verlassen ?"},
    {8, IconQuestion,
     "               Wollen Sie wirklich|               %EDITOR%|                     verlassen ?|"
     "              Text noch speichern ?"},
    {9, IconQuestion, "            Wollen Sie wirklich| |             den aktuellen Text| |                   löschen ?"},
    {10, IconQuestion,
     "                Wollen Sie wirklich|           den angezeigten Kunden|                          löschen ?|"
     "    ACHTUNG: Es werden auch alle|   entsprechenden Aufträge gelöscht!"},
    {11, IconStop, "Datenbank duchnummerieren|              (ja oder nein) ?"},
    {12, IconStop, "Datenbank säubern|       (ja oder nein) ?"},
    {13, IconStop,
     "Ich kann die Datenbank nicht sortieren,|da der Speicher auf dem als TEMP-Path|"
     "    angelegten Laufwerk zu klein ist !!!"},
    {15, IconStop, "            Fehler im Serienbrieftext| |  Ich kann den Brief nicht drucken!| |"},
    {16, IconStop, "Fehler bei beim Wählen!"},
    {17, IconQuestion, "Aktuellen Datensatz säubern|            (ja oder nein) ?"},
    {19, IconStop, "  Der Termin ist noch leer!| |Ich speichere ihn nicht ab!"},
    {20, IconStop, "Ich kann das Übergabeprogramm|nicht finden (siehe Einstellungen)!"},
    {21, IconStop, "Keine Modemnummer eingegeben!"},
    {22, IconStop,
     "                    Möchten Sie wirklich   A L L E   alten|"
     "                            Adressen   L Ö S C H E N  ??| |"
     "Die Daten der gewählten Datenbank werden alle gelöscht!!"},
    {28, IconStop, "  Das Kundenformular ist ja fast leer!|   Trotzdem speichern? (ja oder nein)"},
    {34, IconQuestion, "Aktuellen Datensatz kopieren|            (ja oder nein) ?"},
    {36, IconQuestion, "Aktuellen Datensatz löschen|            (ja oder nein) ?"},
    {39, IconStop,
     " Aktueller Datensatz ist noch nicht|Übernommen worden und die ange-|wählte Funktion wird deshalb nicht|"
     "ausgeführt! Bitte erst übernehmen!"},
    {40, IconStop,
     "ACHTUNG: Fehler beim Zugriff auf|    die serielle Schnittstelle! Bitte|ändern Sie die Einstellungen bzw.|"
     "                 die Schnittstelle!"},
    {45, IconStop, "Einen oder mehrere ähnlich Kunden|  gefunden! Ansehen (ja oder Nein)"},
    {47, IconStop, "    Die Sortierung ist nicht abgeschlossen!|Es ist ein Fehler beim kopieren aufgetreten!"},
    {50, IconStop,
     "Ich kann das Import- und Export-|programm >>ZEKEXIM.EXE<< im|aktuellen Verzeichnis nicht finden!"},
    {51, IconStop, "  Fehler beim importieren| |Fehlerhafte Importdatei ?!"},
};

constexpr const char* NetworkWording =
    "ACHTUNG: Es ist ein Netzwerkfehler|aufgetreten. Diese Version ist keine|Netzwerkversion.|Nr.%CODE% : %DETAIL%";

const MessageEntry* findMessage(int number)
{
    for (const MessageEntry& entry : Messages)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

} // namespace

QString messageText(int number, const MessageDetail& detail)
{
    const MessageEntry* entry = findMessage(number);
    if (!entry)
        return {};
    const char* text = (number == 0 && detail.openingDatabaseFile) ? NetworkWording : entry->text;
    QString out = QString::fromUtf8(text);
    out.replace(QStringLiteral("%TITLE%"), QString::fromUtf8(AppState::AppTitle));
    out.replace(QStringLiteral("%EDITOR%"), QString::fromUtf8(AppState::EditorTitle));
    out.replace(QStringLiteral("%CODE%"), QString::number(detail.errorCode));
    out.replace(QStringLiteral("%DETAIL%"), detail.errorText);
    return out;
}

int messageIcon(int number)
{
    const MessageEntry* entry = findMessage(number);
    return entry ? entry->icon : 0;
}

QString buttonSetCaptions(int buttonSet)
{
    switch (buttonSet) {
    case 0: return QStringLiteral(" &Abbruch ");
    case 1: return QStringLiteral(" &OK ");
    case 2: return QStringLiteral(" &Ja | &Nein ");
    case 3: return QStringLiteral(" &Ja | &Nein | &Abbruch ");
    default: return {};
    }
}

int showMessage(AlertPresenter& alerts, int buttonSet, int number, const MessageDetail& detail)
{
    if (buttonSet < 0 || buttonSet > 3)
        return 0;
    return alerts.alertBox(messageIcon(number), messageText(number, detail), 1, buttonSetCaptions(buttonSet));
}

QStringList alertLines(const QString& text)
{
    QStringList lines = text.left(MaxAlertTextLength).split(QLatin1Char('|'));
    for (QString& line : lines)
        if (line == QLatin1String(" "))
            line.clear();
    return lines;
}

QStringList alertButtons(const QString& captions)
{
    return captions.split(QLatin1Char('|'));
}

} // namespace kardeno
