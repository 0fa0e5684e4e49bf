#pragma once

#include "appointments/AppointmentDialogController.h"

class QWidget;

namespace kardeno {

// "Adresse &wählen" on the desktop: the address window in its select mode on the current database, titled
// "Adresse für Termin wählen", starting on the free slot.
class DesktopAddressChooser : public AppointmentAddressChooser {
public:
    explicit DesktopAddressChooser(AppContext& context) : m_context(context) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    std::optional<AddressRecord> chooseAddress() override;

private:
    AppContext& m_context;
    QWidget* m_parent = nullptr;
};

} // namespace kardeno
