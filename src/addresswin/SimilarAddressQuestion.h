#pragma once

#include <QString>

#include <cstdint>

namespace kardeno {

class AddressDatabase;

// What the similar-address check and the search need from the windows: a busy cursor while they scan, and the
// address list on the hits. The address window passes the real list window; tests pass a script.
class AddressListChooser {
public:
    virtual ~AddressListChooser() = default;
    virtual void setBusy(bool busy) { (void)busy; }
    // Shows the addresses of the list file; true and index := the picked record when the user picks one,
    // otherwise false and index unchanged.
    virtual bool chooseFromList(AddressDatabase& db, const QString& listPath, std::int32_t& index) = 0;
};

// Before a new address is stored: when the setting "Adressenvergleich" is on and db.address is a free slot, the
// stored addresses at the same Plz, Strasse and Ort (every index but `index` itself) are found, message 45 asks
// whether to see them, and the list shows them. Returns 1 when the user picked one (index := that record),
// otherwise 0. db.address and db.newSlot are as before the call when it returns; the list file is deleted.
int similarAddressCheck(AddressDatabase& db, std::int32_t& index, const QString& listPath,
                        AddressListChooser& chooser);

} // namespace kardeno
