#pragma once

#include "addresswin/FieldWidths.h"
#include "db/AddressRecord.h"
#include "gridform/ButtonPanel.h"
#include "gridform/FieldRegistry.h"
#include "gridform/GridButton.h"
#include "gridform/GridMetrics.h"

#include <QByteArray>
#include <QRect>

#include <array>
#include <vector>

namespace kardeno {

// The special-data and multimedia windows: a form on the character grid of the address window, with the address
// window's button panel at the bottom.
namespace SubWindowControl {
constexpr int Help = PanelControl::Help;
constexpr int TakeOver = PanelControl::TakeOver;
constexpr int Cancel = PanelControl::Cancel;
constexpr int Clean = PanelControl::Clean;
constexpr int Dial = 0x96;
constexpr int ChoosePicture = 0x97;
constexpr int ChooseSound = 0x98;
constexpr int PlaySound = 0x99;
constexpr int FirstFieldLoopId = PanelControl::FirstFieldLoopId;
} // namespace SubWindowControl

// The buttons of each window, in the order they are created.
const std::vector<GridButton>& specialDataButtons();
const std::vector<GridButton>& multimediaButtons();

// Where each window stands on the screen and how large its client area is.
QRect specialDataWindowRect(const GridMetrics& grid);
QRect multimediaWindowRect(const GridMetrics& grid);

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
