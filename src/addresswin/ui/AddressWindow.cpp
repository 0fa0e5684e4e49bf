/*
 * Shows the address form with its menu, tool buttons and record scroll bar, and passes what the
 * user does on to the controller. Menu choices and scroll bar events wait for a zero timer and
 * then run inside act(). In the other direction the controller's display listener calls
 * showState(), which also sets the scroll bar. run() ties the lifetimes together: the controller
 * is built first, the window runs and is destroyed, and only then is the controller finished and
 * its result returned.
 */
#include "addresswin/ui/AddressWindow.h"

#include "addresswin/AddressPrintHooks.h"
#include "app/MenuTables.h"
#include "app/ui/ToolPictures.h"
#include "gridform/ui/FormPainting.h"
#include "platform/CodePage.h"

#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace kardeno {

namespace {
QFont formFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(10);
    return font;
}

// Text shown on a tool button when its picture is missing.
QString fallbackText(const char* bitmap)
{
    const QByteArray name(bitmap);
    if (name == "SUCH")
        return QStringLiteral("Such");
    if (name == "AUGE")
        return QStringLiteral("Bild");
    if (name == "OHR")
        return QStringLiteral("Ton");
    if (name == "KOPIE")
        return QStringLiteral("Kopie");
    if (name == "LEER")
        return QStringLiteral("Leer");
    // Every name not tested above ends here, so a further tool bitmap needs its own case.
    return QStringLiteral("Lösch");
}

QIcon toolIcon(const char* bitmap)
{
    const QPixmap normal = toolPicture(QLatin1String(bitmap));
    // The null icon tells buildControls() to use the fallback text instead.
    if (normal.isNull())
        return {};
    QIcon icon(normal);
    const QPixmap pressed = toolPicture(QLatin1String(bitmap) + QLatin1String("SEL"));
    // The second picture has the same name with SEL added, as in "KOPIESEL" for "KOPIE". It may be
    // missing; Qt then uses the normal picture for the active state too.
    if (!pressed.isNull())
        icon.addPixmap(pressed, QIcon::Active);
    return icon;
}
} // namespace

AddressWindow::AddressWindow(AddressWindowController& controller, QWidget* parent)
    : GridFormWindow(controller, formFont(), parent), m_controller(controller)
{
    setObjectName(QStringLiteral("addressWindow"));
    form()->setObjectName(QStringLiteral("addressForm"));
    const FormGeometry geometry = formGeometry(grid());
    m_menuBar = new QMenuBar(this);
    layout()->setMenuBar(m_menuBar);

    m_scrollBar = new QScrollBar(Qt::Vertical, form());
    m_scrollBar->setObjectName(QStringLiteral("recordScrollBar"));
    // The scale is fixed at 0 to 1000, whatever the number of records; scrollPosition() and
    // thumbMoved() both work in it.
    m_scrollBar->setRange(0, 1000);
    m_scrollBar->setPageStep(1);
    // Without tracking, dragging the thumb leaves the value unchanged until the thumb is released.
    m_scrollBar->setTracking(false);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    const int barWidth = m_scrollBar->sizeHint().width();
    // The form is widened by the bar's width, so that the bar stands to the right of the grid's
    // area and covers none of it.
    form()->setFixedSize(geometry.window.width() + barWidth, geometry.window.height());
    m_scrollBar->setGeometry(geometry.window.width(), 0, barWidth, geometry.window.height());
    form()->setBackdrop([this](QPainter& painter) {
        raisedFrame(painter, formGeometry(grid()).toolStrip);
        paintButtonPanel(painter, buttonPanel(grid()));
    });

    buildMenu();
    buildControls();
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // Acted on after the scroll bar has finished its own handling of the click.
        QTimer::singleShot(0, this, [this, action] { scrollAction(action); });
    });
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, [this] {
        // Read now and not in the timer, because showState() may move the thumb before the timer
        // fires.
        const int position = m_scrollBar->sliderPosition();
        QTimer::singleShot(0, this, [this, position] { act([&] { m_controller.thumbMoved(position); }); });
    });

    move(geometry.window.topLeft());
    // A printout shows each address while it runs; the window draws it when the progress window lets events in.
    m_controller.setDisplayListener([this] { showState(); });
    showState();
}

