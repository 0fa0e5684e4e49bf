#pragma once

#include <QDateTime>

namespace kardeno {

// The time as the program sees it; tests put in a clock of their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 msecsSinceStart() const = 0; // monotonic, for redraw intervals

    QString dateText() const { return now().date().toString(QStringLiteral("dd.MM.yyyy")); }
    QString timeText() const { return now().time().toString(QStringLiteral("hh:mm:ss")); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 msecsSinceStart() const override;
    static SystemClock& instance();
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0))) : m_now(at) {}
    QDateTime now() const override { return m_now; }
    qint64 msecsSinceStart() const override { return m_msecs; }
    void set(const QDateTime& at) { m_now = at; }
    void advanceMsecs(qint64 ms) { m_msecs += ms; m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
    qint64 m_msecs = 0;
};

} // namespace kardeno
