/*
 * Works the appointment manager, the appointment dialog and the main window's alarm with simulated
 * clicks and keys, then checks widgets, settings and the raw bytes of the appointment file. A
 * modal window blocks the call that opens it, so a test first gives whenModal a handler that works
 * the window and closes it, and makes the opening call afterwards. Handlers nest in the same way,
 * from the manager to the dialog and from the dialog to the address window. Expected dates and
 * times follow from the fixture's clock, which starts at 15.06.1995 14:29:59.
 */
#include "AppointmentTestSupport.h"
#include "../ModalWindows.h"

#include "addresswin/AddressWindowOpener.h"
#include "addresswin/ui/AddressEditCommand.h"
#include "addresswin/ui/AddressWindow.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "app/ui/MainWindow.h"
#include "appointments/AppointmentStore.h"
#include "appointments/ui/AppointmentCommands.h"
#include "appointments/ui/AppointmentDialogWindow.h"
#include "appointments/ui/AppointmentManagerWindow.h"
#include "db/AddressRecord.h"
#include "gridform/ui/GridFormView.h"
#include "platform/ui/AlertBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kardeno::test {
namespace {

QApplication& application()
{
    // QApplication keeps references to argc and argv, so both must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "test_appointments_ui";
    static char* argv[] = {name, nullptr};
    // Created on the first call and never deleted, so the tests of this program share one
    // application and no widget outlives it.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A failed ASSERT leaves only this function, not the calling test; it keeps mouseClick from
// getting a null button.
void click(QPushButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The bases are built before the members, so the fixture's context already exists when services
// takes it.
struct AppointmentWindows : ::testing::Test, AppointmentFixture {
    WidgetAlerts widgetAlerts;
    PlainCommandServices services{context};
    AppointmentAlarm alarm;

    void SetUp() override
    {
        // Qt needs the application object before the first widget is created.
        application();
        // The presets belong to the AlertBox class, not to a test, so they would carry over to the
        // next one. They are cleared before and after each test; TearDown also runs when an ASSERT
        // has ended the test early.
        AlertBox::clearPresets();
        context.alerts = &widgetAlerts;
    }
    void TearDown() override { AlertBox::clearPresets(); }
};

TEST_F(AppointmentWindows, ManagerControlsAndPlaces)
{
    // The tab in the info text is the point of this record. In the list line the text before it,
    // "16.06.1995|09:00:00|Meier Akte", has 30 characters, so the next stop is 32 and the tab
    // becomes two spaces.
    writeRecords({rawAppointment(0, "16.06.1995", "09:00:00", "Meier", "Akte\tmit")});
    AppointmentStore store(context);
    // The controller wants an opener, but this test presses no button that needs a dialog, so an
    // empty one will do.
    struct NoDialogs : AppointmentDialogOpener {
        void openAppointmentDialog(AppointmentStore&, std::int32_t) override {}
    } dialogs;
    AppointmentManagerController controller(context, store, dialogs);
    AppointmentManagerWindow window(controller);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Terminmanager"));
    EXPECT_EQ(window.size(), QSize(544, 329));
    EXPECT_EQ(window.pos(), QPoint(70, 5));
    EXPECT_EQ(window.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(window.list()->geometry(), QRect(10, 10, 370, 200));
    EXPECT_EQ(window.list()->count(), 1);
    // The tab goes on to the next stop of eight characters: the list box shows no tab character.
    EXPECT_EQ(window.list()->item(0)->text(), QStringLiteral("16.06.1995|09:00:00|Meier Akte  mit"));
    // Captions are compared with their "&", which Qt keeps in the button text as the mark of the
    // shortcut letter. They are UTF-8 here because of the "ö".
    const struct {
        int id;
        const char* caption;
        QRect place;
    } buttons[] = {{AppointmentManagerWindow::NewId, "&Neu", {405, 10, 110, 30}},
                   {AppointmentManagerWindow::EditId, "&Bearbeiten", {405, 45, 110, 30}},
                   {AppointmentManagerWindow::DeleteId, "&Löschen", {405, 80, 110, 30}},
                   {AppointmentManagerWindow::HelpId, "&Hilfe", {405, 205, 110, 30}},
                   {AppointmentManagerWindow::EndId, "B&eenden", {405, 245, 110, 30}}};
    for (const auto& b : buttons) {
        // Adds the button's id to a failure message, as the same lines run for each entry.
        SCOPED_TRACE(b.id);
        ASSERT_NE(window.button(b.id), nullptr);
        EXPECT_EQ(window.button(b.id)->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(window.button(b.id)->geometry(), b.place);
    }
    EXPECT_EQ(window.alarmBox()->text(), QStringLiteral("&Arlarm geben bei erreichen eines Termins"));
    EXPECT_EQ(window.alarmBox()->geometry(), QRect(15, 215, 370, 25));
    EXPECT_FALSE(window.alarmBox()->isChecked());

    // Esc and the close box do nothing; only "B&eenden" ends the manager.
    QTest::keyClick(&window, Qt::Key_Escape);
    // close() sends the same close event as the window's close box; a window that is still visible
    // has refused it.
    window.close();
    EXPECT_TRUE(window.isVisible());
    click(window.button(AppointmentManagerWindow::EndId));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(controller.ended());
}

// The handler below runs inside runAppointmentManager. Nothing in it happens before that call, and
// the checks after the call see the state once the manager has ended.
TEST_F(AppointmentWindows, NewEditDeleteAndEndThroughTheWindows)
{
    // The free record comes first so that the new appointment has a slot to reuse: it becomes
    // record 0, Meier stays record 1, and the file does not grow.
    writeRecords({rawFree(), rawAppointment(0, "03.06.1995", "08:00:00", "Meier")});
    // Declared outside the handler because the manager window is no longer there to ask once the
    // run has returned.
    bool checked = false;
    whenModal<AppointmentManagerWindow>([&](AppointmentManagerWindow* manager) {
        // Two records but one line: a free record is not listed.
        EXPECT_EQ(manager->list()->count(), 1);

        // "&Neu": the dialog with today's date and the current time; only Datum and Zeit: message 19, it stays.
        whenModal<AppointmentDialogWindow>([&](AppointmentDialogWindow* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Terminbearbeitung"));
            EXPECT_EQ(dialog->size(), QSize(448, 350));
            EXPECT_EQ(dialog->lineEdit(AppointmentDialogWindow::DatumId)->text(), QStringLiteral("15.06.1995"));
            EXPECT_EQ(dialog->lineEdit(AppointmentDialogWindow::ZeitId)->text(), QStringLiteral("14:29:59"));
            ASSERT_NE(dialog->button(AppointmentDialogWindow::ChooseAddressId), nullptr);
            EXPECT_EQ(dialog->button(AppointmentDialogWindow::ChooseAddressId)->text(), QStringLiteral("Adresse &wählen"));
            // The answer has to be set before the click, because the box comes up and is answered
            // while the click is still being handled.
            AlertBox::presetNextAnswer(AnswerFirst);
            click(dialog->button(AppointmentDialogWindow::OkId));
            EXPECT_TRUE(dialog->isVisible());
            // ASSERT, not EXPECT, since the next line reads entry 0.
            ASSERT_EQ(AlertBox::answeredByPreset().size(), 1);
            EXPECT_EQ(AlertBox::answeredByPreset()[0].text,
                      QStringLiteral("  Der Termin ist noch leer!| |Ich speichere ihn nicht ab!"));
            // Neither Esc nor the close box ends this dialog. The typing below relies on it still
            // being open.
            QTest::keyClick(dialog, Qt::Key_Escape);
            dialog->close();
            EXPECT_TRUE(dialog->isVisible());

            QTest::keyClicks(dialog->lineEdit(AppointmentDialogWindow::MitWemId), QStringLiteral("Herr Schulz"));
            QTest::keyClicks(dialog->infoEdit(), QStringLiteral("Vertrag"));
            // Return in the info edit starts a new line and does not press "&OK". The break is
            // stored as "\r\n" and shown as one space in the list line.
            QTest::keyClick(dialog->infoEdit(), Qt::Key_Return);
            QTest::keyClicks(dialog->infoEdit(), QStringLiteral("mitbringen"));
            click(dialog->button(AppointmentDialogWindow::OkId));
        });
        click(manager->button(AppointmentManagerWindow::NewId));
        ASSERT_EQ(manager->list()->count(), 2);
        // The new line stands before Meier's, just as its record does in the file.
        EXPECT_EQ(manager->list()->item(0)->text(),
                  QStringLiteral("15.06.1995|14:29:59|Herr Schulz Vertrag mitbringen"));

        // "&Bearbeiten" on the second line; "&Abbruch" leaves the file as it was.
        manager->list()->setCurrentRow(1);
        // The whole file is compared, so a change to a status or a flag would show up as well as
        // one to the text.
        const QByteArray before = fileBytes();
        whenModal<AppointmentDialogWindow>([&](AppointmentDialogWindow* dialog) {
            EXPECT_EQ(dialog->lineEdit(AppointmentDialogWindow::MitWemId)->text(), QStringLiteral("Meier"));
            // The changed name must be gone after "&Abbruch"; without a change here, a dialog that
            // stored by mistake would leave the same bytes.
            dialog->lineEdit(AppointmentDialogWindow::MitWemId)->setText(QStringLiteral("geändert"));
            click(dialog->button(AppointmentDialogWindow::CancelId));
        });
        click(manager->button(AppointmentManagerWindow::EditId));
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(manager->list()->currentRow(), 1);

        // "&Löschen" of the selected line after message 36.
        AlertBox::presetNextAnswer(AnswerYes);
        click(manager->button(AppointmentManagerWindow::DeleteId));
        EXPECT_EQ(manager->list()->count(), 1);
        // Deleting does not shorten the file: the record keeps its place and its status becomes
        // -1.
        EXPECT_EQ(rawStatus(fileBytes(), 1), -1);

        QTest::mouseClick(manager->alarmBox(), Qt::LeftButton);
        checked = manager->alarmBox()->isChecked();
        // Ending the manager has to be the last step, because runAppointmentManager returns only
        // after it.
        click(manager->button(AppointmentManagerWindow::EndId));
    });
    runAppointmentManager(services, alarm);
    EXPECT_TRUE(checked);

    const QByteArray file = fileBytes();
    // A record has 342 bytes. One free slot was filled and one record was freed, so there are
    // still two records, 684 bytes.
    ASSERT_EQ(file.size(), 2 * 342);
    EXPECT_EQ(file.left(342), rawAppointment(0, "15.06.1995", "14:29:59", "Herr Schulz", "Vertrag\r\nmitbringen"));
    // The tick set in the manager arrives in the settings as the text "1".
    EXPECT_EQ(context.settings.settingTexts[SettingText::AlarmOn], "1");
    EXPECT_EQ(context.settings.settingTexts[SettingText::AppointmentMark], "0");
    // Ending the manager rebuilt the alarm list and started the timer.
    EXPECT_TRUE(services.alarmTimerRunning);
    // The list holds record numbers. Record 0, the new appointment, is followed by -1 because
    // record 1 has been deleted.
    EXPECT_EQ(alarm.alarmList()[0], 0);
    EXPECT_EQ(alarm.alarmList()[1], -1);
}

// Builds an address whose name fields are chosen by the caller, while the town, the postcode and
// the rest are fixed. The expected texts in the next test contain the fixed town and postcode too.
AddressRecord addressRecord(const QByteArray& anrede, const QByteArray& firma, const QByteArray& vorname,
                            const QByteArray& name)
{
    AddressRecord record;
    record.setField(AddressRecord::Kundennummer, "1");
    record.setField(AddressRecord::Anrede, anrede);
    record.setField(AddressRecord::Firma, firma);
    record.setField(AddressRecord::Vorname, vorname);
    record.setField(AddressRecord::Name, name);
    record.setField(AddressRecord::Strasse, "Weg 1");
    record.setField(AddressRecord::Plz, "50667");
    // 0xF6 is "ö" in Latin-1, one byte, as the record holds it. The escape ends there because "l"
    // is not a hex digit.
    record.setField(AddressRecord::Ort, "K\xF6ln");
    record.setField(AddressRecord::Kontakt, "01.01.1995");
    record.setField(AddressRecord::Umsatz, "0");
    record.setSpecialLink(-1);
    return record;
}

TEST_F(AppointmentWindows, ChooseAddressThroughTheAddressWindow)
{
    // The program installs the real address window at start-up; so does this test, for itself.
    setAddressWindowOpener(openDesktopAddressWindow);
    // The opener is set for the whole process, so it is taken out again however the test ends,
    // even by a failed ASSERT.
    const auto uninstall = qScopeGuard([] { setAddressWindowOpener({}); });
    context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
    context.state.specialPath = dir.filePath(QStringLiteral("Kunden.ARS"));
    context.state.multimediaPath = dir.filePath(QStringLiteral("Kunden.ARM"));
    {
        // The block closes the file at its end, which puts the buffered record on disk before the
        // address window reads it.
        QFile db(context.state.databasePath);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write(addressRecord("Herrn", "Schmidt & Co", "Hans", "Schmidt").bytes);
    }
    // An empty appointment file, so the new appointment becomes record 0 and the whole file can be
    // compared at the end.
    writeRecords({});
    AppointmentStore store(context);
    store.openAppointmentFile();

    QString addressTitle;
    whenModal<AppointmentDialogWindow>([&](AppointmentDialogWindow* dialog) {
        // Typed before an address is chosen, to show that a choice adds to the info text and a
        // cancelled one leaves it alone.
        QTest::keyClicks(dialog->infoEdit(), QStringLiteral("Angebot"));
        // Esc in the address window: both edits stay.
        whenModal<AddressWindow>([&](AddressWindow* window) { QTest::keyClick(window->form(), Qt::Key_Escape); });
        click(dialog->button(AppointmentDialogWindow::ChooseAddressId));
        EXPECT_TRUE(dialog->lineEdit(AppointmentDialogWindow::MitWemId)->text().isEmpty());
        EXPECT_EQ(dialog->infoEdit()->toPlainText(), QStringLiteral("Angebot"));

        // The first address chosen with "Aus&wahl".
        whenModal<AddressWindow>([&](AddressWindow* window) {
            addressTitle = window->windowTitle();
            // The menu action is found by its object name, which is made from the menu item's
            // number.
            window->findChild<QAction*>(QStringLiteral("menuItem%1").arg(MenuItem::First))->trigger(); // "&erster Datensatz"
            // Lets the event loop run for a moment so that work started by the menu item is done
            // before the key arrives.
            QTest::qWait(30);
            // Alt+W is the shortcut of "Aus&wahl"; it takes the shown address and closes the
            // address window.
            QTest::keyClick(window->form(), Qt::Key_W, Qt::AltModifier);
        });
        click(dialog->button(AppointmentDialogWindow::ChooseAddressId));
        // "mit wem" gets the company, the postcode and the town. The person's first and last name
        // go to the info text instead, after a tab; "Herrn" appears in neither.
        EXPECT_EQ(dialog->lineEdit(AppointmentDialogWindow::MitWemId)->text(), QStringLiteral("Schmidt & Co 50667 Köln"));
        EXPECT_EQ(dialog->infoEdit()->toPlainText(), QStringLiteral("Angebot\tMit Hans Schmidt"));
        EXPECT_EQ(dialog->lineEdit(AppointmentDialogWindow::DatumId)->text(), QStringLiteral("15.06.1995"));
        click(dialog->button(AppointmentDialogWindow::OkId));
    });
    // -1 stands for a new appointment and false for the ordinary dialog, not the alarm. The call
    // returns when "&OK" in the handler has closed the dialog.
    AppointmentDialogWindow::run(context, store, -1, false, nullptr);
    EXPECT_TRUE(addressTitle.startsWith(QStringLiteral("Adresse für Termin wählen [")));
    store.close();
    // In the file "Köln" is back to Latin-1 and the tab is kept as it is.
    EXPECT_EQ(fileBytes(),
              rawAppointment(0, "15.06.1995", "14:29:59", "Schmidt & Co 50667 K\xF6ln", "Angebot\tMit Hans Schmidt"));
}

TEST_F(AppointmentWindows, AlarmDialogHasNoAddressButtonAndAcknowledges)
{
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "Meier", "Akte")});
    AppointmentStore store(context);
    store.openAppointmentFile();
    whenModal<AppointmentDialogWindow>([&](AppointmentDialogWindow* dialog) {
        // button() gives null for an id that the window does not have, which is how the alarm form
        // shows that the address button is left out.
        EXPECT_EQ(dialog->button(AppointmentDialogWindow::ChooseAddressId), nullptr);
        EXPECT_EQ(dialog->lineEdit(AppointmentDialogWindow::MitWemId)->text(), QStringLiteral("Meier"));
        EXPECT_EQ(dialog->infoEdit()->toPlainText(), QStringLiteral("Akte"));
        const QStringList labels = {QStringLiteral("Datum:"), QStringLiteral("Zeit:"), QStringLiteral("mit wem:"),
                                    QStringLiteral("Info:")};
        for (int i = 0; i < 4; ++i) {
            // The labels are numbered from 104: "Datum:" is control104, "Info:" is control107.
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("control%1").arg(104 + i));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), labels[i]);
            // alignment() also carries the vertical flags, so the right-hand flag is tested by
            // itself.
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        // Enter in an edit acknowledges; it never deletes.
        dialog->lineEdit(AppointmentDialogWindow::MitWemId)->setFocus();
        QTest::keyClick(dialog->lineEdit(AppointmentDialogWindow::MitWemId), Qt::Key_Return);
    });
    // Record 0, opened as an alarm. The handler closes the dialog with Enter.
    AppointmentDialogWindow::run(context, store, 0, true, nullptr);
    store.close();
    // The bytes equal the original record except for the flag 1, the mark of an acknowledged
    // alarm.
    EXPECT_EQ(fileBytes(), rawAppointment(0, "14.06.1995", "10:00:00", "Meier", "Akte", 1));
}

