#pragma once

#include "addresswin/SubWindowServices.h"
#include "platform/SerialDevice.h"

#include <QImage>

class QWidget;

namespace kardeno {

// The surroundings of the special-data and multimedia windows on the desktop: system beep, busy cursor, the real
// serial port and the program's dial window, the open-file dialog, the sound player and the picture preview.
class DesktopSubWindowServices : public SubWindowServices {
public:
    explicit DesktopSubWindowServices(QWidget* parent) : m_parent(parent) {}
    ~DesktopSubWindowServices() override;

    void setParent(QWidget* parent) { m_parent = parent; }
    void beep() override;
    void setBusy(bool busy) override;
    SerialDevice& serialDevice() override { return m_serial; }
    DialPrompt& dialPrompt() override;
    QString chooseFile(const QString& title, const QString& filterName, const QString& pattern) override;
    void playSound(const QString& path) override;
    std::optional<QSize> loadPreview(const QString& path) override;

    // The picture that the last successful loadPreview loaded.
    const QImage& previewImage() const { return m_preview; }

private:
    QWidget* m_parent;
    QtSerialDevice m_serial;
    QImage m_preview;
    bool m_busy = false;
};

// Reads a picture for the preview; a null image when it cannot be loaded.
QImage loadPreviewPicture(const QString& path);

} // namespace kardeno
