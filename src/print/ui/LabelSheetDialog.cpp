/*
 * Runs the modal label sheet form and supplies the desktop side its controller asks for: file
 * choice, printer setup and measure, help, preview and sample print. runLabelSheetDialog() ties
 * the three objects together: the actions serve the controller, the controller drives the dialog,
 * and the dialog then becomes the parent of the windows the actions open. The printer actions
 * build their catalog, dialogs and slots anew for each act from the settings in the shared
 * context. The picture of the sheet is computed from the controller's layout and page size
 * whenever the overlay paints, so it has no state of its own.
 */
#include "print/ui/LabelSheetDialog.h"

#include "gridform/ui/FormPainting.h"
#include "platform/Beep.h"
#include "platform/Help.h"
#include "platform/ui/FileChoice.h"
#include "platform/ui/SystemFont.h"
#include "print/job/PrinterCatalog.h"
#include "print/job/PrinterSlots.h"
#include "print/labels/LabelRun.h"
#include "print/preview/PrintoutPreviews.h"
#include "print/ui/PrintPreviewWindow.h"
#include "print/ui/ProgressWindow.h"
#include "print/ui/QtPrintDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPainter>

namespace kardeno {
namespace {

const QString LayoutFileTitle = QStringLiteral("Aufkleberdatei wählen");

// Serves both loading and saving; the mode decides the object name, the accept mode and the file
// mode. An empty string means that nothing was chosen.
QString chooseLayoutFile(QWidget* parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, LayoutFileTitle);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("loadLabelLayoutDialog")
                                                         : QStringLiteral("saveLabelLayoutDialog"));
    // Set before the other properties, because Qt wants the choice between its own and the native
    // dialog settled first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // Opening needs an existing folder; saving asks before an existing file is replaced.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Completes a name typed without a dot: "ETIK" comes back as "ETIK.AUF", while "ETIK.TXT"
    // stays as it is.
    dialog.setDefaultSuffix(QStringLiteral("AUF"));
    dialog.setNameFilters({qtNameFilter(QStringLiteral("Aufkleber"), QStringLiteral("*.AUF")),
                           qtNameFilter(QStringLiteral("alle Dateien"), QStringLiteral("*.*"))});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Takes the edges as corner points, so the width is right minus left: edges 10 and 30 give 20,
// without the extra pixel an integer QRect would count.
QRectF pixels(const SheetRect<double>& r)
{
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// The picture of the sheet: the area inside the margins dotted, the label cells, the used ones crossed out.
void paintLabelPreview(QPainter& p, const LabelPreview& preview)
{
    // The frame is painted even when there is no picture to draw; the field then stays empty.
    inputFrame(p, preview.frame);
    if (!preview.drawn)
        return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(FormColour::Shadow, 1, Qt::DotLine));
    p.drawRect(pixels(preview.area));
    p.setPen(QPen(Qt::black, 1));
    // cells and crossed run in parallel: crossed needs an entry for each cell, at the same index.
    for (std::size_t i = 0; i < preview.cells.size(); ++i) {
        const QRectF cell = pixels(preview.cells[i].rect);
        p.drawRect(cell);
        if (preview.crossed[i]) {
            p.drawLine(cell.topLeft(), cell.bottomRight());
            p.drawLine(cell.topRight(), cell.bottomLeft());
        }
    }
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
    // Catalog and dialogs are declared before the slots built on them, so they are destroyed after
    // them. The other printer acts keep the same order.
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
    // The preview window keeps only a reference to the pages, so their owner is declared first and
    // outlives it.
    const std::unique_ptr<PreviewPages> pages =
        labelSheetSample(m_context, layout, printerSlots.previewDestination(PrinterSlot::Label));
    PrintPreviewWindow window(*pages, m_parent);
    const bool print = window.run();
    // Closing the preview may leave another window active; the dialog is brought back to the
    // front. A failure in run() leaves by exception and skips this.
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
    // Without a destination nothing is printed, and the progress window is not even created.
    const std::optional<PrintDestination> destination = printerSlots.createSlotDC(PrinterSlot::Label);
    if (!destination)
        return;
    ProgressWindow progress(m_parent);
    // The target points to the catalog and the progress window on this stack frame, so it must not
    // be kept beyond this call.
    FormJobTarget target;
    target.destination = *destination;
    target.catalog = &catalog;
    target.progress = &progress;
    const LabelJobResult result = printLabelSheetSample(m_context, layout, target);
    // A failure is shown with its text if the context has alerts, an empty job only beeps, and
    // other outcomes end without a message.
    if (result.outcome == PrintJob::Outcome::Failed && m_context.alerts)
        m_context.alerts->alertBox(IconStop, result.errorText, 1, QStringLiteral(" &OK "));
    else if (result.outcome == PrintJob::Outcome::Empty)
        defaultBeep();
    if (m_parent)
        m_parent->activateWindow();
}

LabelSheetDialog::LabelSheetDialog(LabelSheetController& controller, QWidget* parent)
    : GridFormWindow(controller, systemFixedFont(), parent), m_controller(controller)
{
    setObjectName(QStringLiteral("labelSheetDialog"));
    form()->setObjectName(QStringLiteral("labelSheetForm"));
    // Form and dialog get the same fixed size, counted in grid cells, so the character layout
    // cannot be stretched.
    const QSize size(grid().x(LabelSheetColumns), grid().y(LabelSheetLines));
    form()->setFixedSize(size);
    setFixedSize(size);
    // The controller is read when the overlay runs, not when it is set, so the picture follows the
    // current entries.
    form()->setOverlay([this](QPainter& painter) {
        paintLabelPreview(painter, labelPreview(m_controller.layout(), m_controller.pageSize(), grid()));
    });
    addButtons(labelSheetButtons());
    // Has to follow addButtons(), which creates the buttons looked up here by id.
    for (const GridButton& control : labelSheetButtons())
        button(control.id)->setFont(QApplication::font()); // the buttons speak in the proportional system font
}

bool runLabelSheetDialog(AppContext& context, QWidget* parent)
{
    // The dialog needs the controller and the controller needs the actions, so the actions start
    // with the outer parent and get the dialog as parent once it exists.
    DesktopLabelSheetActions actions(context, parent);
    LabelSheetController controller(context, actions);
    LabelSheetDialog dialog(controller, parent);
    actions.setParent(&dialog);
    dialog.exec();
    // Comes before the return, so that a failure inside the dialog reaches the caller as an
    // exception and not as a plain false.
    dialog.rethrowFailure();
    return controller.accepted();
}

} // namespace kardeno
