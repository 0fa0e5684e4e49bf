#pragma once

#include "addresswin/AddressWindowController.h"
#include "gridform/ui/GridFormWindow.h"

class QMenuBar;
class QScrollBar;

namespace kardeno {

// The address window: the address form with its menu, tool strip, buttons and the scroll bar over the records. It
// runs its own event loop until the controller asks to close. A failure inside an act closes the window and is
// thrown again by run(), after the loop has ended.
class AddressWindow : public GridFormWindow {
    Q_OBJECT
public:
    AddressWindow(AddressWindowController& controller, QWidget* parent = nullptr);
    ~AddressWindow() override;

    // Opens the window on the database and runs it until it is closed. Returns selectedAddressIndex.
    static std::int32_t run(AddressDatabase& db, AddressWindowServices& services,
                            const AddressWindowController::Options& options, QWidget* parent);

    AddressWindowController& controller() { return m_controller; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QMenuBar* menu() const { return m_menuBar; }

protected:
    void showState() override;

private:
    void buildMenu();
    void buildControls();
    void scrollAction(int action);

    AddressWindowController& m_controller;
    QMenuBar* m_menuBar = nullptr;
    QScrollBar* m_scrollBar = nullptr;
};

} // namespace kardeno
