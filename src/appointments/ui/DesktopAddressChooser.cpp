/*
 * Lets the user pick an address in the address window and returns it as a copy, because the
 * database object lives only for this call; a negative result gives nothing.
 */
#include "appointments/ui/DesktopAddressChooser.h"

#include "addresswin/AddressWindowOpener.h"
#include "db/AddressDatabase.h"

namespace kardeno {

std::optional<AddressRecord> DesktopAddressChooser::chooseAddress()
{
    AddressDatabase db(m_context);
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Select;
    options.title = QStringLiteral("Adresse für Termin wählen");
    options.callerArg = -1;
    if (openAddressWindow(db, options, m_parent) < 0)
        return std::nullopt;
    return db.address; // the address buffer holds the chosen address
}

} // namespace kardeno
