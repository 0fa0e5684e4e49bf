#include "appointments/ui/DesktopAddressChooser.h"

#include "addresswin/ui/AddressWindow.h"
#include "addresswin/ui/DesktopAddressServices.h"
#include "db/AddressDatabase.h"

namespace kardeno {

std::optional<AddressRecord> DesktopAddressChooser::chooseAddress()
{
    AddressDatabase db(m_context);
    DesktopAddressServices services(m_parent);
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Select;
    options.title = QStringLiteral("Adresse für Termin wählen");
    options.callerArg = -1;
    if (AddressWindow::run(db, services, options, m_parent) < 0)
        return std::nullopt;
    return db.address; // the address buffer holds the chosen address
}

} // namespace kardeno
