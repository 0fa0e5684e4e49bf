/*
 * Runs a form as a modal dialog. Signals of the view and clicks on buttons go through act() to the
 * controller, and sync() then shows the new state and closes the dialog if the controller asks for
 * it. Escape and the close box take the same path as requests, so the controller decides whether
 * the window closes. m_ending is never reset: once it is set, further acts are dropped.
 */
#include "gridform/ui/GridFormWindow.h"

#include "gridform/GridFormController.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kardeno {

namespace {
// Both measures are at least 1, because the view divides by cw to find the clicked column.
GridMetrics gridOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return GridMetrics{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.lineSpacing())};
}
} // namespace

GridFormWindow::GridFormWindow(GridFormController& controller, const QFont& font, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setModal(true);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The view must exist before buttons are added: they are its children, and grid() reads from
    // it.
    m_form = new GridFormView(controller, gridOf(font), this);
    layout->addWidget(m_form);
    connect(m_form, &GridFormView::keyTyped, this,
            [this](const KeyPress& press) { act([&] { m_controller.keyPressed(press); }); });
    connect(m_form, &GridFormView::fieldClicked, this,
            [this](int number) { act([&] { m_controller.fieldClicked(number); }); });
    connect(m_form, &GridFormView::caretClicked, this,
            [this](int column) { act([&] { m_controller.caretClicked(column); }); });
    setWindowTitle(controller.caption());
    m_form->setFocus();
}

void GridFormWindow::addButtons(const std::vector<GridButton>& buttons)
{
    for (const GridButton& b : buttons) {
        QAbstractButton* button = nullptr;
        if (b.checkBox) {
            button = new QCheckBox(QString::fromUtf8(b.caption), m_form);
        } else {
            auto* push = new QPushButton(QString::fromUtf8(b.caption), m_form);
            // In a dialog push buttons are auto-default, and Enter could press one; here Enter
            // belongs to the field loop.
            push->setAutoDefault(false);
            button = push;
        }
        if (b.toolTip)
            button->setToolTip(QString::fromUtf8(b.toolTip));
        addButton(b.id, button, b.rect(grid()));
    }
}

void GridFormWindow::addButton(int id, QAbstractButton* button, const QRect& place)
{
    // The id is written in hexadecimal with at least two digits: 11 gives "control0b".
    button->setObjectName(QStringLiteral("control%1").arg(id, 2, 16, QLatin1Char('0')));
    // A click must not take the focus from the view, or the caret would vanish and keys would no
    // longer arrive there.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(place);
    // Where Alt + letter is the form's own rule (the first control with that letter), Qt's shortcut is taken away.
    if (m_controller.pressesControlsOnAlt())
        button->setShortcut(QKeySequence());
    connect(button, &QAbstractButton::clicked, this, [this, id] { act([&] { m_controller.controlPressed(id); }); });
    m_buttons.insert(id, button);
}

void GridFormWindow::act(const std::function<void()>& action)
{
    if (m_ending)
        return;
    // After a failure the controller is not asked again: sync() is skipped and its state is not
    // shown.
    if (!m_guard.run(action)) {
        m_ending = true;
        return;
    }
    sync();
}

void GridFormWindow::showState()
{
    setWindowTitle(m_controller.caption());
    m_form->update();
}

void GridFormWindow::sync()
{
    showState();
    // An act may run inside another one, so the inner may already have ended the window; done() is
    // called once only.
    if (m_controller.closeRequested() && !m_ending) {
        // Set before done(), so that a close event arising from it is accepted and not sent to the
        // controller as a new request.
        m_ending = true;
        done(closingResult());
    }
}

// The base class is not called; the dialog ends through sync() if the controller agrees.
void GridFormWindow::reject()
{
    act([&] { m_controller.closeBoxPressed(); });
}

void GridFormWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // Ignored first, so the window stays open unless the controller asks to close.
    event->ignore();
    act([&] { m_controller.closeBoxPressed(); });
}

} // namespace kardeno