AddressWindow::~AddressWindow()
{
    // The listener captures this window, and the controller outlives it: run() still calls
    // finish() after the window is destroyed.
    m_controller.setDisplayListener({});
}

void AddressWindow::buildMenu()
{
    // The list is flat. The first entry, and the first one after an empty entry, opens a menu;
    // those that follow are its items. From "A", "b", "-", "c", "", "D" come the menus A and D,
    // with b, a separator and c under A.
    const QStringList& entries = addressMenu();
    QMenu* menu = nullptr;
    for (int index = 0; index < entries.size(); ++index) {
        const QString& text = entries[index];
        if (text.isEmpty()) {
            menu = nullptr;
        } else if (!menu) {
            menu = m_menuBar->addMenu(text);
        } else if (text == QLatin1String("-")) {
            menu->addSeparator();
        } else {
            QAction* action = menu->addAction(text);
            // The index is the position in the whole list, with titles, separators and empty
            // entries counted: c in the example above has 3. menuChosen() receives this number, so
            // inserting an entry shifts all the later ones.
            action->setObjectName(QStringLiteral("menuItem%1").arg(index));
            connect(action, &QAction::triggered, this, [this, index] {
                // Run after the menu has closed, so that message boxes do not stack on it.
                QTimer::singleShot(0, this, [this, index] { act([&] { m_controller.menuChosen(index); }); });
            });
        }
    }
}

void AddressWindow::buildControls()
{
    for (const FormControl& control : formControls()) {
        auto* button = new QPushButton(form());
        // Qt makes push buttons inside a QDialog automatic defaults, and Enter would then press
        // one of them.
        button->setAutoDefault(false);
        if (control.bitmap) {
            const QIcon icon = toolIcon(control.bitmap);
            if (icon.isNull()) {
                button->setText(fallbackText(control.bitmap));
                QFont small = button->font();
                small.setPointSize(7);
                button->setFont(small);
            } else {
                button->setIcon(icon);
                button->setIconSize(QSize(28, 28));
            }
        } else {
            button->setText(fromAnsi(m_controller.controlText(control.id)));
        }
        button->setToolTip(controlToolTip(control.id));
        addButton(control.id, button, controlRect(control, grid()));
    }
}

void AddressWindow::scrollAction(int action)
{
    act([&] {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            m_controller.lineUp();
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            m_controller.lineDown();
            break;
        case QAbstractSlider::SliderPageStepSub:
            m_controller.pageUp();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            m_controller.pageDown();
            break;
        case QAbstractSlider::SliderToMinimum:
            m_controller.otherScrollEvent(FormEvent::ScrolledToTop);
            break;
        case QAbstractSlider::SliderToMaximum:
            m_controller.otherScrollEvent(FormEvent::ScrolledToBottom);
            break;
        // Thumb movements also arrive as actions; they are dropped here because sliderReleased
        // reports the final position.
        default:
            break;
        }
    });
}

void AddressWindow::showState()
{
    GridFormWindow::showState();
    // Setting the value from the program must not send out signals as if the user had scrolled.
    const QSignalBlocker blocker(m_scrollBar);
    // A thumb that the user is holding is left alone; otherwise a redraw during the drag would
    // pull it away.
    if (!m_scrollBar->isSliderDown())
        m_scrollBar->setValue(m_controller.scrollPosition());
}

std::int32_t AddressWindow::run(AddressDatabase& db, AddressWindowServices& services,
                                const AddressWindowController::Options& options, QWidget* parent)
{
    AddressWindowController controller(db, services, options, addressPrintHooks());
    std::exception_ptr failure;
    {
        AddressWindow window(controller, parent);
        window.exec();
        // Copied out because the guard goes away with the window at the end of this block.
        failure = window.guard().failure();
    }
    // Keys and clicks typed while the window closed go nowhere: the window is gone and modality ends here.
    controller.finish();
    // Thrown only now, so that the window is gone and the controller is finished after a failure
    // as well.
    if (failure)
        std::rethrow_exception(failure);
    return controller.selectedAddressIndex();
}

} // namespace kardeno
