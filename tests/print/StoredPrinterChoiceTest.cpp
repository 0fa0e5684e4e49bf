// The print and print-setup dialogs open on what a printer slot stored (a CUPS queue or a PDF file with its path,
// and its paper), and confirming them unchanged gives back that same choice, whatever printers the system has.
#include "../ModalWindows.h"
#include "platform/QtTranslation.h"
#include "print/job/PrinterCatalog.h"
#include "print/ui/QtPrintDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kardeno;
using kardeno::test::whenModal;

namespace {

class StoredPrinterChoice : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. QApplication keeps references to argc and argv
    // for its whole life, so both are static, and the object itself is kept until the program
    // ends.
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "storedprinterchoice";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        // The expected entry "In PDF-Datei drucken" is a German caption, so the German Qt texts
        // are loaded before a dialog is built.
        loadGermanQtTexts(*QCoreApplication::instance());
    }

    // Skipping here keeps the test body from running. Both queues are needed because the cases
    // store one or the other and expect exactly that one to be selected.
    void SetUp() override
    {
        CupsPrinterCatalog catalog;
        if (!catalog.hasPrinter(QStringLiteral("PDF")) || !catalog.hasPrinter(QStringLiteral("PDF-Rand")))
            GTEST_SKIP() << "no CUPS scheduler with the queues PDF and PDF-Rand (tools/start-test-services)";
    }

    // Clicks the OK button of the first button box that has one, as a user would. Without such a
    // button the test is marked failed and the dialog rejected, so that the modal call waiting for
    // it can still return.
    static void confirm(QDialog* dialog)
    {
        for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                QTest::mouseClick(ok, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "the dialog has no confirming button";
        dialog->reject();
    }

    // What the print dialog shows: the printer entry chosen and the PDF file name.
    struct Shown {
        QString printer;
        QString pdfFile;
    };
    // Finds the widgets by object name. A widget that isn't found leaves its text empty, and the
    // comparison with the expected printer or path then fails instead of crashing.
    static Shown shownIn(QDialog* dialog)
    {
        Shown shown;
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            shown.printer = printers->currentText();
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            shown.pdfFile = file->text();
        return shown;
    }

    QTemporaryDir dir;
    QtPrintDialogs dialogs{nullptr};
};

// Leaves printerName empty, which the test expects to get back unchanged. The paper is held as its
// QPageSize key, for instance "A4", not as the enum number.
PrinterChoice pdfChoice(const QString& path, QPageSize::PageSizeId paper, bool landscape)
{
    PrinterChoice choice;
    choice.pdfFile = path;
    choice.paper = QPageSize::key(paper);
    choice.landscape = landscape;
    return choice;
}

// The counterpart of pdfChoice: pdfFile stays empty, and the test uses that to tell a queue from a
// PDF choice.
PrinterChoice queueChoice(const char* queue, QPageSize::PageSizeId paper, bool landscape)
{
    PrinterChoice choice;
    choice.printerName = QString::fromLatin1(queue);
    choice.paper = QPageSize::key(paper);
    choice.landscape = landscape;
    return choice;
}

