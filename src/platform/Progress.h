#pragma once

#include <QString>

namespace kardeno {

// The shared work progress display of long operations. The caller advances it after every step and asks
// after every step whether the user pressed "Abbruch" since the last question.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void open() = 0;                       // title "ZEK-Kardeno arbeitet..."
    virtual void setTitle(const QString& title) = 0;
    virtual void advance(double current, double final) = 0;
    virtual bool cancelRequested() = 0;
    virtual void close() = 0;
};

// For batch mode and tests that do not look at progress.
class SilentProgress : public ProgressSink {
public:
    void open() override {}
    void setTitle(const QString&) override {}
    void advance(double, double) override {}
    bool cancelRequested() override { return false; }
    void close() override {}
};

} // namespace kardeno
