/*
 * Turns a running count into what a progress display shows. advance() starts from the previous
 * step and renews the count text on each call, but the share and percentage only when a redraw is
 * due, so a step without a redraw still carries the values last drawn.
 */
#include "app/WorkProgressRule.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kardeno {

QString progressCountText(double current, double final)
{
    return QStringLiteral("%1 von %2").arg(qint64(std::trunc(current))).arg(qint64(std::trunc(final)));
}

QString progressPercentText(double share)
{
    // Rounds to hundredths of a percent: 0.42504 gives 4250 / 100 = 42.5, shown as "42,50%".
    const double percent = std::clamp(std::round(share * 10000.0) / 100.0, 0.0, 100.0);
    return QLocale(QLocale::German).toString(percent, 'f', 2) + QLatin1Char('%');
}

void WorkProgressRule::reset()
{
    m_drawnPercent = 0;
    m_drawnAt = 0;
    m_last = {};
}

WorkProgressRule::Step WorkProgressRule::advance(double current, double final)
{
    // Zero must not reach the division; a negative final value still moves the bar by its
    // magnitude.
    const double share = final == 0 ? 0.0 : current / std::fabs(final);
    Step step = m_last;
    step.showCount = final >= 0;
    step.countText = step.showCount ? progressCountText(current, final) : QString();
    step.redrawBar = false;

    const int percent = int(std::floor(share * 100.0));
    const qint64 now = m_clock.msecsSinceStart();
    if (percent > m_drawnPercent || now - m_drawnAt > 1000) {
        m_drawnPercent = percent;
        step.redrawBar = true;
        step.share = std::clamp(share, 0.0, 1.0);
        step.percentText = progressPercentText(share);
        m_drawnAt = now;
    }
    m_last = step;
    return step;
}

} // namespace kardeno
