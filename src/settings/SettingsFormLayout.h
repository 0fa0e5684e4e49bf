#pragma once

#include "gridform/ControlIds.h"
#include "gridform/FieldRegistry.h"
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
constexpr int Help = 0x65;
constexpr int Accept = 0x68;
constexpr int Cancel = 0x69;
constexpr int Clean = 0x6d;
constexpr int SerialPort = 0x96;   // special window: "serielle Schnittstelle &einrichten"
constexpr int HandOver = 0x97;     // special window: "Übergabeprogramm &wählen"
constexpr int AddressCheck = 0x98; // general window: the check box "Adressenvergleich"
// Control ids below this end the field loop; the window loop acts on them.
constexpr int FirstFieldLoopId = 0x6e;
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

struct SettingsButton {
    int id;
    const char* caption; // UTF-8; "&" marks the access key
    GridLength x, y, width, height;
    bool checkBox = false;
};

struct SettingsForm {
    SettingsWindowKind kind;
    const char* title;       // UTF-8
    const char* helpKeyword; // the window's page of the help book
    std::vector<SettingsLabel> labels;
    std::vector<SettingsSlot> fields;  // in input order
    std::vector<SettingsFrame> frames; // in drawing order, which numbers the registry
    std::vector<SettingsButton> buttons;
    // A frame drawn around the check box; it takes no part in the registry.
    std::optional<SettingsFrame> checkBoxFrame;

    int slotCount() const { return static_cast<int>(fields.size()); }
    // The slot that a registry entry edits, or -1.
    int slotForRegistryNumber(int number) const;
    FieldRegistry registry(const GridMetrics& grid) const;
    int lineWidth(const SettingsFrame& frame, int line) const;
    // The first button (ids ascending, up to 170) whose caption holds "&" followed by the letter, in upper case.
    std::optional<int> controlForMnemonic(char letter) const;
};

const SettingsForm& settingsForm(SettingsWindowKind kind);

// The pixel rectangle of a button.
QRect settingsButtonRect(const SettingsButton& button, const GridMetrics& grid);

// Window and panel geometry in pixels, the same for all three windows.
struct SettingsGeometry {
    QRect window; // client area, placed on the screen at its top left
    QRect buttonPanel;
    int buttonBevel;
    QRect strip;
};
SettingsGeometry settingsGeometry(const GridMetrics& grid);

} // namespace kardeno
