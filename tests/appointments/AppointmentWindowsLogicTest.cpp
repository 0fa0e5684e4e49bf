/*
 * Runs the rules behind the appointment manager and the appointment dialog without any real
 * window. The tests press the buttons of the controllers and then look at the list lines, the
 * messages, the settings and the bytes of the file. When the manager wants a dialog,
 * ScriptedDialogs builds a real dialog controller on the same store and lets a script act as the
 * user, so manager, dialog and file are tested together. Answers to yes/no questions must be
 * queued before the button that asks is pressed.
 */
#include "AppointmentTestSupport.h"

#include "appointments/AppointmentDialogController.h"
#include "appointments/AppointmentManagerController.h"
#include "appointments/AppointmentStore.h"
#include "platform/Help.h"

#include <gtest/gtest.h>

#include <functional>

namespace kardeno::test {
namespace {

// Keeps the keywords in the order in which they were asked for, so one comparison checks both the
// topics and their order.
struct RecordingHelp : HelpViewer {
    QStringList topics;
    int closes = 0;
    void showContents() override {}
    void showTopic(const QString& keyword) override { topics.append(keyword); }
    void showHelpOnHelp() override {}
    void close() override { ++closes; }
};

// The manager's dialog: a script acts on a controller of the real dialog rules.
struct ScriptedDialogs : AppointmentDialogOpener {
    AppContext& context;
    // The indexes as the manager passed them, with -1 for a new appointment.
    QList<std::int32_t> opened;
    std::function<void(AppointmentDialogController&)> script;

    explicit ScriptedDialogs(AppContext& c) : context(c) {}
    void openAppointmentDialog(AppointmentStore& store, std::int32_t index) override
    {
        opened.append(index);
        // The controller lives only for this call, so the manager goes on as if the user had
        // closed the window. Without a script no button is pressed and nothing is stored.
        AppointmentDialogController dialog(context, store, index, false);
        if (script)
            script(dialog);
    }
};

struct ManagerTest : ::testing::Test, AppointmentFixture {
    AppointmentStore store{context};
    ScriptedDialogs dialogs{context};
    RecordingHelp help;

    ManagerTest() { setHelpViewer(&help); }
    // The viewer is registered globally but belongs to this fixture. It has to be taken back here,
    // or the pointer would outlive the object.
    ~ManagerTest() override { setHelpViewer(nullptr); }
};

TEST_F(ManagerTest, ListLinesInFileOrder)
{
    // Four kinds of record in a row: blanks around the texts, a free slot, another status, and an
    // acknowledged appointment without MitWem. The first and the last are listed, the two between
    // them are not.
    QList<QByteArray> records = {rawAppointment(0, " 16.06.1995 ", "09:00:00 ", " M\xFCller ", " Akte "), rawFree(),
                                 rawAppointment(4, "01.01.1995", "10:00:00", "anderer Status"),
                                 rawAppointment(0, "01.01.1995", "08:00:00", "", "nur Info", 1)};
    for (int i = 0; i < 110; ++i)
        records.append(rawAppointment(0, "02.01.1995", "10:00:00", "viele"));
    writeRecords(records);
    AppointmentManagerController manager(context, store, dialogs);
    ASSERT_EQ(manager.lines().size(), 101);
    // Each text is trimmed, then MitWem and Info are joined by one blank. The blank stays when one
    // of them is empty, which explains the " nur Info" of the next line.
    EXPECT_EQ(manager.lines()[0], QStringLiteral("16.06.1995|09:00:00|Müller Akte"));
    EXPECT_EQ(manager.lines()[1], QStringLiteral("01.01.1995|08:00:00| nur Info"));
    EXPECT_EQ(manager.lineEntry(0), 0);
    EXPECT_EQ(manager.lineEntry(1), 3);
    EXPECT_EQ(manager.lineEntry(100), 102);
    EXPECT_EQ(manager.lineEntry(101), -1);
    EXPECT_EQ(manager.selectedLine(), -1);
    EXPECT_FALSE(manager.alarmChecked());
}

TEST_F(ManagerTest, NewAppointmentTakesTheFirstFreeSlotAndIsListedThere)
{
    writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "erster"), rawFree(),
                  rawAppointment(0, "03.06.1995", "08:00:00", "dritter")});
    AppointmentManagerController manager(context, store, dialogs);
    // Runs inside newPressed(). Date and time come prefilled from the fixed clock, and the blanks
    // around "neu" must be gone once it is stored.
    dialogs.script = [](AppointmentDialogController& dialog) {
        EXPECT_EQ(dialog.index(), -1); // the slot is chosen when it is stored
        EXPECT_EQ(dialog.text(AppointmentDialogController::DatumEdit), QStringLiteral("15.06.1995"));
        EXPECT_EQ(dialog.text(AppointmentDialogController::ZeitEdit), QStringLiteral("14:29:59"));
        EXPECT_TRUE(dialog.text(AppointmentDialogController::MitWemEdit).isEmpty());
        dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("  neu  "));
        dialog.okPressed();
        EXPECT_TRUE(dialog.closed());
        EXPECT_EQ(dialog.index(), 1);
    };
    manager.newPressed();
    EXPECT_EQ(dialogs.opened, (QList<std::int32_t>{-1}));
    ASSERT_EQ(manager.lines().size(), 3);
    EXPECT_EQ(manager.lines()[1], QStringLiteral("15.06.1995|14:29:59|neu "));
    EXPECT_EQ(manager.lineEntry(1), 1);
    // Still three records: the new one went into the free slot 1 and was not appended.
    EXPECT_EQ(fileBytes().size(), 3 * 342);
}

