#pragma once

#include "platform/Alerts.h"

#include <QList>
#include <deque>

namespace kardeno {

// Answers alert boxes from a queue: for tests, and for batch mode (which answers every question with its
// default button). Every box shown is recorded.
class ScriptedAlerts : public AlertPresenter {
public:
    struct Shown {
        int icon;
        QString text;
        int defaultButton;
        QString buttons;
    };

    void pushAnswer(int answer) { m_answers.push_back(answer); }
    int alertBox(int icon, const QString& text, int defaultButton, const QString& buttons) override
    {
        m_shown.append({icon, text, defaultButton, buttons});
        if (m_answers.empty())
            return defaultButton;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    const QList<Shown>& shown() const { return m_shown; }
    bool anyShown() const { return !m_shown.isEmpty(); }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    std::deque<int> m_answers;
    QList<Shown> m_shown;
};

} // namespace kardeno
