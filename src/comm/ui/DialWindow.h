#pragma once

#include "comm/DialAddress.h"

#include <QDialog>

class QPushButton;

namespace kardeno {

// "ZEK-Kardeno wählt ...": shown while the modem dials. "&Starten des Übergabeprogramms" starts the hand-over
// program and leaves the window open; "&Weiter" lets the call go on (accepted), "&Abbruch", Esc and the close
// box cancel it (rejected).
class DialWindow : public QDialog {
    Q_OBJECT
public:
    explicit DialWindow(const AppSettings& settings, QWidget* parent = nullptr);

    QPushButton* button(int id) const;

    static constexpr int StartId = 100;
    static constexpr int CarryOnId = 101;
    static constexpr int CancelId = 102;

private:
    const AppSettings& m_settings;
};

// The dial window as the desktop program shows it: pending window events are handled first, then the window
// runs above the active window.
class DesktopDialPrompt : public DialPrompt {
public:
    bool run(AppContext& context) override;
};

} // namespace kardeno
