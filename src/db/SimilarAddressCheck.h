#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kardeno {

class AddressDatabase;

// What the similar-address check needs from the windows: a busy cursor while it scans, and the address list
// on the hits. The address window passes the real list window; tests pass a script.
class AddressListChooser {
public:
    virtual ~AddressListChooser() = default;
    virtual void setBusy(bool busy) { (void)busy; }
    // Shows the addresses of the list file; true and index := the picked record when the user picks one,
    // otherwise false and index unchanged.
    virtual bool chooseFromList(AddressDatabase& db, const QString& listPath, std::int32_t& index) = 0;
};

// Tabs become one to eight blanks, up to the next multiple of eight columns.
QByteArray expandTabs(const QByteArray& text);

// Is record r similar to the criteria q? Plz, Strasse and Ort terms must each be empty or occur in r (upper-cased,
// tabs expanded for Strasse and Ort), and at least one of the three must be filled in.
bool isSimilarAddress(const char* criteriaBytes, const char* recordBytes);

// Before a new address is stored: when the setting "Adressenvergleich" is on and db.address is a free slot,
// finds the stored addresses at the same Plz, Strasse and Ort (every index but `index` itself), asks message 45
// and shows them in the list. Returns 1 when the user picked one (index := that record), otherwise 0.
// db.address and db.newSlot are as before the call when it returns; the list file is deleted.
int similarAddressCheck(AddressDatabase& db, std::int32_t& index, const QString& listPath,
                        AddressListChooser& chooser);

} // namespace kardeno
