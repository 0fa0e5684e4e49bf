#pragma once

#include <QtGlobal>

namespace kardeno {

// The state one print job shares between expansion, renderer and job control.
struct PrintJobState {
    bool printAbort = false;  // the user pressed "&Abbruch"
    bool pageSent = true;     // the last page (or label) was completed
    qint32 printedPages = 1;  // shown in the progress window
    int pageNumber = 1;       // {SEITE}
    bool failed = false;      // the renderer reported a failure
    // A reported failure aborts the job (batch printing: a failure is reported once and nothing is printed)
    // instead of letting it go on and print the pages that were sent.
    bool failureAborts = false;
};

// The progress window as the print engine sees it.
class PrintMonitor {
public:
    virtual ~PrintMonitor() = default;
    // Processes pending window events; true once the user has pressed "&Abbruch".
    virtual bool abortRequested() { return false; }
    // A page was finished: bring the window to the front and show the counter.
    virtual void showPage(qint32 printedPages) { (void)printedPages; }
};

} // namespace kardeno