// The alarm in the main loop: the start-up check, the timer, and no alarm above another modal window.
TEST_F(AppointmentWindows, AlarmInTheMainWindow)
{
    // Against the clock's 14:29:59 on 15.06.1995 the first appointment is overdue and the second
    // is one second away.
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "gestern"),
                  rawAppointment(0, "15.06.1995", "14:30:00", "gleich")});
    // The alarm has to be switched on in the settings before the start-up check looks for due
    // appointments.
    setAlarm("1");
    CommandTable commands;
    registerAppointmentCommands(commands);
    MainWindow window(context, commands);
    window.show();

    // Start-up: the overdue appointment alarms at once; "&OK" deletes it.
    QStringList alarmed;
    whenModal<AppointmentDialogWindow>([&](AppointmentDialogWindow* dialog) {
        alarmed << dialog->lineEdit(AppointmentDialogWindow::MitWemId)->text();
        click(dialog->button(AppointmentDialogWindow::OkId));
    });
    context.state.startupCheck = true;
    window.runStartupCheck();
    // "gleich" is missing because 14:30:00 has not come yet.
    EXPECT_EQ(alarmed, QStringList{QStringLiteral("gestern")});
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(window.alarmTimer()->isActive());
    // "&OK" in an alarm frees the record, whereas "&Abbruch" and Enter keep it and set its flag.
    EXPECT_EQ(rawStatus(fileBytes(), 0), -1);

    // 14:30:00 has come while a modal window is open: no alarm over it.
    clock.advanceMsecs(1000);
    QDialog other(&window);
    // A timer of 0 ms fires as soon as exec() runs its event loop, so the tick comes while the
    // other window is modal. The tick is called directly, so the test need not wait for the real
    // timer.
    QTimer::singleShot(0, &other, [&] {
        window.alarmTimerElapsed();
        other.accept();
    });
    other.exec();
    // The due appointment was not dropped, only put off: the count stays at one here and rises
    // with the tick after the window has closed.
    EXPECT_EQ(alarmed.size(), 1);
    EXPECT_EQ(beeps, 1);

    // The next tick brings it; "&Abbruch" acknowledges it.
    whenModal<AppointmentDialogWindow>([&](AppointmentDialogWindow* dialog) {
        alarmed << dialog->lineEdit(AppointmentDialogWindow::MitWemId)->text();
        click(dialog->button(AppointmentDialogWindow::CancelId));
    });
    window.alarmTimerElapsed();
    EXPECT_EQ(alarmed, (QStringList{QStringLiteral("gestern"), QStringLiteral("gleich")}));
    // Acknowledged, not deleted: the record keeps its place and gets flag 1.
    EXPECT_EQ(rawFlags(fileBytes(), 1), 1);
    // A further tick leaves the acknowledged appointment alone.
    window.alarmTimerElapsed();
    EXPECT_EQ(alarmed.size(), 2);
}

} // namespace
} // namespace kardeno::test
