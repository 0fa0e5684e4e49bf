#pragma once

#include <QString>
#include <QStringList>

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

// The keywords of the help book: every window with a "&Hilfe", "?" or F1 opens the page of its keyword.
const QStringList& helpKeywords();
// The keywords of the contents page and of the page on using the help window.
QString contentsKeyword();
QString helpOnHelpKeyword();

// What a viewer that cannot start shows: "Ich kann die Hilfe nicht starten!" with the single button "&Weiter".
class AlertPresenter;
void showHelpFailure(AlertPresenter& alerts);

void showHelpContents();
void showHelpTopic(const QString& keyword);
void showHelpOnHelp();
void closeHelp();

} // namespace kardeno
