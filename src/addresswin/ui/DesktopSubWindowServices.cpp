/*
 * Carries out what the sub-window controllers ask of the desktop, and keeps the busy flag and the
 * preview image between calls. loadPreview() stores the image but returns only its size; painting
 * fetches the image itself through previewImage().
 */
#include "addresswin/ui/DesktopSubWindowServices.h"

#include "comm/DialAddress.h"
#include "platform/Beep.h"
#include "platform/SoundPlayer.h"
#include "platform/ui/FileChoice.h"
#include "print/render/BitmapFile.h"

#include <QCursor>
#include <QGuiApplication>

namespace kardeno {

QImage loadPreviewPicture(const QString& path)
{
    return loadBitmapFile(path);
}

DesktopSubWindowServices::~DesktopSubWindowServices()
{
    // Takes back a wait cursor that is still set, for example when an exception ends the window's
    // run; otherwise it does nothing.
    setBusy(false);
}

void DesktopSubWindowServices::beep()
{
    defaultBeep();
}

void DesktopSubWindowServices::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

DialPrompt& DesktopSubWindowServices::dialPrompt()
{
    // Stands in while no dial prompt is installed, so that there is an object to refer to in
    // either case.
    static CarryOnPrompt withoutWindow;
    DialPrompt* installed = kardeno::dialPrompt();
    return installed ? *installed : withoutWindow;
}

QString DesktopSubWindowServices::chooseFile(const QString& title, const QString& filterName, const QString& pattern)
{
    return chooseExistingFile(m_parent, title, filterName, pattern);
}

void DesktopSubWindowServices::playSound(const QString& path)
{
    playSoundFile(path);
}

std::optional<QSize> DesktopSubWindowServices::loadPreview(const QString& path)
{
    m_preview = loadPreviewPicture(path);
    // The stored image has been replaced by now even if loading failed.
    if (m_preview.isNull())
        return std::nullopt;
    return m_preview.size();
}

} // namespace kardeno
