/*
 * Builds the three settings forms as constant tables on the character grid and derives registry,
 * outlines and window place from them. A field has two numbers: its slot, the index in fields, and
 * its registry number, counted line by line through frames. registry() and slotForRegistryNumber()
 * walk frames in the same order, so an entry's number leads back to the slot edited on that line.
 */
#include "settings/SettingsFormLayout.h"

namespace kardeno {

namespace {

using B = GridButton;

// The two numberings part in the frame at column 13, row 9: it holds slots 4 and 6, so registry
// numbers 4 and 5 edit slots 4 and 6, while 6 and 7 edit slots 5 and 7. Line n of a frame lies at
// row + n, so its slots must share its column and sit in consecutive rows.
SettingsForm senderForm()
{
    SettingsForm form{SettingsWindowKind::Sender, "Absendereingabe", "Absender", {}, {}, {}, panelButtons(), {}};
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
                      panelButtons(), {}};
    form.labels = {
        {"Druckerrand oben:", 2, 3},   {"Druckerrand links:", 30, 3}, {"erste Kundennummer:", 2, 6},
        {"1.Kennungsschalter:", 2, 8}, {"2.Kennungsschalter:", 2, 10}, {"3.Kennungsschalter:", 2, 12},
        {"Kundenfor. Zusatz:", 2, 14},
    };
    form.fields = {{23, 3, 2}, {50, 3, 2}, {23, 6, 15}, {23, 8, 15}, {23, 10, 15}, {23, 12, 15}, {23, 14, 15}};
    // One frame per slot, in slot order: in this form the registry number equals the slot.
    for (int slot = 0; slot < form.slotCount(); ++slot) {
        const SettingsSlot& s = form.fields[slot];
        form.frames.push_back({s.column, s.row, s.maxChars, {slot}});
    }
    form.buttons.push_back(
        B{SettingsControl::AddressCheck, "Adressenvergleich", {42.5, 0}, {7, 0}, {25, 0}, {1.3, 0}, nullptr, true});
    // Three lines without slots outline rows 6 to 8; the -1 makes lineWidth() fall back to the
    // frame's width of 27.
    form.checkBoxFrame = SettingsFrame{41, 6, 27, {-1, -1, -1}};
    return form;
}

SettingsForm specialForm()
{
    SettingsForm form{SettingsWindowKind::Special, "spezial Einstellung", "Spezial", {}, {}, {}, panelButtons(), {}};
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

} // namespace

const SettingsForm& settingsForm(SettingsWindowKind kind)
{
    // The first call builds all three forms, whichever kind is asked for; the returned reference
    // stays valid until the program ends.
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

// A frame drawn round a check box has no slots; its lines are as wide as the frame.
std::vector<QRect> SettingsForm::inputFrames(const GridMetrics& grid) const
{
    std::vector<QRect> rects;
    auto frameOf = [&](const SettingsFrame& frame) {
        FieldRegistry lines;
        bool sameWidth = true;
        for (int line = 0; line < frame.lines(); ++line) {
            lines.add(frame.column, frame.row + line, lineWidth(frame, line), 1, grid);
            sameWidth = sameWidth && lineWidth(frame, line) == lineWidth(frame, 0);
        }
        // First and last line united span the lines between, so a frame needs at least one line.
        // The sender's frame with slots 8 and 9 is 30 and 12 characters wide and gets two
        // outlines.
        if (sameWidth) {
            rects.push_back(lines.rect(0).united(lines.rect(lines.size() - 1)));
            return;
        }
        for (int line = 0; line < lines.size(); ++line)
            rects.push_back(lines.rect(line));
    };
    if (checkBoxFrame)
        frameOf(*checkBoxFrame);
    for (const SettingsFrame& frame : frames)
        frameOf(frame);
    return rects;
}

QRect settingsWindowRect(const GridMetrics& grid)
{
    // The last two arguments are width and height, not the lower right corner.
    return QRect(grid.cw, grid.y(2.5), grid.x(72), grid.y(27));
}

} // namespace kardeno
