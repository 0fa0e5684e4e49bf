#include "settings/SettingsFormLayout.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace kardeno {

namespace {

using B = SettingsButton;

// The buttons every settings window has, in the order they are created.
std::vector<SettingsButton> commonButtons()
{
    return {
        B{SettingsControl::Clean, " &Säubern ", {2, 0}, {21.5, 0}, {13, 0}, {2, 0}},
        B{SettingsControl::Accept, " Ü&bernehmen ", {25, 0}, {21.5, 0}, {20, 0}, {2, 0}},
        B{SettingsControl::Cancel, " &Abbruch ", {55, 0}, {21.5, 0}, {13, 0}, {2, 0}},
        B{SettingsControl::Help, "?", {2, 0}, {19, 0}, {3, 0}, {1.3, 0}},
    };
}

SettingsForm senderForm()
{
    SettingsForm form{SettingsWindowKind::Sender, "Absendereingabe", "Absender", {}, {}, {}, commonButtons(), {}};
    form.labels = {
        {"Name 1", 2, 2},      {"Name 2", 2, 3},  {"Straße", 2, 5},        {"Plz+Ort", 2, 7},
        {"Telefon", 2, 9},     {"Telefax", 35, 9}, {"BTX", 2, 10},         {"Telex", 35, 10},
        {"Bank", 2, 12},       {"BLZ", 2, 13},    {"Kontonummer", 41, 13}, {"Bank", 2, 15},
        {"BLZ", 2, 16},        {"Kontonummer", 41, 16},
    };
    // Input order: row by row, left to right.
    form.fields = {
        {13, 2, 60},  {13, 3, 60},  {13, 5, 60},  {13, 7, 60},  {13, 9, 20},  {45, 9, 20},  {13, 10, 20},
        {45, 10, 20}, {13, 12, 30}, {13, 13, 12}, {53, 13, 12}, {13, 15, 30}, {13, 16, 12}, {53, 16, 12},
    };
    // Two-line frames put Telefon and BTX, then Telefax and Telex, one after the other into the registry.
    form.frames = {
        {13, 2, 60, {0, 1}},  {13, 5, 60, {2}},      {13, 7, 60, {3}},  {13, 9, 20, {4, 6}},  {45, 9, 20, {5, 7}},
        {13, 12, 30, {8, 9}}, {53, 13, 12, {10}},    {13, 15, 30, {11, 12}}, {53, 16, 12, {13}},
    };
    return form;
}

SettingsForm generalForm()
{
    SettingsForm form{SettingsWindowKind::General, "allgemeine Einstellung", "Allgemein", {}, {}, {},
                      commonButtons(), {}};
    form.labels = {
        {"Druckerrand oben:", 2, 3},   {"Druckerrand links:", 30, 3}, {"erste Kundennummer:", 2, 6},
        {"1.Kennungsschalter:", 2, 8}, {"2.Kennungsschalter:", 2, 10}, {"3.Kennungsschalter:", 2, 12},
        {"Kundenfor. Zusatz:", 2, 14},
    };
    form.fields = {{23, 3, 2}, {50, 3, 2}, {23, 6, 15}, {23, 8, 15}, {23, 10, 15}, {23, 12, 15}, {23, 14, 15}};
    for (int slot = 0; slot < form.slotCount(); ++slot) {
        const SettingsSlot& s = form.fields[slot];
        form.frames.push_back({s.column, s.row, s.maxChars, {slot}});
    }
    form.buttons.push_back(B{SettingsControl::AddressCheck, "Adressenvergleich", {42.5, 0}, {7, 0}, {25, 0}, {1.3, 0},
                             true});
    form.checkBoxFrame = SettingsFrame{41, 6, 27, {-1, -1, -1}};
    return form;
}

SettingsForm specialForm()
{
    SettingsForm form{SettingsWindowKind::Special, "spezial Einstellung", "Spezial", {}, {}, {}, commonButtons(), {}};
    form.labels = {
        {"1. Zusatz", 2, 2},   {"2. Zusatz", 2, 4},  {"3. Zusatz", 2, 6},   {"4. Zusatz", 2, 8},
        {"Modem-Init.", 2, 10}, {"Modem-Wahl", 2, 13}, {"Übergabe an", 2, 15},
    };
    form.fields = {{15, 2, 12}, {15, 4, 12}, {15, 6, 12}, {15, 8, 12}, {15, 10, 35}, {15, 11, 35}, {15, 13, 12},
                  {15, 15, 50}};
    form.frames = {{15, 2, 12, {0}},     {15, 4, 12, {1}},  {15, 6, 12, {2}},  {15, 8, 12, {3}},
                   {15, 10, 35, {4, 5}}, {15, 13, 12, {6}}, {15, 15, 50, {7}}};
    form.buttons.push_back(B{SettingsControl::HandOver, "Übergabeprogramm &wählen", {6, 0}, {19, 0}, {28, 0}, {1.3, 0}});
    form.buttons.push_back(
        B{SettingsControl::SerialPort, "serielle Schnittstelle &einrichten", {40, 0}, {19, 0}, {28, 0}, {1.3, 0}});
    return form;
}

char upperLetter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE))
        return static_cast<char>(u & ~0x20);
    return c;
}

} // namespace

