#include "print/ui/LabelSheetDialog.h"

#include "platform/Beep.h"
#include "platform/Help.h"
#include "platform/ui/FileChoice.h"
#include "platform/ui/SystemFont.h"
#include "print/LabelRun.h"
#include "print/PrinterCatalog.h"
#include "print/PrinterSlots.h"
#include "print/PrintoutPreviews.h"
#include "print/LabelSheetForm.h"
#include "print/ui/LabelSheetView.h"
#include "print/ui/PrintPreviewWindow.h"
#include "print/ui/ProgressWindow.h"
#include "print/ui/QtPrintDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QPushButton>

namespace kardeno {
namespace {

const QString LayoutFileTitle = QStringLiteral("Aufkleberdatei wählen");

GridMetrics gridOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return GridMetrics{std::max(1, metrics.averageCharWidth()), std::max(1, metrics.lineSpacing())};
}

QString chooseLayoutFile(QWidget* parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, LayoutFileTitle);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("loadLabelLayoutDialog")
                                                         : QStringLiteral("saveLabelLayoutDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // Opening needs an existing folder; saving asks before an existing file is replaced.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("AUF"));
    dialog.setNameFilters({qtNameFilter(QStringLiteral("Aufkleber"), QStringLiteral("*.AUF")),
                           qtNameFilter(QStringLiteral("alle Dateien"), QStringLiteral("*.*"))});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void DesktopLabelSheetActions::beep()
{
    defaultBeep();
}

QString DesktopLabelSheetActions::chooseLayoutToLoad()
{
    return chooseLayoutFile(m_parent, QFileDialog::AcceptOpen);
}

QString DesktopLabelSheetActions::chooseLayoutToSave()
{
    return chooseLayoutFile(m_parent, QFileDialog::AcceptSave);
}

void DesktopLabelSheetActions::setUpLabelPrinter()
{
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(m_parent);
    PrinterSlots printerSlots(m_context.settings, catalog, dialogs);
    int copies = m_context.settings.settingFlags[slotCopyFlag(PrinterSlot::Label)];
    printerSlots.choosePrinterDC(PrinterSlot::Label, PrintDialogs::SetupFlags, copies);
}

PageSize DesktopLabelSheetActions::measureLabelPrinter()
{
    CupsPrinterCatalog catalog;
    return slotPrintablePage(m_context.settings, PrinterSlot::Label, &catalog);
}

void DesktopLabelSheetActions::showHelp()
{
    showHelpTopic(QStringLiteral("Etikettendruck"));
}

bool DesktopLabelSheetActions::showPreview(const LabelLayout& layout)
{
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(m_parent);
    PrinterSlots printerSlots(m_context.settings, catalog, dialogs);
    const std::unique_ptr<PreviewPages> pages =
        labelSheetSample(m_context, layout, printerSlots.previewDestination(PrinterSlot::Label));
    PrintPreviewWindow window(*pages, m_parent);
    const bool print = window.run();
    if (m_parent)
        m_parent->activateWindow();
    return print;
}

// On the label printer as the label run prints: its printer without a dialog, with the progress window.
void DesktopLabelSheetActions::printSample(const LabelLayout& layout)
{
    CupsPrinterCatalog catalog;
    QtPrintDialogs dialogs(m_parent);
    PrinterSlots printerSlots(m_context.settings, catalog, dialogs);
    const std::optional<PrintDestination> destination = printerSlots.createSlotDC(PrinterSlot::Label);
    if (!destination)
        return;
    ProgressWindow progress(m_parent);
    FormJobTarget target;
    target.destination = *destination;
    target.catalog = &catalog;
    target.progress = &progress;
    const LabelJobResult result = printLabelSheetSample(m_context, layout, target);
    if (result.outcome == PrintJob::Outcome::Failed && m_context.alerts)
        m_context.alerts->alertBox(IconStop, result.errorText, 1, QStringLiteral(" &OK "));
    else if (result.outcome == PrintJob::Outcome::Empty)
        defaultBeep();
    if (m_parent)
        m_parent->activateWindow();
}

LabelSheetDialog::LabelSheetDialog(LabelSheetController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("labelSheetDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Aufkleberdruck"));
    setFont(systemFixedFont());
    const GridMetrics grid = gridOf(font());
    const QSize size(grid.x(LabelSheetColumns), grid.y(LabelSheetLines));

    m_form = new LabelSheetView(controller, grid, this);
    m_form->setFixedSize(size);
    setFixedSize(size);
    for (const LabelSheetButton& control : labelSheetButtons()) {
        auto* button = new QPushButton(QString::fromUtf8(control.caption), m_form);
        button->setObjectName(QStringLiteral("control%1").arg(control.id));
        button->setAutoDefault(false);
        button->setFont(QApplication::font()); // the buttons speak in the proportional system font
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(labelSheetButtonRect(control, grid));
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] { act([&] { m_controller.controlPressed(id); }); });
        m_buttons.insert(id, button);
    }
    connect(m_form, &LabelSheetView::keyTyped, this,
            [this](const KeyPress& press) { act([&] { m_controller.keyPressed(press); }); });
    connect(m_form, &LabelSheetView::fieldClicked, this,
            [this](int field) { act([&] { m_controller.fieldClicked(field); }); });
    connect(m_form, &LabelSheetView::caretClicked, this,
            [this](int column) { act([&] { m_controller.caretClicked(column); }); });
    m_form->setFocus();
}

void LabelSheetDialog::act(const std::function<void()>& action)
{
    if (m_ending)
        return;
    try {
        action();
    } catch (...) {
        m_failure = std::current_exception();
        m_ending = true;
        done(QDialog::Rejected);
        return;
    }
    m_form->update();
    if (m_controller.closeRequested() && !m_ending) {
        m_ending = true;
        done(m_controller.accepted() ? QDialog::Accepted : QDialog::Rejected);
    }
}

void LabelSheetDialog::rethrowFailure()
{
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void LabelSheetDialog::reject()
{
    act([&] { m_controller.closeBoxPressed(); });
}

void LabelSheetDialog::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    event->ignore();
    act([&] { m_controller.closeBoxPressed(); });
}

bool runLabelSheetDialog(AppContext& context, QWidget* parent)
{
    DesktopLabelSheetActions actions(context, parent);
    LabelSheetController controller(context, actions);
    LabelSheetDialog dialog(controller, parent);
    actions.setParent(&dialog);
    dialog.exec();
    dialog.rethrowFailure();
    return controller.accepted();
}

} // namespace kardeno
