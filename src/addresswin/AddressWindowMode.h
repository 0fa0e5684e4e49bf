#pragma once

namespace kardeno {

// What the main button of the address window does. The values are those the callers pass.
enum class AddressWindowMode {
    Edit = 0,
    Print = 2,
    Select = 3,
    Export = 4,
    LabelPrint = 5,
};

} // namespace kardeno
