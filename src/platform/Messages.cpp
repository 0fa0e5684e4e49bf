/*
 * Holds the wording and icon of the numbered messages and turns a message number into a finished
 * alert. showMessage takes the captions from the button set, looks up icon and text in the table,
 * has the placeholders filled in and hands everything to the AlertPresenter, whose answer it
 * returns. Text and captions travel as single strings with "|" between the parts; the two
 * functions at the end split such strings into lines and buttons.
 */
#include "platform/Alerts.h"

#include "platform/ProgramTitles.h"

namespace kardeno {
namespace {

// Each row names its message, so the order of the table doesn't matter and a new message can be
// added anywhere. The text is plain UTF-8 with its placeholders still in it; messageText fills
// them in on a copy.
struct MessageEntry {
    Message message;
    int icon;
    const char* text; // UTF-8; "%TITLE%", "%EDITOR%", "%LIMIT%", "%CODE%", "%DETAIL%" are filled in
};

// The numbered messages. Lines are separated by "|"; a line of one blank shows as an empty line.
// The leading blanks centre the lines by eye and belong to the text.
constexpr MessageEntry Messages[] = {
    {Message::SystemError, IconStop, "ACHTUNG: Es ist ein schwerer|System- oder Bedienungsfehler|aufgetreten!!|Nr.%CODE% : %DETAIL%"},
    {Message::ConfirmQuit, IconQuestion, "          Wollen Sie wirklich|    %TITLE%|                   verlassen ?"},
    {Message::DataNotSaved, IconStop, "ACHTUNG: Sehr wichtig!|Ich konnte die letzten|Daten nicht speichern!|%DETAIL%"},
    {Message::NotAnAddressFile, IconStop, "Dies ist keine ZEK-Kardeno|           Adressendatei!!|Bitte andere Datei wählen!"},
    {Message::CannotOverwrite, IconStop, "Diese Datenbank kann nicht|    überschrieben werden!"},
    {Message::ConfirmDeleteDatabase, IconStop, "Datenbank wirklich löschen|           (ja oder nein) ?"},
    {Message::TextTooLarge, IconStop,
     "Der Text ist zu groß für den ZEK-Editor!|Ich lade die ersten %LIMIT% Bytes ein!| |"
     "Bitte einen anderen Editor benutzen!"},
    {Message::ConfirmLeaveEditor, IconQuestion, "            Wollen Sie wirklich| |         %EDITOR%| |                   verlassen ?"},
    {Message::ConfirmLeaveEditorSave, IconQuestion,
     "               Wollen Sie wirklich|               %EDITOR%|                     verlassen ?|"
     "              Text noch speichern ?"},
    {Message::ConfirmClearText, IconQuestion, "            Wollen Sie wirklich| |             den aktuellen Text| |                   löschen ?"},
    {Message::ConfirmDeleteCustomer, IconQuestion,
     "                Wollen Sie wirklich|           den angezeigten Kunden|                          löschen ?|"
     "    ACHTUNG: Es werden auch alle|   entsprechenden Aufträge gelöscht!"},
    {Message::ConfirmRenumber, IconStop, "Datenbank duchnummerieren|              (ja oder nein) ?"},
    {Message::ConfirmCleanup, IconStop, "Datenbank säubern|       (ja oder nein) ?"},
    {Message::NoSpaceToSort, IconStop,
     "Ich kann die Datenbank nicht sortieren,|da der Speicher auf dem als TEMP-Path|"
     "    angelegten Laufwerk zu klein ist !!!"},
    {Message::SerialLetterError, IconStop, "            Fehler im Serienbrieftext| |  Ich kann den Brief nicht drucken!| |"},
    {Message::DialError, IconStop, "Fehler bei beim Wählen!"},
    {Message::ConfirmClearRecord, IconQuestion, "Aktuellen Datensatz säubern|            (ja oder nein) ?"},
    {Message::AppointmentEmpty, IconStop, "  Der Termin ist noch leer!| |Ich speichere ihn nicht ab!"},
    {Message::HandOverMissing, IconStop, "Ich kann das Übergabeprogramm|nicht finden (siehe Einstellungen)!"},
    {Message::NoModemNumber, IconStop, "Keine Modemnummer eingegeben!"},
    {Message::ConfirmDeleteAll, IconStop,
     "                    Möchten Sie wirklich   A L L E   alten|"
     "                            Adressen   L Ö S C H E N  ??| |"
     "Die Daten der gewählten Datenbank werden alle gelöscht!!"},
    {Message::AlmostEmptyRecord, IconStop, "  Das Kundenformular ist ja fast leer!|   Trotzdem speichern? (ja oder nein)"},
    {Message::ConfirmCopyRecord, IconQuestion, "Aktuellen Datensatz kopieren|            (ja oder nein) ?"},
    {Message::ConfirmDeleteRecord, IconQuestion, "Aktuellen Datensatz löschen|            (ja oder nein) ?"},
    {Message::StoreFirst, IconStop,
     " Aktueller Datensatz ist noch nicht|Übernommen worden und die ange-|wählte Funktion wird deshalb nicht|"
     "ausgeführt! Bitte erst übernehmen!"},
    {Message::SerialPortError, IconStop,
     "ACHTUNG: Fehler beim Zugriff auf|    die serielle Schnittstelle! Bitte|ändern Sie die Einstellungen bzw.|"
     "                 die Schnittstelle!"},
    {Message::SimilarFound, IconStop, "Einen oder mehrere ähnlich Kunden|  gefunden! Ansehen (ja oder Nein)"},
    {Message::SortCopyFailed, IconStop, "    Die Sortierung ist nicht abgeschlossen!|Es ist ein Fehler beim kopieren aufgetreten!"},
    {Message::ZekeximMissing, IconStop,
     "Ich kann das Import- und Export-|programm >>ZEKEXIM.EXE<< im|aktuellen Verzeichnis nicht finden!"},
    {Message::ImportFailed, IconStop, "  Fehler beim importieren| |Fehlerhafte Importdatei ?!"},
    {Message::FileNameUnusable, IconStop,
     "Der Name der gewählten Datei ist zu lang|oder enthält Zeichen, die ich nicht|speichern kann!| |"
     "Bitte eine andere Datei wählen!"},
    {Message::BelvinaNotMaintained, IconStop,
     "Eine ZEK-Belvina-Datenbank (KUNDEN.ARD)|kann nicht sortiert oder gesäubert|werden!"},
    {Message::NameNotStorable, IconStop,
     "Der Dateiname|>>%DETAIL%<<|enthält Zeichen, die ich mir nicht|merken kann! Bitte einen anderen|Namen wählen!"},
    {Message::DatabaseBusy, IconStop,
     "      Die Datenbank wird gerade|von einem anderen Programm benutzt!|Bitte später noch einmal versuchen!|"
     "%DETAIL%"},
    {Message::LabelSheetAllUsed, IconStop,
     "Auf dem Aufkleberbogen ist kein|Aufkleber frei (siehe die Anzahl und|>>erster Aufkleber:<<)!| |"
     "Ich drucke nichts!"},
    {Message::LabelSheetTooLarge, IconStop,
     "Ein Aufkleberbogen kann höchstens|800 Aufkleber haben!| |Ich drucke nichts!"},
    {Message::LabelFileDamaged, IconStop,
     "Dies ist keine Aufkleberdatei!|(11 Zeilen mit je einem Wert)| |Ich lade sie nicht!"},
    {Message::LabelFileUnreadable, IconStop, "Ich kann die Aufkleberdatei|nicht lesen!"},
    {Message::LabelFileNotWritten, IconStop, "Ich kann die Aufkleberdatei|nicht schreiben!"},
    {Message::OutputIsInput, IconStop,
     "Diese Datei liest das Programm selbst!|Ich überschreibe sie nicht.| |Bitte eine andere Datei wählen!"},
    {Message::LabelsOffSheet, IconStop,
     "Die Aufkleber liegen nicht auf dem|Papier: Ränder oder Zwischenräume|sind zu groß (Papier %DETAIL%)!| |"
     "Ich drucke nichts!"},
    {Message::AppointmentChanged, IconExclamation,
     "Der Termin wurde inzwischen von einem|anderen Programm geändert oder gelöscht!|%DETAIL%"},
};

// Replaces the table text of SystemError when a database file was being opened. It has the same
// %CODE% and %DETAIL% places, so the filling works alike for both, and the icon still comes from
// the SystemError row.
constexpr const char* NetworkWording =
    "ACHTUNG: Es ist ein Netzwerkfehler|aufgetreten. Diese Version ist keine|Netzwerkversion.|Nr.%CODE% : %DETAIL%";

// Returns a pointer into the constant table, which stays valid for the whole run, or null for a
// message without a row. Both callers handle the null.
const MessageEntry* findMessage(Message message)
{
    for (const MessageEntry& entry : Messages)
        if (entry.message == message)
            return &entry;
    return nullptr;
}

} // namespace

// Picks the wording, makes sure an error text has a place in it, then fills the placeholders.
// Placeholders a text doesn't contain are simply not found, so the same steps serve every message.
// A message without a row gives an empty string.
QString messageText(Message message, const MessageDetail& detail)
{
    const MessageEntry* entry = findMessage(message);
    if (!entry)
        return {};
    const char* text = (message == Message::SystemError && detail.openingDatabaseFile) ? NetworkWording : entry->text;
    QString out = QString::fromUtf8(text);
    // An error text is shown even where the wording has no place for it: DialError with the detail
    // "xyz" becomes "Fehler bei beim Wählen!|xyz". Without an error text nothing is added, which
    // avoids an empty last line.
    if (!out.contains(QLatin1String("%DETAIL%")) && !detail.errorText.isEmpty())
        out += QStringLiteral("|%DETAIL%");
    out.replace(QStringLiteral("%TITLE%"), QString::fromUtf8(ProgramTitle));
    out.replace(QStringLiteral("%EDITOR%"), QString::fromUtf8(FormEditorTitle));
    out.replace(QStringLiteral("%LIMIT%"), QString::number(TextLoadLimit));
    out.replace(QStringLiteral("%CODE%"), QString::number(detail.errorCode));
    // Filled in last because the detail is free text, such as a file name. If it came earlier, a
    // "%CODE%" or "%TITLE%" inside it would be replaced as well.
    out.replace(QStringLiteral("%DETAIL%"), detail.errorText);
    return out;
}

int messageIcon(Message message)
{
    const MessageEntry* entry = findMessage(message);
    // The icon is 0 when the message has no row, in step with the empty text from messageText.
    return entry ? entry->icon : 0;
}

// The "&" marks the letter that serves as the button's shortcut, and the blanks around the words
// are part of the captions.
QString buttonSetCaptions(ButtonSet buttons)
{
    switch (buttons) {
    case ButtonSet::Cancel: return QStringLiteral(" &Abbruch ");
    case ButtonSet::Ok: return QStringLiteral(" &OK ");
    case ButtonSet::YesNo: return QStringLiteral(" &Ja | &Nein ");
    case ButtonSet::YesNoCancel: return QStringLiteral(" &Ja | &Nein | &Abbruch ");
    }
    // Reached only with a value outside the four cases. The empty result tells showMessage that
    // there are no buttons to offer.
    return {};
}

int showMessage(AlertPresenter& alerts, ButtonSet buttons, Message message, const MessageDetail& detail)
{
    const QString captions = buttonSetCaptions(buttons);
    // With no captions the alert isn't shown at all, and the caller gets AnswerNone without the
    // presenter being asked.
    if (captions.isEmpty())
        return AnswerNone;
    return alerts.alertBox(messageIcon(message), messageText(message, detail), 1, captions);
}

// Splits an alert text into its lines. Only a line of exactly one blank is emptied, so "A| |B"
// gives "A", "" and "B", while the leading blanks that centre other lines are kept.
QStringList alertLines(const QString& text)
{
    // The limit is applied before the split, so it counts the "|" separators too, and a text that
    // is too long may end in the middle of a line.
    QStringList lines = text.left(MaxAlertTextLength).split(QLatin1Char('|'));
    for (QString& line : lines)
        if (line == QLatin1String(" "))
            line.clear();
    return lines;
}

// The blanks stay in the captions: " &Ja | &Nein " gives " &Ja " and " &Nein ". An empty string
// gives a list with one empty caption, not an empty list.
QStringList alertButtons(const QString& captions)
{
    return captions.split(QLatin1Char('|'));
}

} // namespace kardeno
