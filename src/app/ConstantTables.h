#pragma once

#include <array>

namespace kardeno {

// Maximum input lengths of the sender fields.
constexpr std::array<int, 14> SenderFieldWidths{60, 60, 60, 60, 20, 20, 20, 20, 30, 12, 12, 30, 12, 12};
// Days of the months 1 to 12 (index 0 unused); February always has 28.
constexpr std::array<int, 13> DaysPerMonth{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct Rgb {
    int red;
    int green;
    int blue;
    bool isNone() const { return red < 0; }
};

// Text and background colours chosen by index; 9 is "no colour".
constexpr std::array<Rgb, 10> ColourPalette{{
    {192, 192, 192}, // 0 light grey
    {192, 192, 192}, // 1 light grey
    {0, 0, 0},       // 2 black
    {200, 0, 0},     // 3 dark red
    {0, 0, 255},     // 4 blue
    {0, 0, 0},       // 5
    {255, 255, 255}, // 6 white
    {0, 0, 0},       // 7
    {255, 255, 0},   // 8 yellow
    {-1, -1, -1},    // 9 no colour
}};

// Colours of frames and window backgrounds.
constexpr std::array<Rgb, 9> FrameColours{{
    {255, 255, 255},
    {192, 192, 192},
    {0, 0, 255},
    {192, 192, 192},
    {255, 0, 0},
    {150, 150, 150},
    {255, 255, 255},
    {0, 0, 0},
    {150, 150, 150},
}};

} // namespace kardeno
