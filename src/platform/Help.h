#pragma once

#include <QString>

namespace kardeno {

// The help book. The desktop program installs its viewer once at start-up; without a viewer (batch mode, most
// tests) every help request does nothing. Windows call the free functions below with their keyword.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showContents() = 0;
    virtual void showTopic(const QString& keyword) = 0;
    virtual void showHelpOnHelp() = 0;
    virtual void close() = 0;
};

// The viewer is not owned; pass nullptr to remove it.
void setHelpViewer(HelpViewer* viewer);
HelpViewer* helpViewer();

void showHelpContents();
void showHelpTopic(const QString& keyword);
void showHelpOnHelp();
void closeHelp();

} // namespace kardeno
