#pragma once

#include "addresswin/AddressWindowMode.h"
#include "addresswin/FieldWidths.h"
#include "db/AddressRecord.h"
#include "gridform/ControlIds.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridButton.h"
#include "gridform/GridMetrics.h"
#include "settings/AppSettings.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kardeno {

// The address form on the character grid.

// The 16 input slots in input order. Slot 1 has no field and is never entered.
struct FormSlot {
    std::optional<AddressRecord::Field> field;
    int column;
    int row;
    int maxChars;
};
constexpr int FormSlotCount = 16;
constexpr int KundennummerSlot = 0;
constexpr int KennungSlot = 2;
constexpr int AnredeSlot = 3;
constexpr int FirmaSlot = 4;
constexpr int KontaktSlot = 14;
const std::array<FormSlot, FormSlotCount>& formSlots();

struct FormLabel {
    const char* text; // UTF-8
    int column;
    int row;
};
// The fixed labels; the caption of the fifth additional field is a setting and stands at ZusatzLabelColumn/Row.
const std::vector<FormLabel>& formLabels();
constexpr int ZusatzLabelColumn = 32;
constexpr int ZusatzLabelRow = 17;
constexpr int ZusatzCaptionSetting = SettingText::CustomerFormExtra;

// Controls of the window beside those every grid form has (First to Last, Help, MainAction, Cancel).
namespace ControlId {
constexpr int Search = 0x64;
constexpr int Clean = 0x66;
constexpr int Sound = 0x67;
constexpr int Picture = 0x6a;
constexpr int Copy = 0x6b;
constexpr int Delete = 0x6c;
constexpr int Special = 0x6d;
constexpr int Kennung1 = 0x6e; // the three customer-kind switches, 0x6e to 0x70
constexpr int Kennung2 = 0x6f;
constexpr int Kennung3 = 0x70;
constexpr int Herrn = 0x71; // the three Anrede switches, 0x71 to 0x73
constexpr int Frau = 0x72;
constexpr int Firma = 0x73;
constexpr int FirstIgnored = 0x74; // events of 0x74 to 0x95 only move to the next slot
constexpr int LastIgnored = 0x95;
constexpr int Multimedia = 0x96;
} // namespace ControlId

struct FormControl {
    int id;
    GridLength x, y, width, height;
    const char* bitmap; // tool icon resource name, or nullptr for a text button
};
const std::vector<FormControl>& formControls();
QRect controlRect(const FormControl& control, const GridMetrics& grid);

// The captions of the controls: fixed texts, the three Kennung switches from the settings and the main button
// by mode. Windows-1252 bytes; "&" marks the access key.
QByteArray controlCaption(int id, AddressWindowMode mode, const AppSettings& settings);
QByteArray mainActionCaption(AddressWindowMode mode);
QByteArray withoutAmpersands(QByteArray caption);
// The first control (ids ascending) whose caption holds "&" followed by the letter, compared in upper case.
std::optional<int> controlForMnemonic(char letter, AddressWindowMode mode, const AppSettings& settings);

// The control an item of the window menu (addressMenu() of the menu tables) stands for, if any.
std::optional<int> controlForMenuItem(int index);
// The items of the window menu by their index in addressMenu().
namespace MenuItem {
constexpr int Search = 1;
constexpr int Forward = 3;
constexpr int Backward = 4;
constexpr int First = 6;
constexpr int Last = 7;
constexpr int Accept = 10; // "&Übernehmen": the main button
constexpr int Cancel = 12;
constexpr int Copy = 14;
constexpr int Clean = 16;
constexpr int Delete = 19;
constexpr int Help = 22;
constexpr int HelpOnHelp = 24;
constexpr int ParcelLabel = 27;
constexpr int ParcelCard = 28;
constexpr int LetterA4 = 30;
constexpr int LetterA5 = 31;
constexpr int LetterDl = 32;
constexpr int OwnForm = 34;
} // namespace MenuItem

// The tooltip of a button of the tool strip, which shows a picture or a sign: the text of the menu entry that
// does the same, without "&", or for a button without one what it does. Empty for the buttons with a caption.
QString controlToolTip(int id);

// Window and tool strip in pixels; the button panel below is the one of every grid form (buttonPanel()).
struct FormGeometry {
    QRect window; // client size, at (cw, 2.5 lh) on the screen
    QRect toolStrip;
};
FormGeometry formGeometry(const GridMetrics& grid);

// The registry of the address form: its fields in slot order (slot 1 draws nothing).
FieldRegistry addressFormRegistry(const GridMetrics& grid);
// The slot that a registry number of the address form belongs to.
int slotForRegistryNumber(int number);

} // namespace kardeno
