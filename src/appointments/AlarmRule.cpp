/*
 * Decides from text fields whether an appointment's alarm is due. Dates and times are first read
 * strictly, the way people type them, and only when that fails by a lenient number reader at fixed
 * positions. Both ways yield plain numbers, so that dates compare part by part and times as
 * hhmmss. Nothing here keeps state: the caller passes in the record and the texts of the current
 * moment.
 */
#include "appointments/AlarmRule.h"

#include "appointments/AppointmentRecord.h"
#include "platform/Clock.h"
#include "settings/AppSettings.h"
#include "settings/SettingIndex.h"

#include <QList>

#include <cmath>

namespace kardeno {

bool alarmSettingOn(const AppSettings& settings)
{
    return leadingNumber(settings.settingTexts[SettingText::AlarmOn]) != 0;
}

double leadingNumber(const QByteArray& text, int position)
{
    // A position below 1 is treated as 1, and one past the end of the text skips every loop and
    // gives 0.
    qsizetype i = qsizetype(position) - 1;
    if (i < 0)
        i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    double sign = 1;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    double value = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + (text[i++] - '0');
    if (i < n && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    return sign * value;
}

DateNumbers dateNumbers(const QByteArray& dateText)
{
    // The truncation is needed because the reader takes a full stop for a decimal point: in
    // "24.12.1995" it finds 24.12 at character 1 and 12.1995 at character 4.
    return {std::trunc(leadingNumber(dateText, 1)), std::trunc(leadingNumber(dateText, 4)),
            std::trunc(leadingNumber(dateText, 7))};
}

// Equal dates give false in both directions, which is how isDue recognises today.
bool isEarlierDate(const DateNumbers& date, const DateNumbers& than)
{
    if (date.year != than.year)
        return date.year < than.year;
    if (date.month != than.month)
        return date.month < than.month;
    return date.day < than.day;
}

double timeNumber(const QByteArray& timeText)
{
    QByteArray digits = timeText;
    digits.replace(':', QByteArray());
    return leadingNumber(digits);
}

namespace {

// The number of a run of 1 to maxDigits digits, or -1.
int digitsValue(const QByteArray& text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<DateNumbers> typedDate(const QByteArray& dateText)
{
    const QList<QByteArray> parts = dateText.trimmed().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const int day = digitsValue(parts[0], 2);
    const int month = digitsValue(parts[1], 2);
    int year = digitsValue(parts[2], 4);
    // A part that is no number arrives as -1 and fails these range checks. The year has to be
    // checked before the century is added, which would turn -1 into a plausible year.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0 || parts[2].size() == 1 || parts[2].size() == 3)
        return std::nullopt;
    if (parts[2].size() == 2)
        year += year < 80 ? 2000 : 1900;
    return DateNumbers{double(day), double(month), double(year)};
}

std::optional<double> typedTime(const QByteArray& timeText)
{
    const QList<QByteArray> parts = timeText.trimmed().split(':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const int hours = digitsValue(parts[0], 2);
    // Minutes and seconds need exactly two digits, hours one or two: "9:05" gives 90500, but "9:5"
    // gives nothing.
    const int minutes = parts[1].size() == 2 ? digitsValue(parts[1], 2) : -1;
    const int seconds = parts.size() == 2 ? 0 : parts[2].size() == 2 ? digitsValue(parts[2], 2) : -1;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    return hours * 10000.0 + minutes * 100.0 + seconds;
}

bool isDue(const AppointmentRecord& record, const QByteArray& todayText, const QByteArray& nowText)
{
    const QByteArray datum = record.field(AppointmentRecord::Datum);
    const std::optional<DateNumbers> date = typedDate(datum);
    const std::optional<DateNumbers> today = typedDate(todayText);
    // Missing parts count as 0, so an empty Datum reads as year 0 and comes out earlier than any
    // ordinary today.
    if (!date || !today) // a Datum that is no date is read at the fixed positions and is due only when earlier
        return isEarlierDate(dateNumbers(datum), dateNumbers(todayText)) ||
               (datum.trimmed() == todayText &&
                timeNumber(nowText) >= timeNumber(record.field(AppointmentRecord::Zeit)));
    if (isEarlierDate(*date, *today))
        return true;
    if (isEarlierDate(*today, *date))
        return false;
    const QByteArray zeit = record.field(AppointmentRecord::Zeit);
    // Zeit must be on the same hhmmss scale as the current time. "9:05" becomes 90500 when read as
    // typed; timeNumber alone would make it 905, reached shortly after midnight. An empty Zeit is
    // 0 and due all day.
    return timeNumber(nowText) >= typedTime(zeit).value_or(timeNumber(zeit));
}

AlarmMoment alarmMoment(const Clock& clock)
{
    // Both texts come from a single reading of the clock; two readings around midnight could pair
    // the old date with the new time.
    const QDateTime at = clock.now();
    return {at.date().toString(QStringLiteral("dd.MM.yyyy")).toLatin1(),
            at.time().toString(QStringLiteral("hh:mm:ss")).toLatin1()};
}

} // namespace kardeno
