// Qt's own dialogs speak German once the program has loaded Qt's German texts, as both start-ups do; the printer
// setup confirms with "OK", since it only stores the choice.
#include "platform/QtTranslation.h"
#include "platform/ui/FileChoice.h"
#include "print/ui/QtPrintDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kardeno;

namespace {

// The suite loads the German texts once. Each test then arms whenShown before a call that blocks
// in a modal dialog. The armed callback runs inside that dialog's event loop, copies the captions
// out and closes the dialog, so the expectations work on the copies after the call has returned.
class QtDialogsGerman : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A process can hold only one QApplication, so an existing one is reused. argc and argv
        // are static because QApplication keeps referring to them for as long as it lives.
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "qtdialogsgerman";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        ASSERT_TRUE(loadGermanQtTexts(*QCoreApplication::instance())) << "Qt's German texts are installed";
    }

    // Looks at the modal dialog once its loop runs, then closes it with the button named by `close`.
    static void whenShown(const std::function<void(QDialog&)>& look, QDialogButtonBox::StandardButton close)
    {
        // The timer fires only when an event loop runs, so this must be armed before the dialog
        // opens. The lambda copies look and close because whenShown has returned by then.
        QTimer::singleShot(0, [look, close] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            look(*dialog);
            // The search also reaches nested button boxes. The first box holding the wanted button
            // gets the click, and the return prevents a second one.
            for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
                if (QPushButton* button = buttons->button(close)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            // With no such button the dialog is still ended, since the call that opened it would
            // otherwise keep waiting.
            dialog->reject();
        });
    }

    // The texts of the visible push buttons of a dialog's button boxes.
    static QStringList buttonTexts(QDialog& dialog)
    {
        QStringList texts;
        // isVisibleTo leaves out buttons that are explicitly hidden within the dialog.
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                if (button->isVisibleTo(&dialog))
                    texts << button->text();
        return texts;
    }
};

TEST_F(QtDialogsGerman, theFileDialogOpensAndCancelsInGerman)
{
    QStringList texts;
    whenShown([&](QDialog& dialog) { texts = buttonTexts(dialog); }, QDialogButtonBox::Cancel);
    chooseExistingFile(nullptr, QStringLiteral("Datenbank öffnen"), QStringLiteral("Adressen (*.ADR)"),
                       QStringLiteral("*.ADR"));
    EXPECT_TRUE(texts.contains(QStringLiteral("&Öffnen"))) << texts.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Abbrechen"))) << texts.join(QLatin1Char(',')).toStdString();
}

TEST_F(QtDialogsGerman, thePrinterSetupConfirmsWithOkAndThePrintDialogPrints)
{
    QTemporaryDir dir;
    PrinterChoice toFile;
    toFile.pdfFile = dir.filePath(QStringLiteral("ausgabe.pdf"));
    QtPrintDialogs dialogs(nullptr);

    const struct {
        const char* name;
        int flags;
        QString confirm;
    } cases[] = {
        {"setup", PrintDialogs::SetupFlags, QStringLiteral("OK")},
        {"print", PrintDialogs::PrintFlags, QStringLiteral("&Drucken")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        QString title;
        // Ok names the standard button, not its caption, so the same lookup finds "OK" in the
        // setup case and "&Drucken" in the print case.
        whenShown(
            [&](QDialog& dialog) {
                texts = buttonTexts(dialog);
                title = dialog.windowTitle();
            },
            QDialogButtonBox::Ok);
        const std::optional<PrintDialogs::Result> result = dialogs.run(toFile, 1, c.flags);
        EXPECT_TRUE(texts.contains(c.confirm)) << texts.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Abbrechen"))) << texts.join(QLatin1Char(',')).toStdString();
        // These are exact comparisons, mnemonic included: an untranslated "&Print" fails,
        // "&Drucken" passes.
        for (const QString& text : texts) {
            EXPECT_NE(text, QStringLiteral("&Print"));
            EXPECT_NE(text, QStringLiteral("Cancel"));
        }
        if (c.flags == PrintDialogs::SetupFlags) {
            EXPECT_FALSE(texts.contains(QStringLiteral("&Drucken")));
        }
        EXPECT_TRUE(result.has_value()) << "the confirming button accepts the choice";
    }
}

} // namespace
