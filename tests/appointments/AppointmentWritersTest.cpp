// Two programs working on one appointment file at once: each program window has a store of its own on the file.
#include "AppointmentTestSupport.h"

#include "appointments/AppointmentDialogController.h"
#include "appointments/AppointmentManagerController.h"
#include "appointments/AppointmentStore.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kardeno::test {
namespace {

// The manager test below only deletes, so it needs an opener but no dialog.
struct NoDialogs : AppointmentDialogOpener {
    void openAppointmentDialog(AppointmentStore&, std::int32_t) override {}
};

// One program window: its own store on the shared file and its own alert boxes.
struct ProgramWindow {
    // Members are built in the order they are declared, so context must stay above store, which is
    // built from it.
    ScriptedAlerts alerts;
    AppContext context;
    AppointmentStore store{context};

    // The context is copied, so both windows get the same file path but can have different alert
    // boxes. The file is opened last, once the window's own alerts are in place.
    explicit ProgramWindow(const AppContext& shared) : context(shared)
    {
        context.alerts = &alerts;
        store.openAppointmentFile();
    }
};

// Two windows on the file of one fixture. The tests let them act in a fixed order, so each overlap
// comes out the same on every run.
struct AppointmentWriters : ::testing::Test, AppointmentFixture {
    ProgramWindow first{context};
    ProgramWindow second{context};

    // Reads the name straight from the file, 40 bytes from offset 42 of the record, without going
    // through a store.
    QByteArray mitWem(int index) const { return rawField(fileBytes(), index, 42, 40); }

    // The second window deletes record 0 and stores a new appointment, which takes the freed slot.
    void changeInSecond()
    {
        // A cleared record written over record 0 is the deletion.
        second.store.clearAppointment();
        ASSERT_TRUE(second.store.writeAppointment(0));
        second.store.appointment.setStatus(AppointmentRecord::StatusAppointment);
        second.store.appointment.setField(AppointmentRecord::Datum, "01.06.1995");
        second.store.appointment.setField(AppointmentRecord::Zeit, "08:00:00");
        second.store.appointment.setField(AppointmentRecord::MitWem, "neu im zweiten");
        // The store returns the number of the slot it took; 0 shows that the freed slot was
        // reused, so record 0 now belongs to a different appointment.
        ASSERT_EQ(second.store.storeNewAppointment(), 0);
    }
};

TEST_F(AppointmentWriters, TwoNewAppointmentsStoredAtOnceAreBothKept)
{
    // There is one free slot for two new appointments. The first to store gets slot 1; the second
    // must look again when it stores, finds no free slot and is appended as record 2.
    writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "erster"), rawFree()});
    // Both press "&Neu" before either presses "&OK".
    AppointmentDialogController inFirst(first.context, first.store, -1, false);
    AppointmentDialogController inSecond(second.context, second.store, -1, false);
    inFirst.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("vom ersten Fenster"));
    inSecond.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("vom zweiten Fenster"));
    inFirst.okPressed();
    inSecond.okPressed();

    // The controllers started with -1 and take over the number of the slot in which their
    // appointment was stored.
    EXPECT_EQ(inFirst.index(), 1);
    EXPECT_EQ(inSecond.index(), 2);
    ASSERT_EQ(fileBytes().size(), 3 * 342);
    EXPECT_EQ(mitWem(0), "erster");
    EXPECT_EQ(mitWem(1), "vom ersten Fenster");
    EXPECT_EQ(mitWem(2), "vom zweiten Fenster");
    EXPECT_FALSE(first.alerts.anyShown());
    EXPECT_FALSE(second.alerts.anyShown());
}

