#pragma once

#include "addresswin/AddressWindowController.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QMenuBar;
class QPushButton;
class QScrollBar;

namespace kardeno {

class AddressFormView;

// The address window: draws what its controller holds and forwards the user's acts to it. It runs its own
// event loop until the controller asks to close. A failure inside an act closes the window and is thrown again
// by run(), after the loop has ended.
class AddressWindow : public QDialog {
    Q_OBJECT
public:
    AddressWindow(AddressWindowController& controller, QWidget* parent = nullptr);
    ~AddressWindow() override;

    // Opens the window on the database and runs it until it is closed. Returns selectedAddressIndex.
    static std::int32_t run(AddressDatabase& db, AddressWindowServices& services,
                            const AddressWindowController::Options& options, QWidget* parent);

    AddressWindowController& controller() { return m_controller; }
    AddressFormView* form() const { return m_form; }
    QPushButton* button(int controlId) const { return m_buttons.value(controlId); }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QMenuBar* menu() const { return m_menuBar; }

    void reject() override; // the close box and Esc of the dialog itself

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showState();
    void sync();
    void buildMenu();
    void buildControls();
    void scrollAction(int action);

    AddressWindowController& m_controller;
    AddressFormView* m_form = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QHash<int, QPushButton*> m_buttons;
    ModalGuard m_guard{*this};
    bool m_ending = false;
};

} // namespace kardeno