TEST_F(ManagerTest, EditAndDeleteActOnTheSelectedLineOrTheFirst)
{
    writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "erster"), rawFree(),
                  rawAppointment(0, "03.06.1995", "08:00:00", "dritter")});
    AppointmentManagerController manager(context, store, dialogs);
    // Nothing is selected yet, so the first line is taken. After selectLine(1) it is record 2,
    // because record 1 is free and has no line.
    manager.editPressed();
    manager.selectLine(1);
    manager.editPressed();
    EXPECT_EQ(dialogs.opened, (QList<std::int32_t>{0, 2}));
    EXPECT_EQ(manager.selectedLine(), 1); // the selection stays after the refill

    alerts.pushAnswer(AnswerNo);
    manager.deletePressed();
    // After "No" the record is still there.
    EXPECT_EQ(rawStatus(fileBytes(), 2), 0);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("Aktuellen Datensatz löschen|            (ja oder nein) ?"));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringLiteral(" &Ja | &Nein "));

    alerts.pushAnswer(AnswerYes);
    manager.deletePressed();
    const QByteArray file = fileBytes();
    // Deleting overwrites the record with a cleared buffer and does not shorten the file, so the
    // other records keep their indexes.
    EXPECT_EQ(file.mid(2 * 342), clearedRecord()); // a free slot
    EXPECT_EQ(manager.lines(), QStringList{QStringLiteral("01.06.1995|08:00:00|erster ")});
    EXPECT_EQ(manager.selectedLine(), -1); // the list became shorter than the selected line

    alerts.pushAnswer(AnswerYes);
    manager.deletePressed(); // no selection: the first line
    EXPECT_TRUE(manager.lines().isEmpty());
    EXPECT_EQ(rawStatus(fileBytes(), 0), -1);

    // Forgets the earlier messages; otherwise anyShown() would still see the two questions.
    alerts.clear();
    manager.deletePressed(); // an empty list: nothing happens
    EXPECT_FALSE(alerts.anyShown());
    manager.editPressed(); // an empty list: a new appointment
    EXPECT_EQ(dialogs.opened.back(), -1);
}

