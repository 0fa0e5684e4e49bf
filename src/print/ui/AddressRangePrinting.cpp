/*
 * Connects the print commands of the address window with the desktop's dialogs. printAddressRange
 * creates a DesktopRangeDialogs and hands it to the free function of the same name, which reaches
 * the range dialog, the progress window, the printer catalog and the messages through it. Both
 * hooks also hold a GiveBackActivation, which returns the focus to the calling window at the end.
 */
#include "print/ui/AddressRangePrinting.h"

#include "db/AddressDatabase.h"
#include "platform/Beep.h"
#include "print/ui/FormFileDialogs.h"
#include "print/ui/PrintRangeDialog.h"
#include "print/ui/ProgressWindow.h"
#include "print/ui/QtPrintDialogs.h"

#include <QApplication>
#include <QPointer>

namespace kardeno {
namespace {

class DesktopRangeDialogs : public AddressRangeDialogs {
public:
    DesktopRangeDialogs(AppContext& context, QWidget* parent)
        : m_context(context), m_parent(parent), m_dialogs(parent), m_progress(parent)
    {
    }

    std::optional<PrintRangeResult> askRange(int slot, int copies, const RangePreview& preview) override
    {
        // The slots, the controller and the dialog are made anew for each question and live until
        // run returns, while the catalog and the print dialogs are members shared by the whole
        // printout.
        PrinterSlots printerSlots(m_context.settings, m_catalog, m_dialogs);
        PrintRangeController controller(printerSlots, slot);
        PrintRangeDialog dialog(controller, copies, m_parent);
        dialog.setPreview(preview);
        return dialog.run();
    }
    // This pointer and the one from catalog lead to members, so they are valid only as long as
    // this object lives.
    PrintProgressWindow* progressWindow() override { return &m_progress; }
    PrinterCatalog* catalog() override { return &m_catalog; }
    void nothingPrinted() override { defaultBeep(); }
    void reportFailure(const QString& text) override
    {
        if (m_context.alerts)
            m_context.alerts->alertBox(IconStop, text, 1, QStringLiteral(" &OK "));
    }

private:
    AppContext& m_context;
    QWidget* m_parent;
    CupsPrinterCatalog m_catalog;
    QtPrintDialogs m_dialogs;
    ProgressWindow m_progress;
};

// The window that opened the dialogs of a printout takes the keys again once they are closed, so that its menu
// keys work at once (without a window manager nobody else hands the focus back).
class GiveBackActivation {
public:
    // The window has to be noted before a dialog opens, since afterwards the dialog would be the
    // active window.
    GiveBackActivation() : m_window(QApplication::activeWindow()) {}
    ~GiveBackActivation()
    {
        // The QPointer turns null if the window is deleted in the meantime, and a window hidden by
        // then is left alone.
        if (m_window && m_window->isVisible())
            m_window->activateWindow();
    }
    QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void DesktopAddressPrintHooks::printAddressRange(AddressRangeWindow& window, int printerSlot,
                                                 const QString& formFile, bool labelMode)
{
    // Has to stay the first local: destruction runs in reverse order, so the dialogs and the
    // progress window are gone before the focus goes back.
    const GiveBackActivation activation;
    DesktopRangeDialogs dialogs(window.database().context(), activation.window());
    kardeno::printAddressRange(window, dialogs, printerSlot, formFile, labelMode);
}

QString DesktopAddressPrintHooks::chooseFormFile()
{
    const GiveBackActivation activation;
    FormFileDialogs dialogs(activation.window());
    return dialogs.chooseFormFile(QString());
}

} // namespace kardeno
