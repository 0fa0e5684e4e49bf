#include "platform/Help.h"

namespace kardeno {
namespace {
HelpViewer* installedViewer = nullptr;
} // namespace

void setHelpViewer(HelpViewer* viewer)
{
    installedViewer = viewer;
}

HelpViewer* helpViewer()
{
    return installedViewer;
}

void showHelpContents()
{
    if (installedViewer)
        installedViewer->showContents();
}

void showHelpTopic(const QString& keyword)
{
    if (installedViewer)
        installedViewer->showTopic(keyword);
}

void showHelpOnHelp()
{
    if (installedViewer)
        installedViewer->showHelpOnHelp();
}

void closeHelp()
{
    if (installedViewer)
        installedViewer->close();
}

} // namespace kardeno
