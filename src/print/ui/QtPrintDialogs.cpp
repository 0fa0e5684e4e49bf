#include "print/ui/QtPrintDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace kardeno {
namespace {

// Qt's print dialog turns to the system's default printer when it is built, whatever printer or PDF file it was
// given, and its page setup opens on the paper a printer names as its default (for a PDF file, the one of the
// locale), which it hands back when the dialog is confirmed. This keeps a slot's stored choice: once the dialog
// shows, it is turned to the stored printer or PDF file; its page setup opens on the stored paper; and the paper
// stays as stored unless the user confirms the page setup.
class StoredChoiceKeeper : public QObject {
public:
    StoredChoiceKeeper(QPrintDialog& dialog, const PrinterChoice& stored) : m_dialog(dialog), m_stored(stored)
    {
        m_dialog.installEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~StoredChoiceKeeper() override { qApp->removeEventFilter(this); }

    // The user confirmed the page setup of the printer chosen last.
    bool pageSetupConfirmed() const { return m_pageSetupConfirmed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (watched == &m_dialog && !m_turned) {
            m_turned = true;
            turnToStoredChoice();
        } else if (watched->inherits("QPrintPropertiesDialog") && isOurs(watched)) {
            openOnStoredPaper(static_cast<QDialog*>(watched));
        }
        return false;
    }

private:
    // A window of our dialog: the page setup is a window of its own, a child object of the dialog.
    bool isOurs(const QObject* window) const
    {
        for (const QObject* parent = window->parent(); parent; parent = parent->parent()) {
            if (parent == &m_dialog)
                return true;
        }
        return false;
    }

    void turnToStoredChoice()
    {
        auto* printers = m_dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        if (!printers)
            return;
        int index = -1;
        if (!m_stored.pdfFile.isEmpty())
            index = printers->count() - 1; // "In PDF-Datei drucken" comes last
        else if (!m_stored.printerName.isEmpty())
            index = printers->findText(m_stored.printerName);
        if (index >= 0)
            printers->setCurrentIndex(index);
        if (auto* file = m_dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            file && !m_stored.pdfFile.isEmpty())
            file->setText(m_stored.pdfFile);
        // Qt forgets the page setup of a printer left behind.
        connect(printers, &QComboBox::currentIndexChanged, this, [this] { m_pageSetupConfirmed = false; });
    }

    void openOnStoredPaper(QDialog* pageSetup)
    {
        if (m_pageSetups.contains(pageSetup))
            return; // shown again: it holds what the user chose there
        m_pageSetups.append(pageSetup);
        connect(pageSetup, &QDialog::finished, this, [this, pageSetup](int result) {
            if (result == QDialog::Accepted && m_pageSetups.contains(pageSetup))
                m_pageSetupConfirmed = true;
        });
        if (auto* sizes = pageSetup->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
            const QPageSize wanted = m_stored.pageSize();
            for (int i = 0; i < sizes->count(); ++i) {
                const QVariant size = sizes->itemData(i);
                if (size.canConvert<QPageSize>() && size.value<QPageSize>().isEquivalentTo(wanted)) {
                    sizes->setCurrentIndex(i);
                    break;
                }
            }
        }
        const QString turn = m_stored.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        if (auto* orientation = pageSetup->findChild<QRadioButton*>(turn))
            orientation->click(); // as the user does: the page setup takes the turn from the click
    }

    QPrintDialog& m_dialog;
    PrinterChoice m_stored;
    bool m_turned = false;
    bool m_pageSetupConfirmed = false;
    QList<QPointer<QDialog>> m_pageSetups;
};

} // namespace

std::optional<PrintDialogs::Result> QtPrintDialogs::run(const PrinterChoice& initial, int copies, int flags)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!initial.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(initial.pdfFile);
    } else if (!initial.printerName.isEmpty()) {
        printer.setPrinterName(initial.printerName);
    }
    printer.setPageSize(initial.pageSize());
    printer.setPageOrientation(initial.orientation());
    printer.setDuplex(initial.duplex == 1   ? QPrinter::DuplexLongSide
                      : initial.duplex == 2 ? QPrinter::DuplexShortSide
                                            : QPrinter::DuplexNone);
    printer.setColorMode(initial.color ? QPrinter::Color : QPrinter::GrayScale);
    printer.setCopyCount(std::max(1, copies));

    QPrintDialog dialog(&printer, m_parent);
    const bool setupOnly = (flags & PrintDialogs::PrintFlags) != PrintDialogs::PrintFlags;
    dialog.setWindowTitle(setupOnly ? QStringLiteral("Druckereinrichtung") : QStringLiteral("Drucken"));
    // no page numbers and no selection: a form is printed whole
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's dialog always offers "Drucken"; the setup only stores the choice.
    if (setupOnly) {
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
                confirm->setText(QStringLiteral("OK"));
        }
    }
    const StoredChoiceKeeper keeper(dialog, initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    Result result;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        result.choice.pdfFile = printer.outputFileName();
    else
        result.choice.printerName = printer.printerName();
    result.choice.paper = initial.paper;
    result.choice.landscape = initial.landscape;
    if (keeper.pageSetupConfirmed()) {
        result.choice.paper = printer.pageLayout().pageSize().key();
        result.choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    }
    result.choice.resolution = printer.outputFormat() == QPrinter::PdfFormat ? 0 : printer.resolution();
    result.choice.duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 1
                           : printer.duplex() == QPrinter::DuplexShortSide ? 2
                                                                           : 0;
    result.choice.color = printer.colorMode() == QPrinter::Color;
    result.copies = printer.copyCount();
    return result;
}

QString QtPrintDialogs::askPdfFile()
{
    return QFileDialog::getSaveFileName(m_parent, QStringLiteral("Druckausgabe als PDF speichern"), QString(),
                                        QStringLiteral("PDF-Dateien (*.pdf)"));
}

} // namespace kardeno
