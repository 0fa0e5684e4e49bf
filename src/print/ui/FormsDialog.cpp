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
        push->setAutoDefault(false);
        forms->addWidget(push, position / 2, position % 2);
        ++position;
        m_buttons.insert(id, push);
        const FormSetting setting = button.setting;
        connect(push, &QPushButton::clicked, this, [this, setting] {
            guarded([this, setting] {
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
        guarded([this] { m_controller.accept(); });
        if (!m_failure)
            accept();
    });
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Formulare")); });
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
    if (!m_failure)
        guarded([this] { m_controller.cancel(); });
    QDialog::reject();
}

void FormsDialog::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        m_failure = std::current_exception();
        QDialog::reject();
    }
}

void FormsDialog::run()
{
    exec();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace kardeno
