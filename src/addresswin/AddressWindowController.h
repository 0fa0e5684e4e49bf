#pragma once

#include "addresswin/AddressFormLayout.h"
#include "addresswin/AddressWindowMode.h"
#include "gridform/GridFormController.h"
#include "platform/Alerts.h"
#include "print/range/AddressRangePrint.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace kardeno {

class AddressDatabase;
class AddressPrintHooks;
class AddressWindowServices;

// The rules of the address window: which record is shown, which field takes the keys, what every button,
// menu item and scroll event does, and what reaches the file. The window draws what this class holds and
// forwards the user's acts to it. Database failures are thrown (FileError) to the caller. A printout started
// from the window sees it as an AddressRangeWindow.
class AddressWindowController : public GridFormController, public AddressRangeWindow {
public:
    struct Options {
        AddressWindowMode mode = AddressWindowMode::Edit;
        QString title;
        QString formFile;
        std::int32_t callerArg = -1; // start record (Edit, Select; negative: a free slot) or printer slot
    };

    // Opens the database's main file and shows the start record.
    AddressWindowController(AddressDatabase& db, AddressWindowServices& services, Options options,
                            AddressPrintHooks* hooks = nullptr);

    // The user's acts beside those of every grid form.
    void menuChosen(int index) { endInput({FormEvent::Menu, index}); }
    void lineUp() { controlPressed(ControlId::Previous); }
    void lineDown() { controlPressed(ControlId::Next); }
    void pageUp() { controlPressed(ControlId::TenBack); }
    void pageDown() { controlPressed(ControlId::TenForward); }
    void thumbMoved(int position) { endInput({FormEvent::ThumbMoved, position}); } // 0..1000
    // Negative event numbers; they end the field loop and do nothing.
    void otherScrollEvent(int code) { endInput({code, 0}); }
    // Closes the files; the window is gone.
    void finish();

    // What the window shows.
    QString caption() const override;
    std::vector<GridText> labels() const override;
    QByteArray slotText(int slot) const override;
    FieldRegistry registry(const GridMetrics& grid) const override { return addressFormRegistry(grid); }
    int slotForRegistryNumber(int number) const override { return kardeno::slotForRegistryNumber(number); }
    int scrollPosition() const { return m_scrollPosition; }
    QByteArray controlText(int controlId) const;
    QByteArray zusatzCaption() const;
    std::int32_t selectedAddressIndex() const { return m_selectedAddressIndex; }
    std::int32_t currentIndex() const { return m_currentIndex; }
    AddressWindowMode mode() const { return m_options.mode; }
    const QString& title() const { return m_options.title; }
    // Called whenever the window should draw again while an act is still running (a printout showing each address).
    void setDisplayListener(std::function<void()> listener) { m_displayChanged = std::move(listener); }

    // What a printout started from the window asks of it.
    AddressDatabase& database() override { return m_db; }
    std::int32_t displayedIndex() const override { return m_currentIndex; }
    void acceptDisplayed() override;
    AddressRecord searchValues() const override;
    void showPrinting(std::int32_t index) override { showAddress(index); }
    void showDisplayedAgain(std::int32_t index) override { showAddress(index); }

    // Can the field loop stop at this slot? Slot 1 never; Firma only when the Anrede is not "Frau" and does
    // not contain "Herr".
    bool slotEnterable(int slot) const override;

protected:
    void fieldEnded(const FormEvent& event) override;
    std::optional<int> mnemonicControl(char letter) const override;
    // The record buffer follows the field as the user types; nothing reaches the file before a store.
    void storeField() override;
    void beep() override;

private:
    void startTurn();
    void enterSlot(int slot);
    int stepSlot(int slot, int direction) const;
    void dispatch(const FormEvent& event);
    void dispatchControl(int id);
    void dispatchMenu(int index);
    void navigate(std::int32_t target);
    bool storeUnlessNewSlot(); // false: the write failed (message 2 was shown)
    void reload() { m_loaded = false; }
    void mainAction();
    void search();
    void copyRecord();
    void cleanRecord();
    void deleteRecord();
    void playSound();
    void showPicture();
    void openSubWindow(bool special);
    void print(int printerSlot, const QString& formFile, bool labelMode);
    void showAddress(std::int32_t index);
    bool showsOwnNumber() const;
    void dropOwnNumberAsSearchTerm();
    void printFromMenu(int index);
    QByteArray customerNumberOf(std::int32_t index) const;
    int ask(ButtonSet buttons, Message message);

    AddressDatabase& m_db;
    AddressWindowServices& m_services;
    AddressPrintHooks* m_hooks;
    Options m_options;

    std::int32_t m_currentIndex = 0;
    std::int32_t m_selectedAddressIndex = -1;
    bool m_loaded = false;
    bool m_finished = false;
    int m_scrollPosition = 0;
    std::function<void()> m_displayChanged;
};

} // namespace kardeno
