#pragma once

#include "addresswin/AddressListController.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>

#include <cstdint>
#include <exception>

class QAction;
class QScrollBar;

namespace kardeno {

class AddressDatabase;
struct AppContext;
class AddressListView;

// The address list: one line per listed address, a menu with the three display modes, printing and help,
// and scroll bars. Draws what its controller says and hands keys, clicks and scrolling to it.
class AddressListWindow : public QDialog {
    Q_OBJECT
public:
    AddressListWindow(AddressDatabase& db, std::vector<std::int32_t> listIndexes, QWidget* parent = nullptr);
    ~AddressListWindow() override;

    AddressListController& controller() { return m_controller; }
    AddressListView* view() const { return m_view; }
    QScrollBar* verticalBar() const { return m_vertical; }
    QScrollBar* horizontalBar() const { return m_horizontal; }
    QAction* modeAction(AddressListMode mode) const;
    QAction* printAction() const { return m_printAction; }

    // Runs the window until a pick, Esc, a right click or the close box; rethrows a failure that ended it.
    bool runModal();

    // Acts forwarded by the view; every failure closes the window and is handed on by runModal().
    void handleKey(AddressListController::Key key);
    void handleLeftClick(int y);
    void handleRightClick();
    void refresh();
    // A failure while drawing: the window closes once the paint event is over.
    void failLater(std::exception_ptr failure) { m_guard.failLater(failure); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void buildMenu();
    void chooseMode(AddressListMode mode);
    void printList();
    void showHelp();
    void applyOutcome(AddressListController::Outcome outcome);
    void showScrollPositions();

    AddressDatabase& m_db;
    AddressListController m_controller;
    AddressListView* m_view = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QAction* m_modeActions[3] = {};
    QAction* m_printAction = nullptr;
    ModalGuard m_guard{*this};
};

// Shows the addresses of the list file (every record when the file is empty or missing). Returns true and
// sets index to the picked record on a pick; otherwise index keeps its value. The caller keeps the database.
bool runAddressList(AddressDatabase& db, const QString& listPath, std::int32_t& index, QWidget* parent = nullptr);
// The same, returning the picked record index or -1 when nothing was picked.
std::int32_t pickFromAddressList(AddressDatabase& db, const QString& listPath, QWidget* parent = nullptr);
// The whole database: writes an empty "KundenList.TMP" first, then shows every record.
std::int32_t pickFromWholeDatabase(AddressDatabase& db, QWidget* parent = nullptr);

// Main menu "&Liste..." (F4): every record of the database in the list; a picked address opens in the address
// window in Edit mode with the title "Kundenbearbeitung".
void runAddressListCommand(AppContext& context, QWidget* parent);

} // namespace kardeno
