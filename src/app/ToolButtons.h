#pragma once

#include <array>

namespace kardeno {

// The eleven picture buttons of the main window, in one row: control id, picture name, function key (as
// "F<n>") and the main-menu command the button runs.
struct ToolButtonSpec {
    int controlId;
    const char* picture;
    int functionKey; // n of Fn
    int menuIndex;
};

constexpr std::array<ToolButtonSpec, 11> ToolButtons{{
    {11, "ADROFF", 1, 3},
    {12, "ADRSPE", 2, 4},
    {13, "ADRKU", 3, 16},
    {14, "ADRLIST", 4, 18},
    {15, "ADRSER", 5, 29},
    {16, "ADRA4", 6, 34},
    {17, "ADRA5", 7, 35},
    {18, "ADRDLB", 8, 36},
    {19, "ADRAUF", 9, 40},
    {20, "ADRTER", 11, 42},
    {21, "ADREDI", 12, 27},
}};

constexpr int ToolButtonSize = 64;
constexpr int ToolButtonTop = 4;
constexpr int ToolButtonLeft = 4;
constexpr int ToolButtonStep = 67;

// The tool icons of the form windows (normal and selected picture), in this order.
struct ToolIconPair {
    const char* normal;
    const char* selected;
};
constexpr std::array<ToolIconPair, 6> ToolIcons{{
    {"SUCH", "SUCHSEL"},
    {"AUGE", "AUGESEL"},
    {"OHR", "OHRSEL"},
    {"LEER", "LEERSEL"},
    {"PAPIE", "PAPIESEL"},
    {"KOPIE", "KOPIESEL"},
}};
constexpr int ToolIconSize = 32;

// What a key press in the main window means.
struct MainWindowKey {
    enum Kind { Nothing, ToolButton, CloseRequest };
    Kind kind = Nothing;
    int controlId = 0; // for ToolButton
};

// qtKey is a Qt::Key value. F1..F9 press buttons 11..19, F11 button 20, F12 button 21, Esc asks to close;
// F10 and every other key mean nothing.
MainWindowKey translateMainWindowKey(int qtKey);

// The main-menu index run by tool button controlId, or -1.
int menuIndexOfToolButton(int controlId);

} // namespace kardeno
