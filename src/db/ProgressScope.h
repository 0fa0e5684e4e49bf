#pragma once

#include "platform/Progress.h"

namespace kardeno {

// Keeps the work progress display open for one phase of a job and closes it however the phase ends.
class ProgressScope {
public:
    ProgressScope(ProgressSink& sink, const QString& title = {}) : m_sink(sink)
    {
        m_sink.open();
        if (!title.isEmpty())
            m_sink.setTitle(title);
    }
    ~ProgressScope() { m_sink.close(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // Shows the step and tells whether the user asked to stop.
    bool stepAndCheckCancel(double current, double final)
    {
        m_sink.advance(current, final);
        return m_sink.cancelRequested();
    }

    // Between steps that the display does not count.
    bool cancelRequested() { return m_sink.cancelRequested(); }

private:
    ProgressSink& m_sink;
};

} // namespace kardeno