TEST_F(ManagerTest, EndTakesTheAlarmBoxIntoTheSettings)
{
    struct Case {
        QByteArray before;
        bool checkedAtStart;
        bool checkedAtEnd;
        QByteArray after;
    };
    // Any number other than 0 ticks the box at the start, but only "1" or "0" is written back: "7"
    // becomes "1" although the box was not touched.
    const Case cases[] = {{"", false, true, "1"}, {"1", true, false, "0"}, {"7", true, true, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        setAlarm(c.before);
        // A value that cannot be the result, so that the "0" expected below must have been written
        // by endPressed().
        context.settings.settingTexts[47] = "x";
        // endPressed() closes the store, so each case gets its own.
        AppointmentStore fresh(context);
        AppointmentManagerController manager(context, fresh, dialogs);
        EXPECT_EQ(manager.alarmChecked(), c.checkedAtStart);
        manager.setAlarmChecked(c.checkedAtEnd);
        EXPECT_EQ(context.settings.settingTexts[46], c.before); // taken only at the end
        manager.endPressed();
        EXPECT_TRUE(manager.ended());
        EXPECT_FALSE(fresh.isOpen());
        EXPECT_EQ(context.settings.settingTexts[46], c.after);
        EXPECT_EQ(context.settings.settingTexts[47], "0");
    }
}

TEST_F(ManagerTest, HelpKeywords)
{
    AppointmentManagerController manager(context, store, dialogs);
    manager.helpPressed();
    // Installed before newPressed(), which is what opens the dialog and so runs the script.
    dialogs.script = [](AppointmentDialogController& dialog) { dialog.helpPressed(); };
    manager.newPressed();
    EXPECT_EQ(help.topics, (QStringList{QStringLiteral("Terminmanager"), QStringLiteral("Terminfenster")}));
}

// Tests the dialog without the manager, so the fixture opens the store itself. Its only record is
// acknowledged, which makes it visible when a button resets the flags.
struct DialogTest : ::testing::Test, AppointmentFixture {
    AppointmentStore store{context};
    DialogTest()
    {
        writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "Meier", "Zeile 1\r\nZeile 2", 1)});
        store.openAppointmentFile();
    }
};

// Only MitWem and Info decide whether an appointment is empty; the prefilled date and time do not
// count, and blanks and line breaks are no content. The dialog stays open after the message, so
// the same controller can store once one of the two has text.
TEST_F(DialogTest, AnEmptyAppointmentIsNotStored)
{
    AppointmentDialogController dialog(context, store, -1, false);
    dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("   "));
    dialog.setText(AppointmentDialogController::InfoEdit, QStringLiteral("\n  \n"));
    dialog.okPressed();
    EXPECT_FALSE(dialog.closed());
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].text, QStringLiteral("  Der Termin ist noch leer!| |Ich speichere ihn nicht ab!"));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringLiteral(" &Abbruch "));
    EXPECT_EQ(fileBytes().size(), 342);

    dialog.setText(AppointmentDialogController::InfoEdit, QStringLiteral("Anruf"));
    dialog.okPressed();
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(dialog.index(), 1);
    EXPECT_EQ(fileBytes().mid(342), rawAppointment(0, "15.06.1995", "14:29:59", "", "Anruf"));
}

TEST_F(DialogTest, OkStoresTheEditsAndReArmsTheAlarm)
{
    AppointmentDialogController dialog(context, store, 0, false);
    EXPECT_EQ(dialog.text(AppointmentDialogController::DatumEdit), QStringLiteral("01.06.1995"));
    // The file separates lines with CR LF, the edit with LF alone; OK turns them back.
    EXPECT_EQ(dialog.text(AppointmentDialogController::InfoEdit), QStringLiteral("Zeile 1\nZeile 2"));
    dialog.setText(AppointmentDialogController::DatumEdit, QStringLiteral(" 02.06.1995 und noch viel mehr Text"));
    dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("Frau Weiß"));
    dialog.setText(AppointmentDialogController::InfoEdit, QStringLiteral("eins\nzwei\tdrei\n"));
    dialog.okPressed();
    const QByteArray file = fileBytes();
    // Trimming comes before cutting: without its leading blank the date text is cut to the 20
    // characters "02.06.1995 und noch ", whose last blank stays. The line break at the end of Info
    // is dropped and the tab kept. The new Info is one character shorter than the old one, so the
    // whole record matches only if no byte of the old text is left behind it.
    EXPECT_EQ(file, rawAppointment(0, "02.06.1995 und noch ", "08:00:00", "Frau Wei\xDF", "eins\r\nzwei\tdrei"));
    EXPECT_EQ(rawFlags(file, 0), 0);
}

// Covers both ways to cancel: a new appointment must not add a record, and a changed one must keep
// its old bytes, its acknowledged flag included.
TEST_F(DialogTest, CancelWritesNothingInNormalMode)
{
    const QByteArray before = fileBytes();
    AppointmentDialogController fresh(context, store, -1, false);
    fresh.cancelPressed();
    AppointmentDialogController existing(context, store, 0, false);
    existing.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("anders"));
    existing.cancelPressed();
    EXPECT_TRUE(existing.closed());
    EXPECT_EQ(fileBytes(), before);
}

