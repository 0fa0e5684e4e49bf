/*
 * Checks the alarm in two layers. The rule tests run tables of typed dates, times and settings
 * through pure functions and touch no file. The AlarmTest cases write raw records to a temporary
 * file, fill the watch list with startup() or rebuildAlarmList(), and call tick() in place of the
 * timer. FakeSurroundings stands in for the desktop: it notes which records are shown and can run
 * a scripted dialog that changes them through the store it is handed. The fixture's clock stands
 * at 15.06.1995 14:29:59 until a test moves it, so the dates in the records are chosen around that
 * moment.
 */
#include "AppointmentTestSupport.h"

#include "appointments/AlarmRule.h"
#include "appointments/AppointmentAlarm.h"
#include "appointments/AppointmentDialogController.h"
#include "appointments/AppointmentStore.h"
#include "platform/FileError.h"
#include "settings/SettingIndex.h"

#include <gtest/gtest.h>

#include <functional>

namespace kardeno::test {
namespace {

// This is the plain reading at fixed positions, which knows nothing of separators. It fits dates
// written as 05.06.1995; typedDate() below handles the shorter forms.
TEST(AlarmRule, NumbersAtFixedPositions)
{
    struct Case {
        QByteArray text;
        int position;
        double expected;
    };
    // Positions count from 1, leading blanks are skipped and reading stops at the first character
    // that cannot belong to a number. A point counts as a decimal point: "05.06.1995" from
    // position 4 reads "06.1995", so 6.1995, and "5.6.95" from position 4 reads ".95", so 0.95. A
    // position behind the end gives 0.
    const Case cases[] = {
        {"", 1, 0},
        {"abc", 1, 0},
        {"14", 1, 14},
        {"  7x", 1, 7},
        {"1.5", 1, 1.5},
        {"-3", 1, -3},
        {".95", 1, 0.95},
        {"5.6.95", 4, 0.95},
        {"5.6.95", 7, 0},
        {"05.06.1995", 4, 6.1995},
        {"05.06.1995", 7, 1995},
        {"12", 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.position));
        EXPECT_DOUBLE_EQ(leadingNumber(c.text, c.position), c.expected);
    }
    // The short form shifts the positions: the day reads 5.6 and is cut to 5, the month reads .95
    // and is cut to 0, and the year lies behind the end of the text.
    const DateNumbers typed = dateNumbers("5.6.95");
    EXPECT_EQ(typed.day, 5);
    EXPECT_EQ(typed.month, 0);
    EXPECT_EQ(typed.year, 0);
    // The colons drop out and the digits form one number, so a time without seconds gets only four
    // digits: 14:30 gives 1430, a hundredth of 14:30:00. typedTime() below gives six-digit values
    // instead.
    EXPECT_DOUBLE_EQ(timeNumber("14:30:00"), 143000);
    EXPECT_DOUBLE_EQ(timeNumber("14:30"), 1430);
    EXPECT_DOUBLE_EQ(timeNumber(""), 0);
}

TEST(AlarmRule, DatesAndTimesAsTyped)
{
    struct DateCase {
        QByteArray text;
        std::optional<DateNumbers> date;
    };
    // Day and month take one or two digits, the year exactly two or four. Two-digit years from 80
    // on belong to the 1900s and those up to 79 to the 2000s, so 79 gives 2079 and 80 gives 1980.
    // Blanks around the date are accepted, any other text before or after it is not.
    const DateCase dates[] = {
        {"15.06.1995", DateNumbers{15, 6, 1995}},
        {"5.6.95", DateNumbers{5, 6, 1995}},
        {" 1.1.2027 ", DateNumbers{1, 1, 2027}},
        {"31.12.79", DateNumbers{31, 12, 2079}},
        {"01.01.80", DateNumbers{1, 1, 1980}},
        {"1.1.00", DateNumbers{1, 1, 2000}},
        {"", std::nullopt},
        {"1.1.", std::nullopt},
        {"1.1.5", std::nullopt},
        {"1.1.995", std::nullopt},
        {"1.1.20270", std::nullopt},
        {"0.1.2027", std::nullopt},
        {"32.1.2027", std::nullopt},
        {"1.13.2027", std::nullopt},
        {"001.1.2027", std::nullopt},
        {"1.1.2027 vormittags", std::nullopt},
        {"1,1,2027", std::nullopt},
        {"-1.1.2027", std::nullopt},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<DateNumbers> date = typedDate(c.text);
        // This has to be an ASSERT: if only one side had a date, the comparisons below would read
        // an empty optional.
        ASSERT_EQ(date.has_value(), c.date.has_value());
        if (date) {
            EXPECT_EQ(date->day, c.date->day);
            EXPECT_EQ(date->month, c.date->month);
            EXPECT_EQ(date->year, c.date->year);
        }
    }

    struct TimeCase {
        QByteArray text;
        std::optional<double> number;
    };
    // The number is hours * 10000 + minutes * 100 + seconds, with missing seconds taken as 0: 9:05
    // gives 90000 + 500 = 90500. Minutes need two digits. Midnight gives 0, which must stay
    // distinct from "no time", hence the optional.
    const TimeCase times[] = {
        {"23:30", 233000},       {"9:05", 90500},        {" 14:30:15 ", 143015},     {"00:00", 0},
        {"", std::nullopt},      {"14", std::nullopt},   {"14.30", std::nullopt},    {"24:00", std::nullopt},
        {"12:60", std::nullopt}, {"12:5", std::nullopt}, {"12:30:61", std::nullopt}, {"12:30:00:00", std::nullopt},
    };
    for (const TimeCase& c : times) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(typedTime(c.text), c.number);
    }
}

