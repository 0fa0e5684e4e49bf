#pragma once

#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "settings/AppSettings.h"
#include "settings/AppState.h"

namespace kardeno {

// What a command works with: the global state, the settings, and how it reaches the user and the clock.
struct AppContext {
    AppState state;
    AppSettings settings;
    AlertPresenter* alerts = nullptr;
    Clock* clock = nullptr;
};

} // namespace kardeno
