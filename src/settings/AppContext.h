#pragma once

#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "settings/AppSettings.h"
#include "settings/AppState.h"

#include <functional>

namespace kardeno {

// What a command works with: the global state, the settings, and how it reaches the user and the clock.
struct AppContext {
    AppState state;
    AppSettings settings;
    AlertPresenter* alerts = nullptr;
    Clock* clock = nullptr;
    // Greys the main-menu items that the kind of database open forbids. The main window installs it; loadSettings
    // calls it when it has read the configuration, which may have named another database.
    std::function<void()> refreshDatabaseMenu;
    // A remark that stops nothing, such as a picture a printout goes on without. Batch mode writes it to the error
    // output; the desktop program has none (it beeps where the Parts say so).
    std::function<void(const QString& text)> remark;
};

} // namespace kardeno
