/*
 * Shows a list of addresses in a modal window and hands back the index of the picked record. Keys,
 * clicks and scrolling go through m_guard to the controller; after a key or click its outcome
 * closes the dialog or leads to refresh(), which brings title, scroll bars and view in line with
 * the controller. The functions at the end run the window over a list file, where an empty file
 * stands for the whole database. A failure trapped while the window runs is thrown again by
 * runModal().
 */
#include "addresswin/ui/AddressListWindow.h"

#include "addresswin/ui/AddressEditCommand.h"
#include "addresswin/ui/AddressListWindowView.h"
#include "db/AddressDatabase.h"
#include "db/SearchScan.h"
#include "platform/Environment.h"
#include "platform/Help.h"

#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>

namespace kardeno {

namespace {

QString printListPath(AppState& state)
{
    return workFilesDir(state) + QStringLiteral("/DruckLst.TMP");
}

// Every action that is no line or page step counts as Thumb, also the jumps to either end. The
// slider position that the caller passes along then tells where to go.
AddressListController::Scroll scrollOf(int sliderAction)
{
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub: return AddressListController::Scroll::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return AddressListController::Scroll::LineForward;
    case QAbstractSlider::SliderPageStepSub: return AddressListController::Scroll::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return AddressListController::Scroll::PageForward;
    default: return AddressListController::Scroll::Thumb;
    }
}

} // namespace

AddressListWindow::AddressListWindow(AddressDatabase& db, std::vector<std::int32_t> listIndexes, QWidget* parent)
    : QDialog(parent), m_db(db), m_controller(db, db.context().settings, std::move(listIndexes))
{
    setObjectName(QStringLiteral("addressListWindow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new AddressListView(*this, m_controller, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {m_vertical, m_horizontal}) {
        // The range is the same for every list length, so a bar position is a share of 1000 and
        // not a line number.
        bar->setRange(0, 1000);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // Keeps the keyboard with the view when a bar is clicked.
        bar->setFocusPolicy(Qt::NoFocus);
    }
    m_vertical->setObjectName(QStringLiteral("verticalScroll"));
    m_horizontal->setObjectName(QStringLiteral("horizontalScroll"));
    layout->addWidget(m_view, 0, 0);
    layout->addWidget(m_vertical, 0, 1);
    layout->addWidget(m_horizontal, 1, 0);
    buildMenu();

    connect(m_vertical, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        // When Qt emits actionTriggered, the slider position has already moved but value() has
        // not, so the new place is read here.
        const int position = m_vertical->sliderPosition();
        m_guard.run([&] { m_controller.verticalScroll(scrollOf(action), position); });
        // During a drag the bar is left alone, or the thumb could jump away from the mouse. On
        // sliderReleased, refresh() sets it to the controller's position.
        if (action != QAbstractSlider::SliderMove)
            showScrollPositions();
        m_view->update();
    });
    connect(m_vertical, &QScrollBar::sliderReleased, this, [this] { refresh(); });
    connect(m_horizontal, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        const int position = m_horizontal->sliderPosition();
        m_guard.run([&] { m_controller.horizontalScroll(scrollOf(action), position); });
        if (action != QAbstractSlider::SliderMove)
            showScrollPositions();
        m_view->update();
    });
    connect(m_horizontal, &QScrollBar::sliderReleased, this, [this] { refresh(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window starts 40 pixels in and is 40 pixels smaller, so it ends at the edges of the
        // available area: a width of 1920 gives 1880. The lower limits of 200 and 150 take over on
        // very small screens.
        setGeometry(area.x() + 40, area.y() + 40, std::max(area.width() - 40, 200), std::max(area.height() - 40, 150));
    }
    m_view->setFocus();
    refresh();
}

AddressListWindow::~AddressListWindow() = default;

void AddressListWindow::buildMenu()
{
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("listMenu"));
    // Needs the layout, which the constructor therefore creates before it calls buildMenu().
    layout()->setMenuBar(menuBar);

    QMenu* display = menuBar->addMenu(QStringLiteral("&Anzeige"));
    // An action group is exclusive by default, so checking one mode clears the one checked before.
    auto* group = new QActionGroup(this);
    const struct {
        const char* text;
        AddressListMode mode;
    } modes[] = {{"&feste Länge", AddressListMode::FixedLength},
                 {"&kompremierte Länge", AddressListMode::CompressedLength},
                 {"&echte Länge", AddressListMode::RealLength}};
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        if (i > 0)
            display->addSeparator();
        QAction* action = display->addAction(QString::fromUtf8(modes[i].text));
        action->setCheckable(true);
        action->setChecked(m_controller.displayMode() == modes[i].mode);
        group->addAction(action);
        // Copied for the lambda, which runs after the local table is gone.
        const AddressListMode mode = modes[i].mode;
        connect(action, &QAction::triggered, this, [this, mode] { chooseMode(mode); });
        // modeAction() and chooseMode() use the value of the mode as index, so the table must list
        // the modes in the order of their values, from 0 to 2.
        m_modeActions[i] = action;
    }
    QMenu* output = menuBar->addMenu(QStringLiteral("Aus&gabe"));
    m_printAction = output->addAction(QStringLiteral("&Drucken..."));
    // Until a printout of the list is installed there is nothing to choose.
    m_printAction->setEnabled(addressListPrinter() != nullptr);
    connect(m_printAction, &QAction::triggered, this, [this] { printList(); });
    QMenu* help = menuBar->addMenu(QStringLiteral("&Hilfe"));
    QAction* helpAction = help->addAction(QStringLiteral("&Hilfe"));
    helpAction->setObjectName(QStringLiteral("helpAction"));
    connect(helpAction, &QAction::triggered, this, [this] { showHelp(); });
}

