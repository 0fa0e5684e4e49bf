/*
 * Describes the address window as tables of entry fields, labels and buttons on a character grid,
 * and turns them into rectangles, captions and field numbers. The window asks for a table and
 * passes its current grid metrics, so positions follow the font while the tables stay constant.
 * Captions also depend on the window mode and the settings and are made anew on each request. Menu
 * items, shortcut letters and tool tips all lead back to the same control ids. The order of the
 * field table matters, because field numbers are converted to slots by position.
 */
#include "addresswin/AddressFormLayout.h"

#include "app/MenuTables.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace kardeno {

namespace {
using F = AddressRecord::Field;
} // namespace

// Each row gives the field, its column and row on the grid, and the most characters it takes. Slot
// 1 has no field but keeps its place; removing or moving rows would upset slotForRegistryNumber().
const std::array<FormSlot, FormSlotCount>& formSlots()
{
    // Built on the first call and never changed, so callers may keep the reference. The tables
    // below work the same way.
    static const std::array<FormSlot, FormSlotCount> table{{
        {F::Kundennummer, 10, 3, 12},
        {std::nullopt, 0, 0, 1},
        {F::Kennung, 58, 3, 12},
        {F::Anrede, 10, 4, 12},
        {F::Firma, 10, 5, 60},
        {F::Name, 10, 6, 60},
        {F::Vorname, 10, 7, 25},
        {F::Strasse, 10, 8, 60},
        {F::Plz, 10, 10, 9},
        {F::Ort, 30, 10, 40},
        {F::Telefon, 10, 12, 20},
        {F::Telefax, 45, 12, 20},
        {F::Bemerkung1, 15, 14, 50},
        {F::Bemerkung2, 15, 15, 50},
        {F::Kontakt, 10, 17, 15},
        {F::Zusatz5, 50, 17, 15},
    }};
    return table;
}

// Text, column and row of each label. Labels are not paired with slots by index: slot 1 and
// Zusatz5 have none, so there are fewer labels than slots.
const std::vector<FormLabel>& formLabels()
{
    static const std::vector<FormLabel> labels{
        {"Nummer", 2, 3},    {"Kennung", 50, 3},     {"Anrede", 2, 4},       {"Firma", 2, 5},    {"Name", 2, 6},
        {"Vorname", 2, 7},   {"Straße", 2, 8},       {"PLZ", 2, 10},         {"Ort", 26, 10},    {"Telefon", 2, 12},
        {"Telefax", 37, 12}, {"1.Bemerkung", 2, 14}, {"2.Bemerkung", 2, 15}, {"Kontakt", 2, 17},
    };
    return labels;
}

