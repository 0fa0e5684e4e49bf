#pragma once

#include "platform/Help.h"

#include <QStringList>

namespace kardeno {

// Records every help request instead of showing it; installed for as long as it lives (tests).
class RecordingHelpViewer : public HelpViewer {
public:
    RecordingHelpViewer() { setHelpViewer(this); }
    ~RecordingHelpViewer() override { setHelpViewer(nullptr); }
    RecordingHelpViewer(const RecordingHelpViewer&) = delete;
    RecordingHelpViewer& operator=(const RecordingHelpViewer&) = delete;

    void showContents() override { ++contents; }
    void showTopic(const QString& keyword) override { topics << keyword; }
    void showHelpOnHelp() override { ++helpOnHelp; }
    void close() override { ++closes; }

    QStringList topics;
    int contents = 0;
    int helpOnHelp = 0;
    int closes = 0;
};

} // namespace kardeno
