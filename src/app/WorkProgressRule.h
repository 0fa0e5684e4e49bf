#pragma once

#include "platform/Clock.h"

#include <QString>

namespace kardeno {

// When and what the work progress window draws. The count text follows every call; the bar and percentage
// are drawn again only at a new whole percent or when more than a second has passed since the last drawing.
class WorkProgressRule {
public:
    explicit WorkProgressRule(const Clock& clock) : m_clock(clock) {}

    struct Step {
        bool showCount = false; // false for a negative final value
        QString countText;      // "current von final"
        bool redrawBar = false;
        double share = 0;       // of the bar, 0..1 (what was last drawn)
        QString percentText;    // e.g. "42,50%" (what was last drawn)
    };

    void reset(); // remembered share and time back to 0
    Step advance(double current, double final);
    const Step& last() const { return m_last; }

private:
    const Clock& m_clock;
    int m_drawnPercent = 0;
    qint64 m_drawnAt = 0;
    Step m_last;
};

QString progressCountText(double current, double final);
QString progressPercentText(double share);

} // namespace kardeno
