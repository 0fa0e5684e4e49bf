/*
 * Checks the wording, icons and buttons of the program's messages, and how a message is split into
 * lines and buttons. A fixed table drives the first test, which turns each number into a Message;
 * the tests after it name their messages and add details such as an error number, a cause or a
 * file. The button tests send messages through showMessage() into ScriptedAlerts, which gives a
 * prepared answer and records what was shown. A bar separates the lines of a text as well as the
 * captions of the buttons.
 */
#include "platform/Alerts.h"
#include "platform/ScriptedAlerts.h"

#include <gtest/gtest.h>

using namespace kardeno;

namespace {

// One row of the table: the number is cast to Message, and the text is UTF-8 with a bar between
// its lines.
struct MessageCase {
    int number;
    int icon;
    const char* text;
};

// Every numbered message with its icon and its lines, as the user sees them.
const MessageCase Cases[] = {
    {1, IconQuestion, "          Wollen Sie wirklich|    ZEK - Kardeno V1.05 für Windows|                   verlassen ?"},
    {3, IconStop, "Dies ist keine ZEK-Kardeno|           Adressendatei!!|Bitte andere Datei wählen!"},
    {4, IconStop, "Diese Datenbank kann nicht|    überschrieben werden!"},
    {5, IconStop, "Datenbank wirklich löschen|           (ja oder nein) ?"},
    {6, IconStop,
     "Der Text ist zu groß für den ZEK-Editor!|Ich lade die ersten 32000 Bytes ein!| |"
     "Bitte einen anderen Editor benutzen!"},
    {7, IconQuestion,
     "            Wollen Sie wirklich| |         ZEK - Formular Editor V1.00| |                   verlassen ?"},
    {8, IconQuestion,
     "               Wollen Sie wirklich|               ZEK - Formular Editor V1.00|"
     "                     verlassen ?|              Text noch speichern ?"},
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
     "                    Möchten Sie wirklich   A L L E   alten|                            Adressen   "
     "L Ö S C H E N  ??| |Die Daten der gewählten Datenbank werden alle gelöscht!!"},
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
    {51, IconStop, "  Fehler beim importieren| |Fehlerhafte Importdatei ?!"},
};

} // namespace

TEST(Messages, TextAndIconOfEveryFixedMessage)
{
    for (const MessageCase& c : Cases) {
        // Names the message number in a failure, since the loop reports all rows from the same
        // source lines.
        SCOPED_TRACE(c.number);
        // The table above is written with the numbers of the message list, so it also checks the names' numbers.
        const auto message = static_cast<Message>(c.number);
        // Compared character by character, so leading blanks and the blank between two bars belong
        // to the expected text. Changing a message means changing its row here.
        EXPECT_EQ(messageText(message), QString::fromUtf8(c.text));
        EXPECT_EQ(messageIcon(message), c.icon);
    }
}

TEST(Messages, ErrorDetailsAndNetworkWording)
{
    // Error number, error text, and whether a database file was being opened; the number and the
    // text together form the last line, "Nr.5 : Zugriff verweigert".
    MessageDetail detail{5, QStringLiteral("Zugriff verweigert"), false};
    EXPECT_EQ(messageText(Message::SystemError, detail), QStringLiteral("ACHTUNG: Es ist ein schwerer|System- oder Bedienungsfehler|"
                                                     "aufgetreten!!|Nr.5 : Zugriff verweigert"));
    // The same error met while opening a database file is worded as a network error; only the
    // lines before the number change.
    detail.openingDatabaseFile = true;
    EXPECT_EQ(messageText(Message::SystemError, detail), QStringLiteral("ACHTUNG: Es ist ein Netzwerkfehler|aufgetreten. Diese Version "
                                                     "ist keine|Netzwerkversion.|Nr.5 : Zugriff verweigert"));
    EXPECT_EQ(messageIcon(Message::SystemError), IconStop);
    // Here the cause stands alone in the last line: the number 28 does not appear, and the flag
    // for opening a database file does not bring in the network wording.
    EXPECT_EQ(messageText(Message::DataNotSaved, {28, QStringLiteral("Datenträger voll"), true}),
              QStringLiteral("ACHTUNG: Sehr wichtig!|Ich konnte die letzten|Daten nicht speichern!|Datenträger voll"));
}

