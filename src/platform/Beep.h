#pragma once

#include <functional>

namespace kardeno {

// The default beep. Batch mode stays silent; the desktop program installs the system beep at start-up and
// tests install a counter.
void defaultBeep();
void setBeepHandler(std::function<void()> handler);

} // namespace kardeno
