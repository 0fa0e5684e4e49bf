/*
 * Asks which addresses to print and in how many copies, and lets the controller act on the answer.
 * The choice is read from the controls only when printing or previewing starts, so nothing has to
 * be kept in step before. A successful print stores its result and closes the dialog. Setup,
 * printing and preview run under the guard, and run() throws their failure again once the loop has
 * ended, or else returns the result, which is empty if nothing was printed.
 */
#include "print/ui/PrintRangeDialog.h"

#include "platform/Beep.h"
#include "platform/Help.h"
#include "print/preview/PreviewPages.h"
#include "print/ui/PrintPreviewWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kardeno {
namespace {

struct RangeButton {
    PrintRange range;
    const char* caption;
};
// The position in this table is also the index into m_ranges and the number in the object names,
// range0 to range4. Moving an entry therefore also changes which range is preselected below.
constexpr std::array<RangeButton, 5> RangeButtons{{
    {PrintRange::Only, "&nur diese Adresse (nur)"},
    {PrintRange::SearchAll, "alle du&rchsuchen"},
    {PrintRange::SearchFrom, "ab dieser Adressen alle d&urchsuchen"},
    {PrintRange::From, "alle Adressen a&b dieser"},
    {PrintRange::All, "a&lle Adressen"},
}};

} // namespace

PrintRangeDialog::PrintRangeDialog(PrintRangeController& controller, int copies, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("printRangeDialog"));
    setWindowTitle(QStringLiteral("Drucker-Dialog"));
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Druckbereich"), this);
    auto* groupLayout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < RangeButtons.size(); ++i) {
        m_ranges[i] = new QRadioButton(QString::fromUtf8(RangeButtons[i].caption), group);
        m_ranges[i]->setObjectName(QStringLiteral("range%1").arg(i));
        groupLayout->addWidget(m_ranges[i]);
    }
    // Index 1 is SearchAll, the same range checkedRange() falls back on.
    m_ranges[1]->setChecked(true);
    layout->addWidget(group);

    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(new QLabel(QStringLiteral("Anzahl der Kopien:"), this));
    // The copies stay text here and go to the controller as they were typed.
    m_copies = new QLineEdit(QString::number(copies), this);
    m_copies->setObjectName(QStringLiteral("copiesField"));
    copiesRow->addWidget(m_copies);
    layout->addLayout(copiesRow);

    auto* buttons = new QHBoxLayout;
    auto* setup = new QPushButton(QStringLiteral("Drucker &Einrichtung"), this);
    setup->setObjectName(QStringLiteral("setupButton"));
    // Push buttons in a dialog take over Enter when they have the focus; with this off, Enter
    // stays with "&Drucken". The same holds for the others below.
    setup->setAutoDefault(false);
    auto* print = new QPushButton(QStringLiteral("&Drucken"), this);
    print->setObjectName(QStringLiteral("printButton"));
    print->setDefault(true);
    m_previewButton = new QPushButton(QStringLiteral("&Vorschau"), this);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setAutoDefault(false);
    // Stays hidden until setPreview() supplies a function that can make the pages.
    m_previewButton->hide();
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    for (QPushButton* b : {setup, print, m_previewButton, help, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    print->setFocus();

    connect(setup, &QPushButton::clicked, this, [this] { m_guard.run([this] { m_controller.setUpPrinter(); }); });
    connect(print, &QPushButton::clicked, this, &PrintRangeDialog::print);
    connect(m_previewButton, &QPushButton::clicked, this, &PrintRangeDialog::showPreview);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Druckerdialog")); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintRangeDialog::setPreview(RangePreview preview)
{
    m_preview = std::move(preview);
    // An empty function hides the button again, so it can be clicked only while there is something
    // to call.
    m_previewButton->setVisible(bool(m_preview));
}

PrintRange PrintRangeDialog::checkedRange() const
{
    for (std::size_t i = 0; i < RangeButtons.size(); ++i) {
        if (m_ranges[i]->isChecked())
            return RangeButtons[i].range;
    }
    return PrintRange::SearchAll;
}

void PrintRangeDialog::print()
{
    // The dialog closes only when the guarded call went through. If the controller throws,
    // m_result is not assigned.
    if (m_guard.run([this] { m_result = m_controller.print(checkedRange(), m_copies->text()); }))
        accept();
}

// The pages the choice would print; the dialog stays open after the preview, unless its "&Drucken" prints them
// as "&Drucken" of this dialog does.
void PrintRangeDialog::showPreview()
{
    bool printChosen = false;
    m_guard.run([&] {
        // The owner of the pages is declared before the window, which only refers to them. No
        // pages means a beep, and the dialog stays open for another choice.
        const std::unique_ptr<PreviewPages> pages = m_preview(m_controller.preview(checkedRange(), m_copies->text()));
        if (!pages) {
            defaultBeep();
            return;
        }
        PrintPreviewWindow window(*pages, this);
        printChosen = window.run();
    });
    activateWindow();
    // Printing waits until the preview window and its pages are gone, and reads the controls
    // afresh. After a failure printChosen is still false, so nothing is printed.
    if (printChosen)
        print();
}

std::optional<PrintRangeResult> PrintRangeDialog::run()
{
    // The result code of the loop is not needed: cancelling leaves m_result empty, which tells the
    // caller the same.
    exec();
    m_guard.rethrow();
    return m_result;
}

} // namespace kardeno
