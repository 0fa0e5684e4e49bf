#pragma once

#include "addresswin/AddressFormLayout.h"
#include "db/AddressRecord.h"

#include <QByteArray>
#include <QRect>

#include <optional>
#include <vector>

namespace kardeno {

// The special-data and multimedia windows: a form on the character grid of the address window, with the address
// window's button panel at the bottom.
namespace SubWindowControl {
constexpr int Help = 0x65;
constexpr int TakeOver = 0x68;
constexpr int Cancel = 0x69;
constexpr int Clean = 0x6d;
constexpr int Dial = 0x96;
constexpr int ChoosePicture = 0x97;
constexpr int ChooseSound = 0x98;
constexpr int PlaySound = 0x99;
// Control ids below this end the field loop; the window loop acts on them.
constexpr int FirstFieldLoopId = 0x6e;
} // namespace SubWindowControl

struct SubWindowButton {
    int id;
    const char* caption; // UTF-8; "&" marks the access key
    GridLength x, y, width, height;
};
// The buttons of each window, in the order they are created.
const std::vector<SubWindowButton>& specialDataButtons();
const std::vector<SubWindowButton>& multimediaButtons();
QRect subWindowButtonRect(const SubWindowButton& button, const GridMetrics& grid);
// The first button (ids ascending, up to 170) whose caption holds "&" followed by the letter, in upper case.
std::optional<int> subWindowMnemonic(char letter, const std::vector<SubWindowButton>& buttons);

// Window and panel geometry in pixels.
struct SubWindowGeometry {
    QRect window; // client area, placed on the screen at its top left
    QRect buttonPanel;
    int buttonBevel;
    QRect strip;
};
SubWindowGeometry specialDataGeometry(const GridMetrics& grid);
SubWindowGeometry multimediaGeometry(const GridMetrics& grid);

// The input slots of the special-data window. Slot 1 has no field and is never entered.
struct SpecialSlot {
    enum class Source { Modem, None, Special };
    Source source;
    SpecialRecord::Field field; // for Source::Special
    const char* label;          // UTF-8; nullptr: the caption comes from captionSetting
    int captionSetting;         // SettingTexts index of the caption, or -1
    int labelColumn, labelRow;
    int column, row;
    int maxChars;
};
constexpr int SpecialSlotCount = 9;
constexpr int ModemSlot = 0;
constexpr int KontonummerSlot = 8;
const std::array<SpecialSlot, SpecialSlotCount>& specialSlots();
// Registry numbers equal slots: slot 1 holds an entry that nothing can hit.
FieldRegistry specialDataRegistry(const GridMetrics& grid);

// The multimedia window: two file names and the picture preview between them.
constexpr int MultimediaSlotCount = 2;
constexpr int PictureSlot = 0;
constexpr int SoundSlot = 1;
constexpr int MultimediaColumn = 25;
constexpr int PictureRow = 1;
constexpr int SoundRow = 10;
constexpr int MultimediaMaxChars = 45;
FieldRegistry multimediaRegistry(const GridMetrics& grid);

// The preview box at column 25, row 3: 6 rows high; a picture is min(15 · width / height, 40) columns wide, the
// empty box 15 columns.
constexpr int PreviewColumn = 25;
constexpr int PreviewRow = 3;
constexpr int PreviewRows = 6;
constexpr double EmptyPreviewColumns = 15;
double previewColumns(int bitmapWidth, int bitmapHeight);

} // namespace kardeno
