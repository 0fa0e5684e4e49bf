/*
 * Shows a modal dialog with one radio button and one copy field per printer slot, and hands the
 * button presses to the PrinterSetupController. Work that can fail goes through m_guard, so run()
 * can throw the failure once exec() has returned. Slots are counted from 1 towards the controller
 * and from 0 in the widget arrays. Closing, whether accepted or rejected, ends in done().
 */
#include "print/ui/PrinterSetupDialog.h"

#include "platform/Help.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kardeno {

PrinterSetupDialog::PrinterSetupDialog(PrinterSetupController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("printerSetupDialog"));
    setWindowTitle(QStringLiteral("Druckereinrichtung"));
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Druckerwahl                           Kopien"), this);
    auto* grid = new QGridLayout(group);
    const auto texts = m_controller.copyTexts();
    for (int slot = 1; slot <= PrinterSlotCount; ++slot) {
        auto* radio = new QRadioButton(slotCaption(slot), group);
        radio->setObjectName(QStringLiteral("slot%1").arg(slot));
        auto* edit = new QLineEdit(texts[slot - 1], group);
        edit->setObjectName(QStringLiteral("copies%1").arg(slot));
        // Limits the length only; whatever is typed, digits or not, goes to the controller as
        // text.
        edit->setMaxLength(5);
        grid->addWidget(radio, slot - 1, 0);
        grid->addWidget(edit, slot - 1, 1);
        m_slots[slot - 1] = radio;
        m_copies[slot - 1] = edit;
    }
    // One slot is checked from the start, so "&Einrichtung" has a printer to work on.
    m_slots[0]->setChecked(true);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        // QDialog would otherwise let Enter in a copy field press one of these buttons.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* setup = addButton(QStringLiteral("&Einrichtung"), "setupButton");
    QPushButton* accept = addButton(QStringLiteral("&Übernehmen"), "acceptButton");
    QPushButton* help = addButton(QStringLiteral("&Hilfe"), "helpButton");
    QPushButton* cancel = addButton(QStringLiteral("&Abbruch"), "cancelButton");
    layout->addLayout(buttons);

    connect(setup, &QPushButton::clicked, this,
            [this] { m_guard.run([this] { m_controller.setUpPrinter(checkedSlot()); }); });
    // The dialog closes as accepted only if the guard reports success for the whole step; texts[0]
    // belongs to slot 1, as in copyTexts().
    connect(accept, &QPushButton::clicked, this, [this] {
        const bool accepted = m_guard.run([this] {
            std::array<QString, PrinterSlotCount> texts;
            for (int i = 0; i < PrinterSlotCount; ++i)
                texts[i] = m_copies[i]->text();
            m_controller.accept(texts);
        });
        if (accepted)
            QDialog::accept();
    });
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Drucker einrichten")); });
    connect(cancel, &QPushButton::clicked, this, &PrinterSetupDialog::reject);
}

// Turns the array index into the slot number: with m_slots[2] checked the result is 3. Slot 1
// stands in if none is checked.
int PrinterSetupDialog::checkedSlot() const
{
    for (int i = 0; i < PrinterSlotCount; ++i) {
        if (m_slots[i]->isChecked())
            return i + 1;
    }
    return 1;
}

// Esc and the window's close button arrive here as well as "&Abbruch", so the controller's
// cancel() is run for them too.
void PrinterSetupDialog::reject()
{
    m_guard.run([this] { m_controller.cancel(); }); // not after a failure: the dialog is closing already
    QDialog::reject();
}

// The help window opened from the dialog closes with it.
void PrinterSetupDialog::done(int result)
{
    // QDialog's accept() and reject() both end in done(), so this one place covers both.
    closeHelp();
    QDialog::done(result);
}

void PrinterSetupDialog::run()
{
    exec();
    // An exception must not pass through Qt's event loop, so it is thrown only after exec() has
    // returned.
    m_guard.rethrow();
}

} // namespace kardeno