const SettingsForm& settingsForm(SettingsWindowKind kind)
{
    static const SettingsForm sender = senderForm();
    static const SettingsForm general = generalForm();
    static const SettingsForm special = specialForm();
    switch (kind) {
    case SettingsWindowKind::Sender:
        return sender;
    case SettingsWindowKind::General:
        return general;
    case SettingsWindowKind::Special:
        break;
    }
    return special;
}

int SettingsForm::slotForRegistryNumber(int number) const
{
    for (const SettingsFrame& frame : frames) {
        if (number < frame.lines())
            return number < 0 ? -1 : frame.lineSlots[number];
        number -= frame.lines();
    }
    return -1;
}

int SettingsForm::lineWidth(const SettingsFrame& frame, int line) const
{
    const int slot = frame.lineSlots[line];
    return slot >= 0 ? fields[slot].maxChars : frame.width;
}

FieldRegistry SettingsForm::registry(const GridMetrics& grid) const
{
    FieldRegistry registry;
    for (const SettingsFrame& frame : frames) {
        for (int line = 0; line < frame.lines(); ++line)
            registry.add(frame.column, frame.row + line, lineWidth(frame, line), 1, grid);
    }
    return registry;
}

std::optional<int> SettingsForm::controlForMnemonic(char letter) const
{
    const char wanted = upperLetter(letter);
    std::vector<const SettingsButton*> sorted;
    for (const SettingsButton& button : buttons)
        sorted.push_back(&button);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const SettingsButton* button : sorted) {
        if (button->id > ControlId::MaxMnemonicId)
            break;
        // Compared on the Windows-1252 bytes, where "Ü&b" has its letter right after the "&".
        const QByteArray caption = toAnsi(QString::fromUtf8(button->caption));
        for (int i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] == '&' && upperLetter(caption[i + 1]) == wanted)
                return button->id;
        }
    }
    return std::nullopt;
}

QRect settingsButtonRect(const SettingsButton& button, const GridMetrics& grid)
{
    auto length = [](const GridLength& l, int unit) { return static_cast<int>(l.units * unit) + l.pixels; };
    return QRect(length(button.x, grid.cw), length(button.y, grid.lh), length(button.width, grid.cw),
                 length(button.height, grid.lh));
}

SettingsGeometry settingsGeometry(const GridMetrics& grid)
{
    SettingsGeometry g;
    g.window = QRect(grid.cw, grid.y(2.5), grid.x(72), grid.y(27));
    g.buttonPanel = QRect(QPoint(grid.x(1.2), grid.y(18.65)), QPoint(grid.x(70), grid.y(23.75)));
    g.buttonBevel = grid.lh / 3;
    g.strip = QRect(QPoint(grid.x(1.5), grid.y(18.8)), QPoint(grid.x(69.5), grid.y(20.5)));
    return g;
}

} // namespace kardeno
