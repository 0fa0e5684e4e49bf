/*
 * Reads wall time from Qt; elapsed milliseconds count from the first msecsSinceStart() call, which
 * starts the one timer all instances share.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace kardeno {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::msecsSinceStart() const
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

SystemClock& SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

} // namespace kardeno