// The second window has changed record 0 since the first one read it: deleted it and stored a new appointment in
// the freed slot. What the first window does then must not touch the second one's appointment.
TEST_F(AppointmentWriters, ARecordChangedMeanwhileIsNotOverwritten)
{
    // Each case opens something in the first window, lets changeInSecond replace record 0, and
    // then acts on what the first window had read. The loop below checks the file and the boxes
    // for each case.
    struct Case {
        const char* name;
        std::function<void(AppointmentWriters&)> actInFirst; // opened before the change, acting after it
        QByteArray addedMitWem;                              // record 1 afterwards, empty when none was added
        int boxes;                                           // alert boxes the first window showed
        QString message;                                     // the last of them
    };
    const QString changed = QStringLiteral("Der Termin wurde inzwischen von einem|anderen Programm geändert oder "
                                           "gelöscht!|");
    const Case cases[] = {
        {"edit and OK: the edit becomes a new appointment",
         [](AppointmentWriters& t) {
             // The dialog must be opened before changeInSecond, because it has to hold the old
             // record when "&OK" is pressed.
             AppointmentDialogController dialog(t.first.context, t.first.store, 0, false);
             dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("bearbeitet"));
             t.changeInSecond();
             dialog.okPressed();
             // The edit is not lost: record 0 is taken by the other appointment, so the edited
             // text is appended as record 1.
             EXPECT_EQ(dialog.index(), 1);
             EXPECT_TRUE(dialog.closed());
         },
         "bearbeitet", 1, changed + QStringLiteral("Ich speichere Ihre Fassung als neuen Termin.")},
        {"delete in the manager",
         [](AppointmentWriters& t) {
             NoDialogs dialogs;
             AppointmentManagerController manager(t.first.context, t.first.store, dialogs);
             t.changeInSecond();
             // Answers the question whether to delete. That is the first of the two boxes; the
             // second says that the record has changed and is not deleted.
             t.first.alerts.pushAnswer(AnswerYes);
             manager.deletePressed();
             // After the refusal the list shows the appointment that is now in the file, not the
             // old one.
             EXPECT_EQ(manager.lines(), QStringList{QStringLiteral("01.06.1995|08:00:00|neu im zweiten ")});
         },
         "", 2, changed + QStringLiteral("Ich lösche ihn nicht.")},
        {"alarm OK (done)",
         [](AppointmentWriters& t) {
             // Both alarm cases stay silent: the appointment they were about is gone, so there is
             // nothing left to delete or to acknowledge.
             AppointmentDialogController alarm(t.first.context, t.first.store, 0, true);
             t.changeInSecond();
             alarm.okPressed();
         },
         "", 0, ""},
        {"alarm Abbruch (acknowledged)",
         [](AppointmentWriters& t) {
             AppointmentDialogController alarm(t.first.context, t.first.store, 0, true);
             t.changeInSecond();
             alarm.cancelPressed();
         },
         "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the same single record and an empty list of boxes, so the counts
        // below belong to that case alone.
        writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "alt")});
        first.alerts.clear();
        c.actInFirst(*this);
        const QByteArray file = fileBytes();
        EXPECT_EQ(rawStatus(file, 0), 0);
        EXPECT_EQ(mitWem(0), "neu im zweiten"); // the second window's appointment, untouched
        // A flag of 1 here would mean that the first window's acknowledgement had landed on the
        // second window's appointment.
        EXPECT_EQ(rawFlags(file, 0), 0);
        // One record of 342 bytes, or 684 when the edit was added as a second one.
        EXPECT_EQ(file.size(), c.addedMitWem.isEmpty() ? 342 : 2 * 342);
        if (!c.addedMitWem.isEmpty()) {
            EXPECT_EQ(mitWem(1), c.addedMitWem);
        }
        // ASSERT, because back() below needs at least one box.
        ASSERT_EQ(first.alerts.shown().size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(first.alerts.shown().back().text, c.message);
        }
    }
}

// The unchanged record is written as before: the edit in place, the deletion, the acknowledgement.
TEST_F(AppointmentWriters, AnUnchangedRecordIsWrittenInPlace)
{
    writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "alt")});
    {
        AppointmentDialogController dialog(first.context, first.store, 0, false);
        dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("bearbeitet"));
        dialog.okPressed();
    }
    EXPECT_EQ(fileBytes(), rawAppointment(0, "01.06.1995", "08:00:00", "bearbeitet"));
    {
        // The second window acknowledges what the first has just stored; "bearbeitet" in the
        // expected bytes shows that it did not write back an older text.
        AppointmentDialogController alarm(second.context, second.store, 0, true);
        alarm.cancelPressed();
    }
    EXPECT_EQ(fileBytes(), rawAppointment(0, "01.06.1995", "08:00:00", "bearbeitet", "", 1));
    {
        AppointmentDialogController alarm(first.context, first.store, 0, true);
        alarm.okPressed();
    }
    // "&OK" in the alarm clears the record in place; the file keeps its length of one record.
    EXPECT_EQ(fileBytes(), clearedRecord());
    EXPECT_FALSE(first.alerts.anyShown());
    EXPECT_FALSE(second.alerts.anyShown());
}

