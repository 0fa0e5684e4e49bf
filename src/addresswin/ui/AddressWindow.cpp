#include "addresswin/ui/AddressWindow.h"

#include "addresswin/AddressPrintHooks.h"
#include "addresswin/ui/AddressFormView.h"
#include "app/MenuTables.h"
#include "app/ui/ToolPictures.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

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

GridMetrics gridOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return GridMetrics{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.lineSpacing())};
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
    return QStringLiteral("Lösch");
}

QIcon toolIcon(const char* bitmap)
{
    const QPixmap normal = toolPicture(QLatin1String(bitmap));
    if (normal.isNull())
        return {};
    QIcon icon(normal);
    const QPixmap pressed = toolPicture(QLatin1String(bitmap) + QLatin1String("SEL"));
    if (!pressed.isNull())
        icon.addPixmap(pressed, QIcon::Active);
    return icon;
}
} // namespace

AddressWindow::AddressWindow(AddressWindowController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("addressWindow"));
    setModal(true);
    setFont(formFont());
    const GridMetrics grid = gridOf(font());
    const FormGeometry geometry = formGeometry(grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);

    m_form = new AddressFormView(controller, grid, this);
    m_scrollBar = new QScrollBar(Qt::Vertical, m_form);
    m_scrollBar->setObjectName(QStringLiteral("recordScrollBar"));
    m_scrollBar->setRange(0, 1000);
    m_scrollBar->setPageStep(1);
    m_scrollBar->setTracking(false);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_form->setFixedSize(geometry.window.width() + barWidth, geometry.window.height());
    m_scrollBar->setGeometry(geometry.window.width(), 0, barWidth, geometry.window.height());
    layout->addWidget(m_form);

    buildMenu();
    buildControls();
    connect(m_form, &AddressFormView::keyTyped, this,
            [this](const KeyPress& press) { act([&] { m_controller.keyPressed(press); }); });
    connect(m_form, &AddressFormView::fieldClicked, this,
            [this](int number) { act([&] { m_controller.fieldClicked(number); }); });
    connect(m_form, &AddressFormView::caretClicked, this,
            [this](int column) { act([&] { m_controller.caretClicked(column); }); });
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // Acted on after the scroll bar has finished its own handling of the click.
        QTimer::singleShot(0, this, [this, action] { scrollAction(action); });
    });
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, [this] {
        const int position = m_scrollBar->sliderPosition();
        QTimer::singleShot(0, this, [this, position] { act([&] { m_controller.thumbMoved(position); }); });
    });

    move(geometry.window.topLeft());
    m_form->setFocus();
    // A printout shows each address while it runs; the window draws it when the progress window lets events in.
    m_controller.setDisplayListener([this] { showState(); });
    sync();
}

AddressWindow::~AddressWindow()
{
    m_controller.setDisplayListener({});
}

void AddressWindow::buildMenu()
{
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
    const GridMetrics& grid = m_form->grid();
    for (const FormControl& control : formControls()) {
        auto* button = new QPushButton(m_form);
        button->setObjectName(QStringLiteral("control%1").arg(control.id, 2, 16, QLatin1Char('0')));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setGeometry(controlRect(control, grid));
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
        // Alt + letter is the window's own rule (the first control with that letter), not Qt's.
        button->setShortcut(QKeySequence());
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] { act([&] { m_controller.controlPressed(id); }); });
        m_buttons.insert(id, button);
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
        default:
            break;
        }
    });
}

void AddressWindow::act(const std::function<void()>& action)
{
    if (m_ending)
        return;
    if (!m_guard.run(action)) {
        m_ending = true;
        return;
    }
    sync();
}

void AddressWindow::showState()
{
    setWindowTitle(m_controller.caption());
    const QSignalBlocker blocker(m_scrollBar);
    if (!m_scrollBar->isSliderDown())
        m_scrollBar->setValue(m_controller.scrollPosition());
    m_form->update();
}

void AddressWindow::sync()
{
    showState();
    if (m_controller.closeRequested() && !m_ending) {
        m_ending = true;
        done(QDialog::Accepted);
    }
}

void AddressWindow::reject()
{
    act([&] { m_controller.closeBoxPressed(); });
}

void AddressWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    event->ignore();
    act([&] { m_controller.closeBoxPressed(); });
}

std::int32_t AddressWindow::run(AddressDatabase& db, AddressWindowServices& services,
                                const AddressWindowController::Options& options, QWidget* parent)
{
    AddressWindowController controller(db, services, options, addressPrintHooks());
    std::exception_ptr failure;
    {
        AddressWindow window(controller, parent);
        window.exec();
        failure = window.m_guard.failure();
    }
    // Keys and clicks typed while the window closed go nowhere: the window is gone and modality ends here.
    controller.finish();
    if (failure)
        std::rethrow_exception(failure);
    return controller.selectedAddressIndex();
}

} // namespace kardeno
