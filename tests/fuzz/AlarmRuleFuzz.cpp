// libFuzzer target for the appointment record and the alarm rule. The input is one appointment record followed by
// the texts of today and now. Any bytes must be handled without a crash; an appointment dated earlier than today
// by year (at the fixed positions, or as typed) is always due; a record written from the fields read reads back the
// same fields.
#include "appointments/AlarmRule.h"
#include "appointments/AppointmentRecord.h"

#include <QList>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace kardeno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    AppointmentRecord record;
    record.bytes.replace(0, std::min<qsizetype>(input.size(), AppointmentRecord::Size),
                         input.left(AppointmentRecord::Size));
    const QList<QByteArray> texts = input.mid(AppointmentRecord::Size).split('\n');
    const QByteArray today = texts.value(0);
    const QByteArray now = texts.value(1);

    isDue(record, today, now);
    for (int position = -2; position < 30; ++position)
        leadingNumber(today, position);

    const DateNumbers date = dateNumbers(today);
    if (std::abs(date.year) < 1e6 && date.year >= 1) {
        AppointmentRecord earlier;
        earlier.setField(AppointmentRecord::Datum, "01.01.0");
        if (!isDue(earlier, today, now))
            std::abort();
    }

    // A date typed as people do and earlier by year than a typed today is due as well.
    const std::optional<DateNumbers> typedToday = typedDate(today);
    if (typedToday && typedToday->year > 1980) {
        AppointmentRecord typed;
        typed.setField(AppointmentRecord::Datum, "31.12.80");
        typed.setField(AppointmentRecord::Zeit, record.field(AppointmentRecord::Zeit));
        if (!isDue(typed, today, now))
            std::abort();
    }
    typedTime(record.field(AppointmentRecord::Zeit));

    AppointmentRecord copy;
    for (int f = 0; f < AppointmentRecord::FieldCount; ++f) {
        const auto field = static_cast<AppointmentRecord::Field>(f);
        copy.setField(field, record.field(field));
        if (copy.field(field) != record.field(field))
            std::abort();
    }
    return 0;
}
