#pragma once

#include <array>

namespace kardeno {

// Maximum input lengths of the address window fields, in screen order.
constexpr std::array<int, 16> AddressFieldWidths{12, 1, 12, 12, 60, 60, 25, 60, 9, 40, 20, 20, 50, 50, 15, 15};
// Maximum input lengths of the special-data fields.
constexpr std::array<int, 9> SpecialFieldWidths{20, 2, 12, 30, 30, 15, 30, 12, 12};

} // namespace kardeno
