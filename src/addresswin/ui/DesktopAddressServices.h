#pragma once

#include "addresswin/AddressWindowServices.h"

#include <functional>

class QWidget;

namespace kardeno {

// The address window's surroundings on the desktop: system beep, busy cursor, the address list window, the
// picture window, the help viewer and the sound player. Sound plays through the platform's player unless another
// one is installed.
struct AddressWindowPlatform {
    std::function<void(const QString& path)> playSound; // plays to the end
};
void setAddressWindowPlatform(AddressWindowPlatform platform);

class DesktopAddressServices : public AddressWindowServices {
public:
    explicit DesktopAddressServices(QWidget* parent) : m_parent(parent) {}

    void setBusy(bool busy) override;
    bool chooseFromList(AddressDatabase& db, const QString& listPath, std::int32_t& index) override;
    void beep() override;
    void showHelp(const QString& keyword) override;
    void showHelpOnHelp() override;
    void playSound(const QString& path) override;
    bool showPicture(const QString& path) override;
    void openSpecialWindow(AddressDatabase& db, std::int32_t index) override;
    void openMultimediaWindow(AddressDatabase& db, std::int32_t index) override;

private:
    QWidget* m_parent;
    bool m_busy = false;
};

} // namespace kardeno