const std::vector<FormControl>& formControls()
{
    using C = FormControl;
    // A length has two parts. The tool icons set only the second one for their size and horizontal
    // place, the buttons below only the first.
    const GridLength toolY{0.5, 0};
    const GridLength icon{0, 32};
    // Icons are 32 wide, so neighbours 32 apart touch, while the unused places at 64, 192, 320 and
    // 448 separate the groups. Icons with a name in the last column have no caption in
    // controlCaption(); those with nullptr show a text such as "<<" instead. controlForMnemonic()
    // collects the captions in this order.
    static const std::vector<FormControl> controls{
        C{ControlId::Help, {0, 32}, toolY, icon, icon, nullptr},
        C{ControlId::First, {0, 96}, toolY, icon, icon, nullptr},
        C{ControlId::TenBack, {0, 128}, toolY, icon, icon, nullptr},
        C{ControlId::Previous, {0, 160}, toolY, icon, icon, nullptr},
        C{ControlId::Next, {0, 224}, toolY, icon, icon, nullptr},
        C{ControlId::TenForward, {0, 256}, toolY, icon, icon, nullptr},
        C{ControlId::Last, {0, 288}, toolY, icon, icon, nullptr},
        C{ControlId::Search, {0, 352}, toolY, icon, icon, "SUCH"},
        C{ControlId::Picture, {0, 384}, toolY, icon, icon, "AUGE"},
        C{ControlId::Sound, {0, 416}, toolY, icon, icon, "OHR"},
        C{ControlId::Copy, {0, 480}, toolY, icon, icon, "KOPIE"},
        C{ControlId::Clean, {0, 512}, toolY, icon, icon, "LEER"},
        C{ControlId::Delete, {0, 544}, toolY, icon, icon, "PAPIE"},
        C{ControlId::Multimedia, {27, 0}, {3, 0}, {20, 0}, {1.3, 0}, nullptr},
        C{ControlId::Herrn, {2, 0}, {19, 0}, {7, 0}, {1.3, 0}, nullptr},
        C{ControlId::Frau, {9, 0}, {19, 0}, {6, 0}, {1.3, 0}, nullptr},
        C{ControlId::Firma, {15, 0}, {19, 0}, {7, 0}, {1.3, 0}, nullptr},
        C{ControlId::Kennung1, {33, 0}, {19, 0}, {12, 0}, {1.3, 0}, nullptr},
        C{ControlId::Kennung2, {45, 0}, {19, 0}, {12, 0}, {1.3, 0}, nullptr},
        C{ControlId::Kennung3, {57, 0}, {19, 0}, {12, 0}, {1.3, 0}, nullptr},
        C{ControlId::Special, {2, 0}, {21.5, 0}, {13, 0}, {2, 0}, nullptr},
        C{ControlId::MainAction, {25, 0}, {21.5, 0}, {20, 0}, {2, 0}, nullptr},
        C{ControlId::Cancel, {55, 0}, {21.5, 0}, {13, 0}, {2, 0}, nullptr},
    };
    return controls;
}

QRect controlRect(const FormControl& control, const GridMetrics& grid)
{
    return gridRect(control.x, control.y, control.width, control.height, grid);
}

// The ampersand stands before the shortcut letter, so the letter changes with the mode: "b" for
// editing, "D" for both kinds of printing, "w" for selecting and "x" for exporting. Only the first
// caption has an umlaut and needs converting.
QByteArray mainActionCaption(AddressWindowMode mode)
{
    switch (mode) {
    case AddressWindowMode::Edit:
        return toAnsi(QStringLiteral("Ü&bernehmen"));
    case AddressWindowMode::Print:
    case AddressWindowMode::LabelPrint:
        return "&Drucken";
    case AddressWindowMode::Select:
        return "Aus&wahl";
    case AddressWindowMode::Export:
        return "E&xportieren";
    }
    // Reached only with a value that is none of the listed modes; the caption is then empty.
    return {};
}

// Returns single-byte text with the ampersands still in it, as the shortcut search needs them. Use
// withoutAmpersands() for plain text.
QByteArray controlCaption(int id, AddressWindowMode mode, const AppSettings& settings)
{
    switch (id) {
    case ControlId::Help:
        return "?";
    case ControlId::First:
        return "|<<";
    case ControlId::TenBack:
        return "<<";
    case ControlId::Previous:
        return "<";
    case ControlId::Next:
        return ">";
    case ControlId::TenForward:
        return ">>";
    case ControlId::Last:
        return ">>|";
    case ControlId::Multimedia:
        return "&Multimediafestlegung";
    case ControlId::Herrn:
        return "&Herrn";
    case ControlId::Frau:
        return "&Frau";
    case ControlId::Firma:
        return "Fi&rma";
    case ControlId::Kennung1:
    case ControlId::Kennung2:
    case ControlId::Kennung3:
        // The three ids must be consecutive, and so must their texts in the settings: Kennung2 is
        // one above Kennung1 and takes the text one after FirstKindCaption.
        return settings.settingTexts[SettingText::FirstKindCaption + id - ControlId::Kennung1];
    case ControlId::Special:
        return " &Spezial ";
    case ControlId::MainAction:
        return mainActionCaption(mode);
    case ControlId::Cancel:
        return " &Abbruch ";
    // Covers the icons drawn from a picture as well as unknown ids.
    default:
        return {};
    }
}

// Takes the caption by value, so the caller's text is unchanged. Each ampersand goes, even a
// doubled one.
QByteArray withoutAmpersands(QByteArray caption)
{
    caption.replace('&', QByteArray());
    return caption;
}