TEST(AlarmRule, AlarmSetting)
{
    struct Case {
        QByteArray text;
        bool on;
    };
    // The text is read as a number and anything that gives 0 means off, including an empty text
    // and letters. The number is not cut to an integer first, or "0.5" would count as off.
    const Case cases[] = {{"", false}, {"0", false}, {"1", true}, {" 2", true}, {"abc", false}, {"0.5", true}};
    AppSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        settings.settingTexts[SettingText::AlarmOn] = c.text;
        EXPECT_EQ(alarmSettingOn(settings), c.on);
    }
}

// Drives isDue() with the current date and time as texts, so no clock is involved. A change to the
// typed forms or to the fallback for unreadable texts shows up here first.
TEST(AlarmRule, WhenAnAppointmentIsDue)
{
    struct Case {
        const char* name;
        QByteArray today;
        QByteArray now;
        QByteArray datum;
        QByteArray zeit;
        bool due;
    };
    // The year decides first, then the month, the day and at last the time; that is why 20.12.1994
    // is past on 15.06.1995 although its day and month are higher. "14:30" must count as 143000:
    // as 1430 it would already be due at 00:14:30. Texts that are no date fall back to the fixed
    // positions: "1.7." gives month 0 and year 0 and is long past, while "32.12.2027" still yields
    // the year 2027 and is not due. An unreadable time counts as 0, due from midnight on.
    const Case cases[] = {
        {"yesterday", "15.06.1995", "00:00:01", "14.06.1995", "23:59:59", true},
        {"last month, later day", "15.06.1995", "08:00:00", "20.05.1995", "08:00:00", true},
        {"last year, later month", "15.06.1995", "08:00:00", "20.12.1994", "08:00:00", true},
        {"tomorrow", "15.06.1995", "23:59:59", "16.06.1995", "00:00:00", false},
        {"later year, earlier month", "15.06.1995", "23:59:59", "10.03.1996", "00:00:00", false},
        {"today 14:30:00 at 14:29:59", "15.06.1995", "14:29:59", "15.06.1995", "14:30:00", false},
        {"today 14:30:00 at 14:30:00", "15.06.1995", "14:30:00", "15.06.1995", "14:30:00", true},
        {"today 14:30:00 at 14:30:29", "15.06.1995", "14:30:29", "15.06.1995", "14:30:00", true},
        {"today 14:30 at 00:14:30", "15.06.1995", "00:14:30", "15.06.1995", "14:30", false},
        {"today 14:30 at 14:30:00", "15.06.1995", "14:30:00", "15.06.1995", "14:30", true},
        {"today without time", "15.06.1995", "00:00:00", "15.06.1995", "", true},
        {"today with blanks around the date", "15.06.1995", "14:30:00", " 15.06.1995 ", "14:30:00", true},
        {"5.6.95 is 5 June 1995: earlier", "15.06.1995", "00:00:00", "5.6.95", "23:00:00", true},
        {"5.6.95 is 5 June 1995: later", "01.06.1995", "23:59:59", "5.6.95", "00:00:00", false},
        {"5.6.95 today before its time", "05.06.1995", "10:59:59", "5.6.95", "11:00", false},
        {"5.6.95 today at its time", "05.06.1995", "11:00:00", "5.6.95", "11:00", true},
        {"1.1.2027 later", "15.06.1995", "23:59:59", "1.1.2027", "00:00:00", false},
        {"1.1.2027 today before its time", "01.01.2027", "09:59:59", "1.1.2027", "10:00:00", false},
        {"1.1.2027 today at its time", "01.01.2027", "10:00:00", "1.1.2027", "10:00:00", true},
        {"1.1.2027 the day after", "02.01.2027", "00:00:00", "1.1.2027", "23:59:59", true},
        {"two-digit year 79 is 2079", "15.06.1995", "00:00:00", "31.12.79", "", false},
        {"two-digit year 80 is 1980", "15.06.1979", "00:00:00", "01.01.80", "", false},
        {"two-digit year 00 is 2000", "31.12.1999", "23:59:59", "1.1.00", "", false},
        {"today 23:30 at 00:23:30", "15.06.1995", "00:23:30", "15.06.1995", "23:30", false},
        {"today 23:30 at 23:29:59", "15.06.1995", "23:29:59", "15.06.1995", "23:30", false},
        {"today 23:30 at 23:30:00", "15.06.1995", "23:30:00", "15.06.1995", "23:30", true},
        {"today 9:05 at 09:04:59", "15.06.1995", "09:04:59", "15.06.1995", "9:05", false},
        {"today 9:05 at 09:05:00", "15.06.1995", "09:05:00", "15.06.1995", " 9:05 ", true},
        {"empty date", "15.06.1995", "00:00:00", "", "", true},
        {"a text that is no date", "15.06.1995", "00:00:00",
         "n\xE4"
         "chste Woche",
         "10:00", true},
        {"a date without its year", "15.06.1995", "00:00:00", "1.7.", "10:00", true},
        {"day 32 is no date: read at fixed positions", "15.06.1995", "00:00:00", "32.12.2027", "", false},
        {"a time that is no time: read as a number", "15.06.1995", "00:00:01", "15.06.1995", "nachmittags", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentRecord record;
        record.setStatus(0);
        record.setField(AppointmentRecord::Datum, c.datum);
        record.setField(AppointmentRecord::Zeit, c.zeit);
        EXPECT_EQ(isDue(record, c.today, c.now), c.due);
    }
}

// The desktop's part of the alarm: a timer switch and a dialog that a test scripts.
struct FakeSurroundings : AlarmSurroundings {
    bool timerRunning = false;
    int timerStarts = 0;
    bool modalWindowOpen = false;
    QList<std::int32_t> shown;
    std::function<void(AppointmentStore&, std::int32_t)> dialog;

    void setAlarmTimerRunning(bool running) override
    {
        timerRunning = running;
        timerStarts += running ? 1 : 0;
    }
    // While this says no, the alarm must neither beep nor call showAlarm(); the appointment waits
    // for a later tick.
    bool canShowAlarm() override { return !modalWindowOpen; }
    // The index is noted before the script runs. Without a script the record stays as it is, like
    // an alarm nobody has answered, and so it is shown again at the next tick.
    void showAlarm(AppointmentStore& store, std::int32_t index) override
    {
        shown.append(index);
        if (dialog)
            dialog(store, index);
    }
};

struct AlarmTest : ::testing::Test, AppointmentFixture {
    AppointmentAlarm alarm;
    FakeSurroundings desktop;

    // The tests need the alarm switched on; the one about the switched-off alarm overrides this.
    AlarmTest() { setAlarm("1"); }
    // The flag asks the rebuild to check the appointments at once instead of leaving that to the
    // first tick. It is used up by that one rebuild.
    void startup()
    {
        context.state.startupCheck = true;
        alarm.rebuildAlarmList(context, desktop);
    }
    void tick() { alarm.alarmTick(context, desktop); }
    // A negative entry ends the alarm's list, so reading stops at the first one and whatever
    // stands behind it does not count.
    QList<std::int32_t> watched() const
    {
        QList<std::int32_t> list;
        for (std::int32_t index : alarm.alarmList()) {
            if (index < 0)
                break;
            list.append(index);
        }
        return list;
    }
    // The alarm dialog answering with "&OK" or "&Abbruch".
    void answerAlarmsWith(bool ok)
    {
        desktop.dialog = [this, ok](AppointmentStore& store, std::int32_t index) {
            // The last argument selects the alarm mode, in which OK frees the record and Cancel
            // marks it as acknowledged. In normal mode the same buttons store the edits or leave
            // the file alone.
            AppointmentDialogController dialog(context, store, index, true);
            ok ? dialog.okPressed() : dialog.cancelPressed();
        };
    }
};

// Watching and alarming are separate choices. Record 3 is acknowledged and record 2 lies in the
// future, yet both are watched; only the free record 1 and record 4 with its other status are left
// out. Record 5 is due at exactly the current second, so it alarms already. There is one beep for
// each alarm shown.
TEST_F(AlarmTest, StartupCheckAlarmsEveryOverdueAppointmentInFileOrder)
{
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "gestern"), rawFree(),
                  rawAppointment(0, "16.06.1995", "10:00:00", "morgen"),
                  rawAppointment(0, "01.01.1995", "10:00:00", "quittiert", "", 1),
                  rawAppointment(5, "01.01.1995", "10:00:00", "anderer Status"),
                  rawAppointment(0, "15.06.1995", "14:29:59", "eben"),
                  rawAppointment(0, "15.06.1995", "14:30:00", "gleich")});
    startup();
    EXPECT_TRUE(desktop.timerRunning);
    EXPECT_TRUE(alarm.timerRunning());
    EXPECT_FALSE(context.state.startupCheck);
    EXPECT_EQ(watched(), (QList<std::int32_t>{0, 2, 3, 5, 6}));
    EXPECT_EQ(desktop.shown, (QList<std::int32_t>{0, 5}));
    EXPECT_EQ(beeps, 2);

    // The next check one second later: 14:30:00 has come. The others alarm again until the user acts.
    desktop.shown.clear();
    clock.advanceMsecs(1000);
    tick();
    EXPECT_EQ(desktop.shown, (QList<std::int32_t>{0, 5, 6}));
}

