#include "addresswin/SubWindowLayout.h"

#include "db/QueryByExample.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace kardeno {

namespace {
// Buttons of the panel, shared by both windows.
std::vector<SubWindowButton> panelButtons()
{
    return {
        {SubWindowControl::Clean, " &Säubern ", {2}, {21.5}, {13}, {2}},
        {SubWindowControl::TakeOver, " Ü&bernehmen ", {25}, {21.5}, {20}, {2}},
        {SubWindowControl::Cancel, " &Abbruch ", {55}, {21.5}, {13}, {2}},
        {SubWindowControl::Help, "?", {2}, {19}, {3}, {1.3}},
    };
}

SubWindowGeometry geometry(const GridMetrics& grid, double column, double row, double width, double height)
{
    SubWindowGeometry g;
    g.window = QRect(grid.x(column), grid.y(row), grid.x(width), grid.y(height));
    g.buttonPanel = QRect(QPoint(grid.x(1.2), grid.y(18.65)), QPoint(grid.x(70), grid.y(23.75)));
    g.buttonBevel = grid.lh / 3;
    g.strip = QRect(QPoint(grid.x(1.5), grid.y(18.8)), QPoint(grid.x(69.5), grid.y(20.5)));
    return g;
}
} // namespace

const std::vector<SubWindowButton>& specialDataButtons()
{
    static const std::vector<SubWindowButton> buttons = [] {
        std::vector<SubWindowButton> list = panelButtons();
        list.push_back({SubWindowControl::Dial, "&Modem - wählen", {48}, {19}, {20}, {1.3}});
        return list;
    }();
    return buttons;
}

const std::vector<SubWindowButton>& multimediaButtons()
{
    static const std::vector<SubWindowButton> buttons = [] {
        std::vector<SubWindowButton> list = panelButtons();
        list.push_back({SubWindowControl::ChoosePicture, "Bil&d wählen", {2}, {1}, {20}, {1.3}});
        list.push_back({SubWindowControl::ChooseSound, "S&ound wählen", {2}, {10}, {20}, {1.3}});
        list.push_back({SubWindowControl::PlaySound, "Sound &hören", {2}, {12}, {20}, {1.3}});
        return list;
    }();
    return buttons;
}

QRect subWindowButtonRect(const SubWindowButton& button, const GridMetrics& grid)
{
    return QRect(grid.x(button.x.units), grid.y(button.y.units), grid.x(button.width.units),
                 grid.y(button.height.units));
}

std::optional<int> subWindowMnemonic(char letter, const std::vector<SubWindowButton>& buttons)
{
    const char wanted = upperAnsi(letter);
    std::vector<const SubWindowButton*> sorted;
    for (const SubWindowButton& button : buttons)
        sorted.push_back(&button);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const SubWindowButton* button : sorted) {
        if (button->id > ControlId::MaxMnemonicId)
            break;
        const QByteArray caption = toAnsi(QString::fromUtf8(button->caption));
        for (int i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] == '&' && upperAnsi(caption[i + 1]) == wanted)
                return button->id;
        }
    }
    return std::nullopt;
}

SubWindowGeometry specialDataGeometry(const GridMetrics& grid)
{
    return geometry(grid, 5, 4, 72, 26);
}

SubWindowGeometry multimediaGeometry(const GridMetrics& grid)
{
    return geometry(grid, 1, 2.5, 72, 27);
}

const std::array<SpecialSlot, SpecialSlotCount>& specialSlots()
{
    using S = SpecialSlot::Source;
    using F = SpecialRecord::Field;
    const auto& w = SpecialFieldWidths;
    static const std::array<SpecialSlot, SpecialSlotCount> table{{
        {S::Modem, F::Zusatz1, "Modem", -1, 2, 3, 16, 3, w[0]},
        {S::None, F::Zusatz1, nullptr, -1, 0, 0, 0, 0, 0},
        {S::Special, F::Zusatz1, nullptr, 6, 2, 6, 16, 6, w[2]},
        {S::Special, F::Zusatz2, nullptr, 7, 2, 8, 16, 8, w[3]},
        {S::Special, F::Zusatz3, nullptr, 8, 2, 10, 16, 10, w[4]},
        {S::Special, F::Zusatz4, nullptr, 9, 2, 12, 16, 12, w[5]},
        {S::Special, F::Bank, "Bank", -1, 2, 14, 16, 14, w[6]},
        {S::Special, F::Bankleitzahl, "BLZ", -1, 2, 16, 16, 16, w[7]},
        {S::Special, F::Kontonummer, "Kontonummer", -1, 41, 16, 53, 16, w[8]},
    }};
    return table;
}

FieldRegistry specialDataRegistry(const GridMetrics& grid)
{
    FieldRegistry registry;
    for (const SpecialSlot& slot : specialSlots()) {
        if (slot.source == SpecialSlot::Source::None)
            registry.addEmpty();
        else
            registry.add(slot.column, slot.row, slot.maxChars, 1, grid);
    }
    return registry;
}

FieldRegistry multimediaRegistry(const GridMetrics& grid)
{
    FieldRegistry registry;
    registry.add(MultimediaColumn, PictureRow, MultimediaMaxChars, 1, grid);
    registry.add(MultimediaColumn, SoundRow, MultimediaMaxChars, 1, grid);
    return registry;
}

double previewColumns(int bitmapWidth, int bitmapHeight)
{
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return EmptyPreviewColumns;
    return std::min(15.0 * bitmapWidth / bitmapHeight, 40.0);
}

} // namespace kardeno
