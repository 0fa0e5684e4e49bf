#pragma once

#include "gridform/ButtonPanel.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridButton.h"
#include "gridform/GridMetrics.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace kardeno {

// The three settings windows: a form of labels and framed input fields on the character grid of the address
// window, with its button panel at the bottom.
enum class SettingsWindowKind { Sender, General, Special };

namespace SettingsControl {
constexpr int Help = PanelControl::Help;
constexpr int Accept = PanelControl::TakeOver;
constexpr int Cancel = PanelControl::Cancel;
constexpr int Clean = PanelControl::Clean;
constexpr int SerialPort = 0x96;   // special window: "serielle Schnittstelle &einrichten"
constexpr int HandOver = 0x97;     // special window: "Übergabeprogramm &wählen"
constexpr int AddressCheck = 0x98; // general window: the check box "Adressenvergleich"
constexpr int FirstFieldLoopId = PanelControl::FirstFieldLoopId;
} // namespace SettingsControl

struct SettingsLabel {
    const char* text; // UTF-8
    double column;
    double row;
};

// Where a slot is edited and how many characters it takes.
struct SettingsSlot {
    double column;
    double row;
    int maxChars;
};

// A framed input field of one or more lines; each line is one entry of the field registry and edits one slot, and
// is as wide as that slot takes characters. A frame without slots (-1) is width characters wide.
struct SettingsFrame {
    double column;
    double row;
    int width;
    std::vector<int> lineSlots;

    int lines() const { return static_cast<int>(lineSlots.size()); }
};

struct SettingsForm {
    SettingsWindowKind kind;
    const char* title;       // UTF-8
    const char* helpKeyword; // the window's page of the help book
    std::vector<SettingsLabel> labels;
    std::vector<SettingsSlot> fields;  // in input order
    std::vector<SettingsFrame> frames; // in drawing order, which numbers the registry
    std::vector<GridButton> buttons;
    // A frame drawn around the check box; it takes no part in the registry.
    std::optional<SettingsFrame> checkBoxFrame;

    int slotCount() const { return static_cast<int>(fields.size()); }
    // The slot that a registry entry edits, or -1.
    int slotForRegistryNumber(int number) const;
    FieldRegistry registry(const GridMetrics& grid) const;
    int lineWidth(const SettingsFrame& frame, int line) const;
    // The sunken frames of the input fields, the check box's first: a frame of lines of one width is one outline,
    // lines of different widths are framed one by one.
    std::vector<QRect> inputFrames(const GridMetrics& grid) const;
};

const SettingsForm& settingsForm(SettingsWindowKind kind);

// Where each settings window stands on the screen and how large its client area is, the same for all three.
QRect settingsWindowRect(const GridMetrics& grid);

} // namespace kardeno
