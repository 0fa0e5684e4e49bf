#pragma once

#include "appointments/AppointmentRecord.h"
#include "platform/Beep.h"
#include "platform/ScriptedAlerts.h"
#include "settings/AppContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace kardeno::test {

// A 342-byte appointment built straight from the byte layout (not through AppointmentRecord): each text is
// followed by one zero byte unless it fills its field.
inline QByteArray rawAppointment(qint16 status, const QByteArray& datum, const QByteArray& zeit,
                                 const QByteArray& mitWem = "", const QByteArray& info = "", qint16 flags = 0)
{
    QByteArray r(342, ' ');
    auto put = [&r](int offset, int size, const QByteArray& text) {
        r.replace(offset, text.size(), text);
        if (text.size() < size)
            r[offset + text.size()] = '\0';
    };
    r[0] = char(status & 0xFF);
    r[1] = char((status >> 8) & 0xFF);
    put(2, 20, datum);
    put(22, 20, zeit);
    put(42, 40, mitWem);
    put(82, 200, info);
    r[340] = char(flags & 0xFF);
    r[341] = char((flags >> 8) & 0xFF);
    return r;
}

inline QByteArray rawFree()
{
    return rawAppointment(-1, "", "");
}

// What a cleared buffer writes: status -1, every text byte blank, flags 0.
inline QByteArray clearedRecord()
{
    QByteArray r(342, ' ');
    r[0] = r[1] = char(0xFF);
    r[340] = r[341] = 0;
    return r;
}

inline qint16 rawStatus(const QByteArray& file, int index)
{
    return qFromLittleEndian<qint16>(file.constData() + index * 342);
}

inline qint16 rawFlags(const QByteArray& file, int index)
{
    return qFromLittleEndian<qint16>(file.constData() + index * 342 + 340);
}

// The bytes of a field of record index up to its first zero byte.
inline QByteArray rawField(const QByteArray& file, int index, int offset, int size)
{
    const QByteArray field = file.mid(index * 342 + offset, size);
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

// An appointment file in a fresh program directory, scripted answers, a fixed clock and a beep counter.
struct AppointmentFixture {
    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock{QDateTime(QDate(1995, 6, 15), QTime(14, 29, 59))};
    AppContext context;
    int beeps = 0;

    AppointmentFixture()
    {
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.state.appointmentPath = dir.filePath(QStringLiteral("Termine.ADT"));
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("15.06.1995"));
        setBeepHandler([this] { ++beeps; });
    }
    ~AppointmentFixture() { setBeepHandler(nullptr); }

    void setNow(const QString& date, const QString& time)
    {
        clock.set(QDateTime(QDate::fromString(date, QStringLiteral("dd.MM.yyyy")),
                            QTime::fromString(time, QStringLiteral("hh:mm:ss"))));
    }
    void setAlarm(const QByteArray& value) { context.settings.settingTexts[46] = value; }

    QByteArray fileBytes() const
    {
        QFile f(context.state.appointmentPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeRecords(const QList<QByteArray>& records) const
    {
        QFile f(context.state.appointmentPath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(records.join());
    }
};

} // namespace kardeno::test