// Another program holds the file's lock while it writes: a store waits for it and then takes the next free slot.
TEST_F(AppointmentWriters, AStoreWaitsForAnotherProgramsWrite)
{
    writeRecords({});
    // A flock lock belongs to the opened file, not to the process, so a second open() here blocks
    // the store just as another program would.
    const int other = ::open(QFile::encodeName(context.state.appointmentPath).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    first.store.clearAppointment();
    first.store.appointment.setStatus(0);
    first.store.appointment.setField(AppointmentRecord::MitWem, "wartet");
    // Neither a slot number nor the -1 of a failure, so a thread that never stored anything would
    // be noticed.
    std::int32_t stored = -2;
    // The store needs its own thread because it blocks until this one releases the lock.
    std::thread writer([&] { stored = first.store.storeNewAppointment(); });
    // Gives the thread time to reach the lock, so that the empty file below shows a waiting store
    // and not one that has yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(fileBytes().size(), 0); // still waiting
    const QByteArray othersRecord = rawAppointment(0, "02.06.1995", "09:00:00", "der andere");
    // Written while the lock is still held, so the waiting store sees the record complete as soon
    // as it gets its turn.
    EXPECT_EQ(::pwrite(other, othersRecord.constData(), 342, 0), 342);
    ::flock(other, LOCK_UN);
    // stored may be read only after the join, which ends the other thread's access to it.
    writer.join();
    ::close(other);

    // The free slot is looked for after the lock is obtained. A slot chosen before the wait would
    // have been 0, and "der andere" would have been overwritten.
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(mitWem(0), "der andere");
    EXPECT_EQ(mitWem(1), "wartet");
}

TEST_F(AppointmentWriters, ALockThatIsNotReleasedFailsWithMessage2)
{
    writeRecords({rawAppointment(0, "01.06.1995", "08:00:00", "alt")});
    const QByteArray before = fileBytes();
    // flock does not need write access, so a read-only descriptor is enough to hold the exclusive
    // lock.
    const int other = ::open(QFile::encodeName(context.state.appointmentPath).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // A short wait keeps the test quick, as the lock is held through both attempts.
    first.store.lockWaitMilliseconds = 200;

    // A new appointment and an edit are both tried, since they reach the file in different ways.
    AppointmentDialogController added(first.context, first.store, -1, false);
    added.setText(AppointmentDialogController::InfoEdit, QStringLiteral("neu"));
    added.okPressed();
    AppointmentDialogController edited(first.context, first.store, 0, false);
    edited.setText(AppointmentDialogController::InfoEdit, QStringLiteral("geändert"));
    edited.okPressed();
    ::close(other);

    EXPECT_EQ(fileBytes(), before);
    // Still -1: the appointment that could not be stored has been given no slot.
    EXPECT_EQ(added.index(), -1);
    // One box for each press of "&OK".
    ASSERT_EQ(first.alerts.shown().size(), 2);
    for (const ScriptedAlerts::Shown& shown : first.alerts.shown()) {
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("ACHTUNG: Sehr wichtig!|"))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("|Ein anderes Programm schreibt gerade die Termindatei.")))
            << shown.text.toStdString();
    }
}

// Two real programs store appointments at the same time: every one of them is in the file once.
TEST_F(AppointmentWriters, TwoProgramsStoringAtOnceLoseNothing)
{
    // Free slots before and after an existing record: both programs compete for them first and
    // then for the end of the file.
    writeRecords({rawFree(), rawAppointment(0, "01.06.1995", "08:00:00", "vorher"), rawFree()});
    const int perProgram = 300;
    QProcess programs[2];
    const QString names[2] = {QStringLiteral("eins"), QStringLiteral("zwei")};
    for (int p = 0; p < 2; ++p)
        programs[p].start(QStringLiteral(KARDENO_BIN_DIR "/appointment_writer"),
                          {context.state.appointmentPath, QString::number(perProgram), names[p]});
    // Waiting starts only after both programs have been started, so that they run side by side.
    for (QProcess& program : programs) {
        ASSERT_TRUE(program.waitForFinished(60000));
        // The writer returns 0 only if each appointment was stored and no alert box came up.
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }

    const QByteArray file = fileBytes();
    // A remainder would mean that a record had been written in part or at a wrong offset.
    ASSERT_EQ(file.size() % 342, 0);
    // The set drops equal names while the counter does not, so a difference between the two
    // reveals an appointment stored twice.
    QSet<QByteArray> stored;
    int appointments = 0;
    for (int i = 0; i < file.size() / 342; ++i) {
        if (rawStatus(file, i) != 0)
            continue;
        ++appointments;
        stored.insert(rawField(file, i, 42, 40));
    }
    // 2 * 300 new appointments and "vorher" make 601.
    EXPECT_EQ(appointments, 2 * perProgram + 1);
    EXPECT_TRUE(stored.contains("vorher"));
    for (const QString& name : names) {
        for (int i = 1; i <= perProgram; ++i)
            EXPECT_TRUE(stored.contains(name.toLatin1() + ' ' + QByteArray::number(i))) << name.toStdString() << i;
    }
    EXPECT_EQ(stored.size(), appointments);             // each one once
    // Two of the 600 go into the free slots and 598 are appended to the three records: 601
    // records, 205542 bytes.
    EXPECT_EQ(file.size(), (2 * perProgram + 1) * 342); // the free slots were filled first
}

} // namespace
} // namespace kardeno::test
