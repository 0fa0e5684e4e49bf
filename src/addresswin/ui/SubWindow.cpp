#include "addresswin/ui/SubWindow.h"

#include "addresswin/ui/SubWindowView.h"
#include "platform/ui/SystemFont.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kardeno {

SubWindow::SubWindow(SubWindowController& controller, GeometryOf geometryOf, RegistryOf registryOf, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setModal(true);
    setFont(systemFixedFont());
    const QFontMetrics metrics(font());
    const GridMetrics grid{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.lineSpacing())};
    const SubWindowGeometry geometry = geometryOf(grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new SubWindowView(controller, grid, geometry, registryOf(grid), this);
    layout->addWidget(m_form);

    for (const SubWindowButton& b : controller.buttons()) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), m_form);
        button->setObjectName(QStringLiteral("control%1").arg(b.id, 2, 16, QLatin1Char('0')));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setGeometry(subWindowButtonRect(b, grid));
        if (b.id == SubWindowControl::Help)
            button->setToolTip(QStringLiteral("Hilfe"));
        // Alt + letter is the window's own rule (the first control with that letter), not Qt's.
        button->setShortcut(QKeySequence());
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { act([&] { m_controller.controlPressed(id); }); });
        m_buttons.insert(id, button);
    }
    connect(m_form, &SubWindowView::keyTyped, this,
            [this](const KeyPress& press) { act([&] { m_controller.keyPressed(press); }); });
    connect(m_form, &SubWindowView::fieldClicked, this,
            [this](int number) { act([&] { m_controller.fieldClicked(number); }); });
    connect(m_form, &SubWindowView::caretClicked, this,
            [this](int column) { act([&] { m_controller.caretClicked(column); }); });

    move(geometry.window.topLeft());
    m_form->setFocus();
    sync();
}

const GridMetrics& SubWindow::grid() const
{
    return m_form->grid();
}

void SubWindow::act(const std::function<void()>& action)
{
    if (m_ending)
        return;
    if (!m_guard.run(action)) {
        m_ending = true;
        return;
    }
    sync();
}

void SubWindow::sync()
{
    setWindowTitle(m_controller.caption());
    m_form->update();
    if (m_controller.closeRequested() && !m_ending) {
        m_ending = true;
        done(QDialog::Accepted);
    }
}

void SubWindow::reject()
{
    act([&] { m_controller.closeBoxPressed(); });
}

void SubWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    event->ignore();
    act([&] { m_controller.closeBoxPressed(); });
}

} // namespace kardeno
