#pragma once

#include "platform/Progress.h"
#include "print/job/PrintJob.h"

namespace kardeno {

// While a batch command that writes files runs, SIGINT and SIGTERM do not end the process at once: they are
// noted, the command stops at its next step as if the user had cancelled (removing what it had not finished),
// and the process then exits with 128 + the signal's number (130, 143).
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // The signal noted since the process started; 0 when none.
    static int caught();
};

// The progress of a batch command: nothing is shown; a noted signal counts as a cancel.
class InterruptibleProgress : public SilentProgress {
public:
    bool cancelRequested() override { return InterruptCatcher::caught() != 0; }
};

// The same for a print job (which shows no window in batch mode): a noted signal aborts it, so nothing is printed.
class InterruptiblePrintMonitor : public PrintProgressWindow {
public:
    bool abortRequested() override { return InterruptCatcher::caught() != 0; }
};

} // namespace kardeno
