#pragma once

#include <QByteArray>

#include <optional>

namespace kardeno {

struct AppSettings;
struct AppointmentRecord;
class Clock;

// The alarm switch of the settings ("1" on, "0" off): any number other than 0 means on, an empty text is 0.
bool alarmSettingOn(const AppSettings& settings);

// The number a text holds from a character position on (counted from 1): leading blanks skipped, an optional
// sign, digits with an optional decimal point. 0 when no number stands there.
double leadingNumber(const QByteArray& text, int position = 1);

// The integer parts of the numbers at characters 1, 4 and 7 of a date text ("dd.mm.yyyy" gives day, month, year;
// "5.6.95" gives 5, 0, 0).
struct DateNumbers {
    double day = 0;
    double month = 0;
    double year = 0;
};
DateNumbers dateNumbers(const QByteArray& dateText);
bool isEarlierDate(const DateNumbers& date, const DateNumbers& than); // by year, then month, then day

// A time text as a number: every ":" removed, the rest read as a decimal number ("14:30:00" 143000, "14:30" 1430).
double timeNumber(const QByteArray& timeText);

// A date as people type it, read by its parts between the full stops: d.m.yy, d.m.yyyy or dd.mm.yyyy, blanks
// around it ignored. Two-digit years 00 to 79 are 2000 to 2079, 80 to 99 are 1980 to 1999. Nothing for a text
// that is no such date (day 1 to 31, month 1 to 12).
std::optional<DateNumbers> typedDate(const QByteArray& dateText);

// A time as people type it: h:mm or hh:mm (seconds 00) or hh:mm:ss, blanks around it ignored, as the number
// hhmmss ("23:30" gives 233000). Nothing for a text that is no such time.
std::optional<double> typedTime(const QByteArray& timeText);

// Is the appointment due at the given system date and time texts (dd.mm.yyyy, hh:mm:ss)? Due when its date lies
// before today, or when it is today and the time has reached its Zeit. Datum and Zeit are read as typed
// (typedDate, typedTime); a Datum that is no date is read by its numbers at fixed positions (dateNumbers) and a
// Zeit that is no time by timeNumber. Whether it is an appointment at all and whether it was acknowledged is the
// caller's to check.
bool isDue(const AppointmentRecord& record, const QByteArray& todayText, const QByteArray& nowText);

// The system date and time texts of one moment of the clock.
struct AlarmMoment {
    QByteArray today; // dd.mm.yyyy
    QByteArray now;   // hh:mm:ss
};
AlarmMoment alarmMoment(const Clock& clock);

} // namespace kardeno
