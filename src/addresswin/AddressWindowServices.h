#pragma once

#include "addresswin/SimilarAddressQuestion.h"

#include <QString>

#include <cstdint>

namespace kardeno {

class AddressDatabase;

// What the address window asks of its surroundings besides the database and the message boxes: the beep, the
// busy cursor, help, the address list, sound and picture, and the special-data and multimedia windows. The
// desktop program passes the real windows; tests pass a script. The address list comes through
// AddressListChooser (busy cursor and list window).
class AddressWindowServices : public AddressListChooser {
public:
    virtual void beep() = 0;
    virtual void showHelp(const QString& keyword) = 0;
    virtual void showHelpOnHelp() = 0;
    // Plays a sound file to its end; nothing when it cannot be played.
    virtual void playSound(const QString& path) = 0;
    // Shows the picture in its own window until that is closed; false when the file is no loadable bitmap.
    virtual bool showPicture(const QString& path) = 0;
    virtual void openSpecialWindow(AddressDatabase& db, std::int32_t index) = 0;
    virtual void openMultimediaWindow(AddressDatabase& db, std::int32_t index) = 0;
};

} // namespace kardeno
