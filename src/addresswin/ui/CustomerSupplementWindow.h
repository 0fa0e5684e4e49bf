#pragma once

#include "addresswin/CustomerSupplementController.h"
#include "addresswin/ui/SubWindow.h"

namespace kardeno {

// "Kundendatenergänzung": the window of SpecialDataController.
class SpecialDataWindow : public SubWindow {
    Q_OBJECT
public:
    explicit SpecialDataWindow(SpecialDataController& controller, QWidget* parent = nullptr);

    // Runs the window for the address at mainIndex (in the address buffer, stored) until it closes.
    static void run(AddressDatabase& db, std::int32_t mainIndex, QWidget* parent);
};

} // namespace kardeno