// The record is overdue, but without the startup flag nothing is shown before the first tick.
TEST_F(AlarmTest, RebuildWithoutStartupCheckOnlyWatches)
{
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "gestern")});
    alarm.rebuildAlarmList(context, desktop);
    EXPECT_EQ(watched(), (QList<std::int32_t>{0}));
    EXPECT_TRUE(desktop.shown.isEmpty());
}

TEST_F(AlarmTest, AlarmOffMeansNoTimerAndNoAlarm)
{
    for (const QByteArray& off : {QByteArray("0"), QByteArray("")}) {
        SCOPED_TRACE(off.toStdString());
        writeRecords({rawAppointment(0, "01.01.1990", "10:00:00", "lange her")});
        // Set by hand so that the rebuild is seen to switch the timer off, not merely to leave it
        // off.
        desktop.timerRunning = true;
        setAlarm(off);
        startup();
        EXPECT_FALSE(desktop.timerRunning);
        EXPECT_FALSE(alarm.timerRunning());
        EXPECT_FALSE(context.state.startupCheck);
        EXPECT_TRUE(watched().isEmpty());
        tick(); // a tick that still arrives finds nothing to watch
        EXPECT_TRUE(desktop.shown.isEmpty());
        EXPECT_EQ(beeps, 0);
    }
}

