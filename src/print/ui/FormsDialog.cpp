/*
 * Builds a dialog with one button for each entry of FormsController::Buttons and passes the clicks
 * on to the controller. A choice reaches the controller at once; closing the dialog then ends in
 * its accept or cancel. Controller calls made while the dialog is running go through m_guard,
 * because an exception must not travel through Qt's event loop; run throws it again once exec has
 * returned.
 */
#include "print/ui/FormsDialog.h"

#include "platform/Help.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kardeno {

FormsDialog::FormsDialog(FormsController& controller, QWidget* parent) : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("formsDialog"));
    setWindowTitle(QStringLiteral("Formulare"));
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    auto* forms = new QGridLayout;
    int position = 0;
    for (const FormsController::Button& button : FormsController::Buttons) {
        auto* push = new QPushButton(QString::fromUtf8(button.caption), this);
        const int id = static_cast<int>(button.setting);
        push->setObjectName(QStringLiteral("form%1").arg(id));
        // Push buttons in a dialog are auto-default, so a focused one would take the Enter key
        // from OK.
        push->setAutoDefault(false);
        // Fills two columns row by row: position 3 lands in row 1, column 1.
        forms->addWidget(push, position / 2, position % 2);
        ++position;
        // Has to be filled before showForms runs, which looks up every button here and uses the
        // pointer unchecked.
        m_buttons.insert(id, push);
        // The handler runs long after this loop, so it captures a copy of the setting.
        const FormSetting setting = button.setting;
        connect(push, &QPushButton::clicked, this, [this, setting] {
            m_guard.run([this, setting] {
                m_controller.chooseForm(setting);
                showForms();
            });
        });
    }
    layout->addLayout(forms);

    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    for (QPushButton* b : {ok, help, cancel})
        row->addWidget(b);
    layout->addLayout(row);
    ok->setFocus();
    showForms();

    connect(ok, &QPushButton::clicked, this, [this] {
        // The dialog is accepted only if the controller's accept went through the guard without
        // failure.
        if (m_guard.run([this] { m_controller.accept(); }))
            accept();
    });
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Formulare")); });
    // Escape and the close box reach the same override, so every way of dismissing the dialog
    // cancels the choices.
    connect(cancel, &QPushButton::clicked, this, &FormsDialog::reject);
}

// Each button tells which file it stands for.
void FormsDialog::showForms()
{
    for (const FormsController::Button& button : FormsController::Buttons)
        formButton(button.setting)->setToolTip(m_controller.form(button.setting));
}

void FormsDialog::reject()
{
    m_guard.run([this] { m_controller.cancel(); }); // not after a failure: the dialog is closing already
    // Stands outside the guard, so the dialog closes even if cancel fails.
    QDialog::reject();
}

void FormsDialog::run()
{
    exec();
    m_guard.rethrow();
}

} // namespace kardeno