TEST(Messages, ACauseFollowsAMessageAsALineOfItsOwn)
{
    const MessageDetail cause{28, QStringLiteral("Kein Platz mehr auf dem Datenträger: /daten/ABCSort-x1Y2z3.TMP"),
                              false};
    // The cause is joined on with a bar of its own, and its number is not shown.
    EXPECT_EQ(messageText(Message::SortCopyFailed, cause),
              QStringLiteral("    Die Sortierung ist nicht abgeschlossen!|Es ist ein Fehler beim kopieren aufgetreten!|"
                             "Kein Platz mehr auf dem Datenträger: /daten/ABCSort-x1Y2z3.TMP"));
    // Without a cause the text ends with its own last line, with no bar left over.
    EXPECT_EQ(messageText(Message::SortCopyFailed), QStringLiteral("    Die Sortierung ist nicht abgeschlossen!|"
                                                                   "Es ist ein Fehler beim kopieren aufgetreten!"));
}

TEST(Messages, ADatabaseInUseElsewhereHasItsOwnMessageNamingTheFile)
{
    // The detail's text carries the path of the file, which becomes the last line; the number 11
    // is left out.
    EXPECT_EQ(messageText(Message::DatabaseBusy, {11, QStringLiteral("/daten/Kunden.ADR"), false}),
              QStringLiteral("      Die Datenbank wird gerade|von einem anderen Programm benutzt!|"
                             "Bitte später noch einmal versuchen!|/daten/Kunden.ADR"));
    EXPECT_EQ(messageIcon(Message::DatabaseBusy), IconStop);
}

TEST(Messages, MissingImportExportProgramHasItsOwnMessage)
{
    EXPECT_TRUE(messageText(Message::ZekeximMissing).contains(QStringLiteral("ZEKEXIM.EXE")));
    EXPECT_EQ(messageIcon(Message::ZekeximMissing), IconStop);
    // A number without a message gives an empty text, not that of another message.
    EXPECT_TRUE(messageText(static_cast<Message>(14)).isEmpty());
}

// Runs one message through the four button sets. The answer must come back unchanged, and the
// first button is the default in each set, even where the prepared answer is another one.
TEST(Messages, ShowMessageUsesButtonSetsAndDefaultButtonOne)
{
    const struct {
        ButtonSet set;
        const char* captions;
        int answer;
    } sets[] = {{ButtonSet::Cancel, " &Abbruch ", 1},
                {ButtonSet::Ok, " &OK ", 1},
                {ButtonSet::YesNo, " &Ja | &Nein ", AnswerNo},
                {ButtonSet::YesNoCancel, " &Ja | &Nein | &Abbruch ", AnswerCancel}};
    for (const auto& s : sets) {
        ScriptedAlerts alerts;
        // Prepared before the call, because showMessage() returns only when the alert has been
        // answered.
        alerts.pushAnswer(s.answer);
        EXPECT_EQ(showMessage(alerts, s.set, Message::ConfirmDeleteDatabase), s.answer);
        ASSERT_EQ(alerts.shown().size(), 1);
        // The blanks around a caption are part of it and must reach the alert.
        EXPECT_EQ(alerts.shown()[0].buttons, QString::fromUtf8(s.captions));
        EXPECT_EQ(alerts.shown()[0].defaultButton, 1);
        EXPECT_EQ(alerts.shown()[0].icon, IconStop);
        EXPECT_EQ(alerts.shown()[0].text, messageText(Message::ConfirmDeleteDatabase));
    }
}

TEST(Messages, ButtonSetOutsideRangeShowsNothing)
{
    // Values just below and above the four sets, and one further off.
    for (int set : {-1, 4, 7}) {
        ScriptedAlerts alerts;
        // Waits to be used up: had an alert been shown, this answer would come back instead of
        // AnswerNone.
        alerts.pushAnswer(1);
        EXPECT_EQ(showMessage(alerts, static_cast<ButtonSet>(set), Message::ConfirmQuit), AnswerNone);
        EXPECT_FALSE(alerts.anyShown());
    }
}

TEST(AlertLayout, LinesButtonsAndLengthLimit)
{
    // Leading blanks stay, a line of blanks only becomes empty, and a bar at the end adds an empty
    // last line. Buttons differ: their captions keep the blanks on both sides.
    EXPECT_EQ(alertLines(QStringLiteral("  eins| |drei|")), (QStringList{"  eins", "", "drei", ""}));
    EXPECT_EQ(alertButtons(QStringLiteral(" &Ja | &Nein ")), (QStringList{" &Ja ", " &Nein "}));

    // 990 characters, a bar and 16 letters make 1007. The text is cut at 1000 with the bar
    // counted, which leaves 1000 - 990 - 1 = 9 letters for the second line.
    const QString longText = QString(990, QLatin1Char('x')) + QStringLiteral("|abcdefghijklmnop");
    const QStringList lines = alertLines(longText);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("abcdefghi"));
}