AddressRecord address(const QByteArray& anrede, const QByteArray& firma, const QByteArray& vorname,
                      const QByteArray& name)
{
    AddressRecord record;
    record.setField(AddressRecord::Anrede, anrede);
    record.setField(AddressRecord::Firma, firma);
    record.setField(AddressRecord::Vorname, vorname);
    record.setField(AddressRecord::Name, name);
    // The literal is split because a hex escape takes in every hex digit that follows: the "e"
    // would become part of the character code. The blanks at the end test the joining of street
    // and town.
    record.setField(AddressRecord::Strasse, "Hauptstra\xDF"
                                            "e 5  ");
    record.setField(AddressRecord::Plz, "36037");
    record.setField(AddressRecord::Ort, "Fulda  ");
    return record;
}

struct OneAddress : AppointmentAddressChooser {
    // Left empty, it stands for a user who leaves the address window without choosing.
    std::optional<AddressRecord> answer;
    std::optional<AddressRecord> chooseAddress() override { return answer; }
};

TEST_F(DialogTest, ChosenAddressFillsMitWemAndInfo)
{
    struct Case {
        const char* name;
        AddressRecord chosen;
        QString infoBefore;
        QString mitWem;
        QString info;
    };
    // With a Firma, MitWem gets Firma, Plz and Ort, and Info names the person. Without one, MitWem
    // gets the person and Info the street and town. A Firma made of blanks counts as none, and a
    // missing Anrede leaves no blank in front. Text already in Info is trimmed and kept, with a
    // tab before the addition: " Angebot \n" becomes "Angebot", tab, "Mit Hans Schmidt".
    const Case cases[] = {
        {"with Firma, empty Info", address("Herrn", "  Schmidt & Co  ", "Hans", "Schmidt"), "",
         "Schmidt & Co 36037 Fulda", "Mit Hans Schmidt"},
        {"with Firma, text in Info", address("Herrn", "Schmidt & Co", "Hans", "Schmidt"), " Angebot \n",
         "Schmidt & Co 36037 Fulda", "Angebot\tMit Hans Schmidt"},
        {"without Firma", address("Frau", "", "Anna", "Meier"), "", "Frau Anna Meier", "Hauptstraße 5  36037 Fulda"},
        {"without Firma, text in Info", address("Frau", "   ", "Anna", "Meier"), "Rückruf", "Frau Anna Meier",
         "Rückruf\tHauptstraße 5  36037 Fulda"},
        {"without Anrede", address("", "", "Anna", "Meier"), "", "Anna Meier", "Hauptstraße 5  36037 Fulda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentDialogController dialog(context, store, -1, false);
        const QString datum = dialog.text(AppointmentDialogController::DatumEdit);
        // Unlike Info, MitWem is replaced, so "vorher" must not appear in the result.
        dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("vorher"));
        dialog.setText(AppointmentDialogController::InfoEdit, c.infoBefore);
        OneAddress chooser;
        chooser.answer = c.chosen;
        dialog.chooseAddressPressed(chooser);
        EXPECT_EQ(dialog.text(AppointmentDialogController::MitWemEdit), c.mitWem);
        EXPECT_EQ(dialog.text(AppointmentDialogController::InfoEdit), c.info);
        EXPECT_EQ(dialog.text(AppointmentDialogController::DatumEdit), datum);
    }
    // Left without a choice: both edits stay.
    AppointmentDialogController dialog(context, store, -1, false);
    dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("bleibt"));
    dialog.setText(AppointmentDialogController::InfoEdit, QStringLiteral("auch"));
    OneAddress nothing;
    dialog.chooseAddressPressed(nothing);
    EXPECT_EQ(dialog.text(AppointmentDialogController::MitWemEdit), QStringLiteral("bleibt"));
    EXPECT_EQ(dialog.text(AppointmentDialogController::InfoEdit), QStringLiteral("auch"));
    EXPECT_EQ(fileBytes().size(), 342); // nothing written until "&OK"
}

} // namespace
} // namespace kardeno::test