// Record 0 is free and takes no place in the list, so the 101 places go to the records 1 to 101
// and the other 49 appointments are not watched.
TEST_F(AlarmTest, OnlyTheFirst101AppointmentsAreWatched)
{
    QList<QByteArray> records;
    records.append(rawFree());
    for (int i = 0; i < 150; ++i)
        records.append(rawAppointment(0, "01.01.1995", "10:00:00", QByteArray::number(i)));
    writeRecords(records);
    startup();
    const QList<std::int32_t> list = watched();
    ASSERT_EQ(list.size(), 101);
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 101);
    EXPECT_EQ(desktop.shown, list);

    // Rebuilt again, the count starts from 0: still the same 101.
    alarm.rebuildAlarmList(context, desktop);
    EXPECT_EQ(watched(), list);
}

TEST_F(AlarmTest, OkDeletesAndCancelAcknowledges)
{
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "erledigen"),
                  rawAppointment(0, "14.06.1995", "11:00:00", "erinnern")});
    alarm.rebuildAlarmList(context, desktop);
    // Record 0 is answered with OK, record 1 with Cancel. Both get an edit first, to show that
    // neither button stores it in alarm mode.
    desktop.dialog = [this](AppointmentStore& store, std::int32_t index) {
        AppointmentDialogController dialog(context, store, index, true);
        dialog.setText(AppointmentDialogController::MitWemEdit, QStringLiteral("verworfen"));
        index == 0 ? dialog.okPressed() : dialog.cancelPressed();
    };
    tick();
    EXPECT_EQ(desktop.shown, (QList<std::int32_t>{0, 1}));
    const QByteArray file = fileBytes();
    EXPECT_EQ(rawStatus(file, 0), -1);
    EXPECT_EQ(rawStatus(file, 1), 0);
    EXPECT_EQ(rawFlags(file, 1), 1);
    EXPECT_EQ(rawField(file, 1, 42, 40), "erinnern"); // the edits of the alarm dialog are dropped

    // The list has not been rebuilt and still holds both indexes. The tick has to go by the state
    // of the records: one is now free, the other acknowledged.
    desktop.shown.clear();
    tick();
    EXPECT_TRUE(desktop.shown.isEmpty());

    // Stored again in normal mode, the acknowledged appointment alarms once more.
    {
        // A store of its own plays the part of the appointment window. The alarm learns of the
        // change only through the file, where OK in normal mode has set the flags back to 0.
        AppointmentStore store(context);
        store.openAppointmentFile();
        AppointmentDialogController dialog(context, store, 1, false);
        dialog.okPressed();
    }
    EXPECT_EQ(rawFlags(fileBytes(), 1), 0);
    tick();
    EXPECT_EQ(desktop.shown, (QList<std::int32_t>{1}));
}

