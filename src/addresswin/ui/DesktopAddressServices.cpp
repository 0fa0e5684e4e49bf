/*
 * Carries out what the address window asks of the desktop, mostly by passing the call to a
 * platform function or by running another window over m_parent. The installed
 * AddressWindowPlatform is shared by the whole process and can replace the sound player.
 */
#include "addresswin/ui/DesktopAddressServices.h"

#include "addresswin/ui/AddressListWindow.h"
#include "addresswin/ui/CustomerSupplementWindow.h"
#include "addresswin/ui/MultimediaWindow.h"
#include "addresswin/ui/PictureWindow.h"
#include "platform/Beep.h"
#include "platform/Help.h"
#include "platform/SoundPlayer.h"
#include "print/render/BitmapFile.h"

#include <QApplication>
#include <QGuiApplication>

namespace kardeno {

namespace {
AddressWindowPlatform& platform()
{
    // A local static is built on first use, so it is ready even for a caller that runs during
    // static initialisation.
    static AddressWindowPlatform installed;
    return installed;
}
} // namespace

void setAddressWindowPlatform(AddressWindowPlatform installed)
{
    platform() = std::move(installed);
}

void DesktopAddressServices::setBusy(bool busy)
{
    // Qt stacks override cursors, so each one set needs exactly one restore. The calls true, true,
    // false set one and restore one.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool DesktopAddressServices::chooseFromList(AddressDatabase& db, const QString& listPath, std::int32_t& index)
{
    return runAddressList(db, listPath, index, m_parent);
}

void DesktopAddressServices::beep()
{
    defaultBeep();
}

void DesktopAddressServices::showHelp(const QString& keyword)
{
    showHelpTopic(keyword);
}

void DesktopAddressServices::showHelpOnHelp()
{
    // The qualifier is needed: without it the method would call itself without end.
    kardeno::showHelpOnHelp();
}

void DesktopAddressServices::playSound(const QString& path)
{
    if (platform().playSound)
        platform().playSound(path);
    else
        playSoundFile(path);
}

bool DesktopAddressServices::showPicture(const QString& path)
{
    const QImage picture = loadBitmapFile(path);
    // False means that no window was opened; true comes only after the user has closed the
    // picture.
    if (picture.isNull())
        return false;
    PictureWindow window(picture, m_parent);
    window.exec();
    return true;
}

void DesktopAddressServices::openSpecialWindow(AddressDatabase& db, std::int32_t index)
{
    SpecialDataWindow::run(db, index, m_parent);
}

void DesktopAddressServices::openMultimediaWindow(AddressDatabase& db, std::int32_t index)
{
    MultimediaWindow::run(db, index, m_parent);
}

} // namespace kardeno