TEST_F(StoredPrinterChoice, ConfirmedUnchangedItStaysAsStored)
{
    // The test names this file but doesn't create it, and it lies in the fixture's temporary
    // directory.
    const QString file = dir.filePath(QStringLiteral("Adressen.pdf"));
    struct Case {
        const char* name;
        PrinterChoice stored;
        QString shownPrinter;
    };
    const std::vector<Case> cases = {
        {"PDF file, DL envelope", pdfChoice(file, QPageSize::DLE, true), QStringLiteral("In PDF-Datei drucken")},
        {"PDF file, A5", pdfChoice(file, QPageSize::A5, false), QStringLiteral("In PDF-Datei drucken")},
        {"second queue, DL envelope", queueChoice("PDF-Rand", QPageSize::DLE, true), QStringLiteral("PDF-Rand")},
        {"first queue, A5", queueChoice("PDF", QPageSize::A5, false), QStringLiteral("PDF")},
    };
    for (const Case& c : cases) {
        // The four stored choices run through both kinds of dialog, eight runs in all;
        // SCOPED_TRACE names the case and the kind in a failure message.
        for (const int flags : {PrintDialogs::SetupFlags, PrintDialogs::PrintFlags}) {
            SCOPED_TRACE(std::string(c.name) + (flags == PrintDialogs::SetupFlags ? " (setup)" : " (print)"));
            Shown shown;
            // Has to be registered before run(), which returns only after the dialog is closed.
            // The texts are copied out first, while the dialog is still open.
            whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
                shown = shownIn(dialog);
                confirm(dialog);
            });
            const std::optional<PrintDialogs::Result> result = dialogs.run(c.stored, 1, flags);
            EXPECT_EQ(shown.printer.toStdString(), c.shownPrinter.toStdString());
            if (!c.stored.pdfFile.isEmpty()) {
                EXPECT_EQ(shown.pdfFile.toStdString(), c.stored.pdfFile.toStdString());
            }
            // Ends the test when there is no result, since the lines below reach into the
            // optional.
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->choice.printerName.toStdString(), c.stored.printerName.toStdString());
            EXPECT_EQ(result->choice.pdfFile.toStdString(), c.stored.pdfFile.toStdString());
            EXPECT_EQ(result->choice.paper.toStdString(), c.stored.paper.toStdString());
            EXPECT_EQ(result->choice.landscape, c.stored.landscape);
        }
    }
}

// The page setup ("Eigenschaften") of a queue opens on the stored paper, and what the user confirms there is the
// slot's new paper.
TEST_F(StoredPrinterChoice, PageSetupShowsTheStoredPaperAndTakesTheUsersChoice)
{
    QString paperShown;
    bool landscapeShown = false;
    // Two modal dialogs are nested here: the print dialog opens the page setup. The timer polls
    // for the inner one, changes its paper and orientation and confirms it, and the outer dialog
    // is confirmed afterwards.
    whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr);
        auto* watch = new QTimer(dialog);
        QObject::connect(watch, &QTimer::timeout, [&, watch, dialog] {
            // Until the page setup is open, the active modal widget is the print dialog itself or
            // nothing, so the tick is passed over and the next one looks again.
            auto* pageSetup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pageSetup || pageSetup == dialog)
                return;
            // Stopped before anything is clicked, so that a later tick can't handle the page setup
            // a second time.
            watch->stop();
            auto* sizes = pageSetup->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            auto* landscape = pageSetup->findChild<QRadioButton*>(QStringLiteral("landscape"));
            if (!sizes || !landscape) {
                ADD_FAILURE() << "the page setup has no paper or orientation choice";
                pageSetup->reject();
                return;
            }
            // Read before the selection is changed below; these two values show what the dialog
            // opened with.
            paperShown = sizes->currentData().value<QPageSize>().key();
            landscapeShown = landscape->isChecked();
            for (int i = 0; i < sizes->count(); ++i) {
                if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::A4)
                    sizes->setCurrentIndex(i);
            }
            // On the round mark: a radio button takes clicks on its mark and caption only.
            auto* portrait = pageSetup->findChild<QRadioButton*>(QStringLiteral("portrait"));
            QTest::mouseClick(portrait, Qt::LeftButton, {}, QPoint(6, portrait->height() / 2));
            confirm(pageSetup);
            // Queued rather than called directly, so that the page setup can finish closing before
            // the print dialog is confirmed.
            QTimer::singleShot(0, dialog, [dialog] { confirm(dialog); });
        });
        watch->start(10);
        // Queued so that this callback returns before the click opens the page setup; the polling
        // timer is already running by then.
        QTimer::singleShot(0, properties, [properties] { QTest::mouseClick(properties, Qt::LeftButton); });
    });
    const std::optional<PrintDialogs::Result> result =
        dialogs.run(queueChoice("PDF-Rand", QPageSize::DLE, true), 1, PrintDialogs::SetupFlags);
    EXPECT_EQ(paperShown.toStdString(), QPageSize::key(QPageSize::DLE).toStdString());
    EXPECT_TRUE(landscapeShown);
    ASSERT_TRUE(result.has_value());
    // The stored landscape DL envelope became portrait A4, while the queue stayed the same.
    EXPECT_EQ(result->choice.printerName.toStdString(), "PDF-Rand");
    EXPECT_EQ(result->choice.paper.toStdString(), "A4");
    EXPECT_FALSE(result->choice.landscape);
}

} // namespace
