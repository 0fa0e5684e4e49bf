#include "appointments/AlarmRule.h"

#include "appointments/AppointmentRecord.h"
#include "platform/Clock.h"
#include "settings/AppSettings.h"
#include "settings/SettingIndex.h"

#include <cmath>

namespace kardeno {

bool alarmSettingOn(const AppSettings& settings)
{
    return leadingNumber(settings.settingTexts[SettingText::AlarmOn]) != 0;
}

double leadingNumber(const QByteArray& text, int position)
{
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
    return {std::trunc(leadingNumber(dateText, 1)), std::trunc(leadingNumber(dateText, 4)),
            std::trunc(leadingNumber(dateText, 7))};
}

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

bool isDue(const AppointmentRecord& record, const QByteArray& todayText, const QByteArray& nowText)
{
    const QByteArray datum = record.field(AppointmentRecord::Datum);
    if (isEarlierDate(dateNumbers(datum), dateNumbers(todayText)))
        return true;
    return datum.trimmed() == todayText && timeNumber(nowText) >= timeNumber(record.field(AppointmentRecord::Zeit));
}

AlarmMoment alarmMoment(const Clock& clock)
{
    const QDateTime at = clock.now();
    return {at.date().toString(QStringLiteral("dd.MM.yyyy")).toLatin1(),
            at.time().toString(QStringLiteral("hh:mm:ss")).toLatin1()};
}

} // namespace kardeno