// A blocked alarm is postponed and not lost: no beep and no dialog while a modal window is open,
// then both at the next tick after it has closed.
TEST_F(AlarmTest, AnAppointmentThatCannotBeShownAlarmsAtTheNextTick)
{
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "gestern")});
    alarm.rebuildAlarmList(context, desktop);
    desktop.modalWindowOpen = true;
    tick();
    EXPECT_TRUE(desktop.shown.isEmpty());
    EXPECT_EQ(beeps, 0);

    desktop.modalWindowOpen = false;
    answerAlarmsWith(false);
    tick();
    EXPECT_EQ(desktop.shown, (QList<std::int32_t>{0}));
    EXPECT_EQ(beeps, 1);
}

TEST_F(AlarmTest, AFileThatCannotBeOpenedStopsTheTimer)
{
    writeRecords({rawAppointment(0, "14.06.1995", "10:00:00", "gestern")});
    alarm.rebuildAlarmList(context, desktop);
    ASSERT_TRUE(desktop.timerRunning);

    // The directory "weg" does not exist, and opening a file does not create directories, so the
    // open must fail.
    context.state.appointmentPath = dir.filePath(QStringLiteral("weg/Termine.ADT"));
    EXPECT_THROW(tick(), FileError);
    // The timer is stopped before the error leaves the tick; otherwise the same error would come
    // back with every further tick.
    EXPECT_FALSE(desktop.timerRunning);
    EXPECT_FALSE(alarm.timerRunning());

    // The same holds for a rebuild, and the startup flag is cleared even though the rebuild fails,
    // so a later one does not take itself for the startup check.
    context.state.startupCheck = true;
    EXPECT_THROW(alarm.rebuildAlarmList(context, desktop), FileError);
    EXPECT_FALSE(desktop.timerRunning);
    EXPECT_FALSE(context.state.startupCheck);
}

} // namespace
} // namespace kardeno::test