// Gathers the captions of all controls as they are now and leaves the search to the overload that
// takes the list. They are not cached, because the main action changes with the mode and the three
// kind buttons with the settings.
std::optional<int> controlForMnemonic(char letter, AddressWindowMode mode, const AppSettings& settings)
{
    std::vector<ControlCaption> captions;
    for (const FormControl& control : formControls())
        captions.push_back({control.id, controlCaption(control.id, mode, settings)});
    return controlForMnemonic(letter, std::move(captions));
}

// The index is a position in addressMenu(), so the MenuItem values must match the order of that
// menu. Items without a control of their own give no value.
std::optional<int> controlForMenuItem(int index)
{
    switch (index) {
    case MenuItem::Search:
        return ControlId::Search;
    case MenuItem::Forward:
        return ControlId::Next;
    case MenuItem::Backward:
        return ControlId::Previous;
    case MenuItem::First:
        return ControlId::First;
    case MenuItem::Last:
        return ControlId::Last;
    case MenuItem::Accept:
        return ControlId::MainAction;
    case MenuItem::Cancel:
        return ControlId::Cancel;
    case MenuItem::Copy:
        return ControlId::Copy;
    case MenuItem::Clean:
        return ControlId::Clean;
    case MenuItem::Delete:
        return ControlId::Delete;
    case MenuItem::Help:
        return ControlId::Help;
    default:
        return std::nullopt;
    }
}

QString controlToolTip(int id)
{
    switch (id) {
    case ControlId::TenBack:
        return QStringLiteral("10 Datensätze zurück");
    case ControlId::TenForward:
        return QStringLiteral("10 Datensätze vorwärts");
    case ControlId::Picture:
        return QStringLiteral("Bild zeigen");
    case ControlId::Sound:
        return QStringLiteral("Ton abspielen");
    case ControlId::First:
    case ControlId::Previous:
    case ControlId::Next:
    case ControlId::Last:
    case ControlId::Search:
    case ControlId::Help:
    case ControlId::Copy:
    case ControlId::Clean:
    case ControlId::Delete:
        // Runs controlForMenuItem() backwards: the first menu item that leads to this control
        // supplies the text, without its ampersand. The tool tip thus follows the menu wording,
        // and a control joins in only if it is also listed in the cases above.
        for (int index = 0; index < addressMenu().size(); ++index) {
            if (controlForMenuItem(index) == id)
                return QString(addressMenu().at(index)).remove(QLatin1Char('&'));
        }
        return {};
    default:
        return {};
    }
}

// The minimum widths matter for small fonts. The tool icons have fixed places and the last one
// ends at 544 + 32 = 576, so the strip reaches at least to 585 and the window is at least 615
// wide.
FormGeometry formGeometry(const GridMetrics& grid)
{
    FormGeometry g;
    g.window = QRect(grid.cw, grid.y(2.5), std::max(grid.x(74), 615), grid.y(27.3));
    // Built from two corner points, and QRect counts both as inside: the 39 added to the top edge
    // make a strip 40 pixels high.
    g.toolStrip = QRect(QPoint(grid.x(1.2), grid.y(0.2)), QPoint(std::max(grid.x(70), 585), grid.y(0.2) + 39));
    return g;
}

// Adds the fields in slot order and leaves out slots without one. Registry numbers therefore run
// without a gap and differ from slot numbers after the first field.
FieldRegistry addressFormRegistry(const GridMetrics& grid)
{
    FieldRegistry registry;
    for (const FormSlot& slot : formSlots()) {
        if (slot.field)
            registry.add(slot.column, slot.row, slot.maxChars, 1, grid);
    }
    return registry;
}

// Turns a registry number into its index in formSlots(): 0 stays 0, 1 becomes 2, and the last
// field, number 14, is slot 15. Negative numbers come back unchanged, and there is no upper check,
// so callers must test the range before indexing the table.
int slotForRegistryNumber(int number)
{
    // Every slot but slot 1 draws one field line.
    return number >= 1 ? number + 1 : number;
}

} // namespace kardeno