QAction* AddressListWindow::modeAction(AddressListMode mode) const
{
    return m_modeActions[int(mode)];
}

void AddressListWindow::refresh()
{
    setWindowTitle(m_controller.caption());
    showScrollPositions();
    m_view->update();
}

void AddressListWindow::showScrollPositions()
{
    // Setting a slider's position counts as a move of its thumb, which would move the view to the bar's step: in
    // a list of more than 1000 entries one step spans several lines, and the highlighted entry would leave the
    // view. The bars only show where the view stands.
    const QSignalBlocker verticalQuiet(m_vertical);
    const QSignalBlocker horizontalQuiet(m_horizontal);
    m_vertical->setSliderPosition(m_controller.verticalScrollPosition());
    m_horizontal->setSliderPosition(m_controller.horizontalScrollPosition());
}

// A pick and a close both end exec(). The result code only ends the dialog; runModal() asks the
// controller whether there was a pick.
void AddressListWindow::applyOutcome(AddressListController::Outcome outcome)
{
    switch (outcome) {
    case AddressListController::Outcome::Picked: done(QDialog::Accepted); break;
    case AddressListController::Outcome::Closed: done(QDialog::Rejected); break;
    case AddressListController::Outcome::Continue: refresh(); break;
    }
}

void AddressListWindow::handleKey(AddressListController::Key key)
{
    // The guard traps a failure here, because an exception must not pass through Qt's event
    // handling.
    m_guard.run([&] { applyOutcome(m_controller.key(key)); });
}

void AddressListWindow::handleLeftClick(int y)
{
    m_guard.run([&] { applyOutcome(m_controller.leftClick(y)); });
}

void AddressListWindow::handleRightClick()
{
    m_guard.run([&] { applyOutcome(m_controller.rightClick()); });
}

void AddressListWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    refresh();
}

void AddressListWindow::reject()
{
    // Esc and the close box: closed without pick.
    done(QDialog::Rejected);
}

void AddressListWindow::chooseMode(AddressListMode mode)
{
    m_controller.setDisplayMode(mode);
    // setChecked() emits no triggered signal, so this does not call chooseMode() again.
    m_modeActions[int(mode)]->setChecked(true);
    refresh();
}

void AddressListWindow::printList()
{
    // The menu entry was enabled or disabled once, when the menu was built, so the printer is
    // looked up again at the time of use.
    AddressListPrinter* printer = addressListPrinter();
    if (!printer)
        return;
    m_guard.run([&] {
        const QString path = printListPath(m_db.context().state);
        m_controller.writePrintList(path);
        // The printout opens the database files itself; the list reads on afterwards.
        m_db.close();
        printer->printAddressList(m_db, path);
        // Has to come before refresh(), which makes the view draw again from the database.
        m_db.openMainFile();
        refresh();
    });
}

void AddressListWindow::showHelp()
{
    showHelpTopic(QStringLiteral("Adressenliste"));
}

bool AddressListWindow::runModal()
{
    exec();
    // A trapped failure goes first: picked() is asked only when the window ended without one.
    m_guard.rethrow();
    return m_controller.picked();
}

bool runAddressList(AddressDatabase& db, const QString& listPath, std::int32_t& index, QWidget* parent)
{
    // The list file is read once, before the window opens; later changes to the file do not reach
    // this list.
    AddressListWindow window(db, readCustomerList(listPath), parent);
    if (!window.runModal())
        return false;
    index = window.controller().pickedIndex();
    return true;
}

std::int32_t pickFromAddressList(AddressDatabase& db, const QString& listPath, QWidget* parent)
{
    std::int32_t index = -1;
    return runAddressList(db, listPath, index, parent) ? index : -1;
}

std::int32_t pickFromWholeDatabase(AddressDatabase& db, QWidget* parent)
{
    const QString path = customerListPath(db.context().state);
    // The empty list is deliberate: it replaces the hits of an earlier search, which would
    // otherwise limit what is shown.
    writeCustomerList(path, {});
    return pickFromAddressList(db, path, parent);
}

void runAddressListCommand(AppContext& context, QWidget* parent)
{
    std::int32_t index = -1;
    bool picked = false;
    {
        // The block ends the life of this database before runAddressWindow() creates one of its
        // own for the address window.
        AddressDatabase db(context);
        const QString path = customerListPath(context.state);
        writeCustomerList(path, {});
        // pickFromWholeDatabase() works on a database that its caller keeps; this command has its
        // own and so opens and closes the main file itself.
        db.openMainFile();
        picked = runAddressList(db, path, index, parent);
        db.close();
    }
    if (!picked)
        return;
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Edit;
    options.title = QStringLiteral("Kundenbearbeitung");
    options.callerArg = index;
    runAddressWindow(context, options, parent);
}

} // namespace kardeno
