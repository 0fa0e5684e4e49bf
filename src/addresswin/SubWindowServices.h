#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

namespace kardeno {

class DialPrompt;
class SerialDevice;

// What the special-data and multimedia windows ask of their surroundings besides the database, the message boxes
// and help. The desktop program passes the real dialogs and devices; tests pass a script.
class SubWindowServices {
public:
    virtual ~SubWindowServices() = default;
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;
    // The serial port and the dial window of "&Modem - wählen".
    virtual SerialDevice& serialDevice() = 0;
    virtual DialPrompt& dialPrompt() = 0;
    // The open-file dialog with the filters (filterName, pattern) and "Alle Dateien (*.*)"; the file must exist.
    // Empty when cancelled.
    virtual QString chooseFile(const QString& title, const QString& filterName, const QString& pattern) = 0;
    // Plays a sound file to its end; nothing when it cannot be played.
    virtual void playSound(const QString& path) = 0;
    // Loads a picture for the preview; its size in pixels, or nothing when it is no loadable bitmap.
    virtual std::optional<QSize> loadPreview(const QString& path) = 0;
};

// The path of a file name from a record when it names an existing regular file; empty otherwise (also for an
// empty name).
QString existingFile(const QByteArray& name);

} // namespace kardeno
