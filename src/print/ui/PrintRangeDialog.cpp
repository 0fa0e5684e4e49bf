#include "print/ui/PrintRangeDialog.h"

#include "platform/Help.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kardeno {

PrintRangeDialog::PrintRangeDialog(PrintRangeController& controller, int copies, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("printRangeDialog"));
    setWindowTitle(QStringLiteral("Drucker-Dialog"));
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Druckbereich"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const QString captions[5] = {QStringLiteral("&nur diese Adresse (nur)"), QStringLiteral("alle du&rchsuchen"),
                                 QStringLiteral("ab dieser Adressen alle d&urchsuchen"),
                                 QStringLiteral("alle Adressen a&b dieser"), QStringLiteral("a&lle Adressen")};
    for (int i = 0; i < 5; ++i) {
        m_ranges[i] = new QRadioButton(captions[i], group);
        m_ranges[i]->setObjectName(QStringLiteral("range%1").arg(i));
        groupLayout->addWidget(m_ranges[i]);
    }
    m_ranges[1]->setChecked(true);
    layout->addWidget(group);

    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(new QLabel(QStringLiteral("Anzahl der Kopien:"), this));
    m_copies = new QLineEdit(QString::number(copies), this);
    m_copies->setObjectName(QStringLiteral("copiesField"));
    copiesRow->addWidget(m_copies);
    layout->addLayout(copiesRow);

    auto* buttons = new QHBoxLayout;
    auto* setup = new QPushButton(QStringLiteral("Drucker &Einrichtung"), this);
    setup->setObjectName(QStringLiteral("setupButton"));
    setup->setAutoDefault(false);
    auto* print = new QPushButton(QStringLiteral("&Drucken"), this);
    print->setObjectName(QStringLiteral("printButton"));
    print->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    for (QPushButton* b : {setup, print, help, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    print->setFocus();

    connect(setup, &QPushButton::clicked, this, [this] { m_guard.run([this] { m_controller.setUpPrinter(); }); });
    connect(print, &QPushButton::clicked, this, [this] {
        const bool printed = m_guard.run([this] {
            int checked = -1;
            for (int i = 0; i < 5; ++i) {
                if (m_ranges[i]->isChecked())
                    checked = i;
            }
            m_result = m_controller.print(checked, m_copies->text());
        });
        if (printed)
            accept();
    });
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Druckerdialog")); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<PrintRangeResult> PrintRangeDialog::run()
{
    exec();
    m_guard.rethrow();
    return m_result;
}

} // namespace kardeno
