/*
 * Shows a modal window with three buttons built from a table and turns the way it is closed into a
 * yes or no for the dialing code: accept gives true, anything else false. The ids of the table
 * become object names, by which button() finds the widgets, so signals can be connected only after
 * the loop. The window keeps a reference to the settings, which must outlive it.
 */
#include "comm/ui/DialWindow.h"

#include "comm/ui/DialogFont.h"

#include <QApplication>
#include <QPushButton>

namespace kardeno {

DialWindow::DialWindow(const AppSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("dialWindow"));
    setWindowTitle(QStringLiteral("ZEK-Kardeno wählt ..."));
    setModal(true);
    setFont(dialogFont());
    setFixedSize(430, 231);
    move(70, 5);

    struct Button {
        int id;
        const char* caption;
        int x, y, width, height;
    };
    constexpr Button Buttons[] = {
        {StartId, "&Starten des Übergabeprogramms", 70, 35, 260, 50},
        {CarryOnId, "&Weiter", 35, 145, 105, 40},
        {CancelId, "&Abbruch", 260, 145, 105, 40},
    };
    for (const Button& b : Buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QStringLiteral("dialButton%1").arg(b.id));
        button->setGeometry(b.x, b.y, b.width, b.height);
        // Qt would otherwise make whichever button has the focus the default one; this way Enter
        // stays with StartId.
        button->setAutoDefault(false);
    }
    button(StartId)->setDefault(true);
    connect(button(StartId), &QPushButton::clicked, this, [this] { startHandOverProgram(m_settings); });
    connect(button(CarryOnId), &QPushButton::clicked, this, &QDialog::accept);
    connect(button(CancelId), &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* DialWindow::button(int id) const
{
    return findChild<QPushButton*>(QStringLiteral("dialButton%1").arg(id));
}

bool DesktopDialPrompt::run(AppContext& context)
{
    QCoreApplication::processEvents();
    // Without an active modal window this is null, and the dial window has no parent.
    DialWindow window(context.settings, QApplication::activeModalWidget());
    return window.exec() == QDialog::Accepted;
}

} // namespace kardeno
