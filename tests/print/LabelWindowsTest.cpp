// Label sheets as a user meets them: "E&tikettendruck..." of the main window, "Aufkleberdruck", the address window
// in label-print mode and the print range dialog, driven with real events on the offscreen platform.

#include "TestSupport.h"

#include "addresswin/ui/AddressEditCommand.h"
#include "addresswin/ui/AddressWindow.h"
#include "app/MenuTables.h"
#include "app/ui/MainWindow.h"
#include "app/wiring/RegisterCommands.h"
#include "db/AddressDatabase.h"
#include "gridform/ui/GridFormView.h"
#include "platform/CodePage.h"
#include "platform/ScriptedAlerts.h"
#include "print/job/FormPrintCommands.h"
#include "print/job/PrinterChoice.h"
#include "print/labels/LabelSheetForm.h"
#include "print/ui/LabelSheetDialog.h"
#include "print/ui/PrintRangeDialog.h"
#include "settings/ConfigFile.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kardeno;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "label_windows_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Acts on the next modal window of the given kind once it is open; fails (and closes what is open) when none opens.
template <class Window> void onNext(const std::function<void(Window*)>& act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = nullptr;
        for (int i = 0; i < 200 && !modal; ++i) {
            modal = QApplication::activeModalWidget();
            if (!modal)
                QTest::qWait(10);
        }
        auto* window = qobject_cast<Window*>(modal);
        if (!window) {
            ADD_FAILURE() << "not the expected window: " << (modal ? modal->metaObject()->className() : "none");
            if (modal)
                modal->close();
            return;
        }
        act(window);
    });
}

// Where pdftotext -bbox finds a word on the first page, in millimetres.
QPointF wordAt(const QString& pdf, const QString& word)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QRegularExpression box(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>%1</word>")
                                     .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = box.match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return {-1, -1};
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72;
}

class LabelWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARDENO_SOURCE_DIR "/forms/Ku_Auf.FOR"), dir.filePath("Ku_Auf.FOR")));
        context.alerts = &alerts;
        context.clock = &clock;
        context.state.programDir = dir.path();
        context.state.windowsDir = dir.path();
        context.state.tempDir = dir.path();
        context.state.databasePath = dir.filePath(QStringLiteral("Kunden.ADR"));
        const CompanionPaths companions = deriveCompanionPaths(context.state.databasePath);
        context.state.specialPath = companions.special;
        context.state.multimediaPath = companions.multimedia;
        context.settings = AppSettings::defaults(dir.path(), QStringLiteral("05.03.2024"));
        // The label printer writes a PDF file.
        PrinterChoice pdf;
        pdf.pdfFile = pdfPath();
        pdf.resolution = 150;
        context.settings.printerSlots[PrinterSlot::Label - 1] = pdf.toBlocks();
        saveSettings(context);

        QFile db(context.state.databasePath);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        for (const char* name : {"Meier", "**gelöscht**", "Schulze", "Kühn"}) {
            AddressRecord r;
            if (QByteArray(name) == "**gelöscht**") {
                r.setField(AddressRecord::Kundennummer, toAnsi(QString::fromUtf8(name)));
            } else {
                r.setField(AddressRecord::Kundennummer, QByteArray::number(db.pos() / 542 + 1));
                r.setField(AddressRecord::Name, toAnsi(QString::fromUtf8(name)));
                r.setField(AddressRecord::Ort, "Bonn");
            }
            r.setSpecialLink(-1);
            r.setMultimediaLink(-1);
            db.write(r.bytes);
        }
        registerAllCommands(commands);
    }

    QString pdfPath() const { return dir.filePath(QStringLiteral("etiketten.pdf")); }

    // Types text into a field of the dialog: a click into it, the old value removed, the text, Enter.
    static void type(LabelSheetDialog* dialog, int field, const QString& text)
    {
        GridFormView* form = dialog->form();
        QTest::mouseClick(form, Qt::LeftButton, {}, form->fieldRect(field).center());
        QTest::keyClick(form, Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(form, Qt::Key_Backspace);
        QTest::keyClicks(form, text);
        QTest::keyClick(form, Qt::Key_Return);
    }

    QTemporaryDir dir;
    ScriptedAlerts alerts;
    FixedClock clock;
    AppContext context;
    CommandTable commands;
};

// F9 opens "Aufkleberdruck"; the sheet is described and chosen; the address window's "&Drucken" asks for the range and prints every real
// address into the next label.
TEST_F(LabelWindowsTest, LabelsFromTheMainMenuThroughTheAddressWindow)
{
    MainWindow main(context, commands);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QString dialogTitle;
    QString windowTitle;
    bool rangeAsked = false;
    onNext<LabelSheetDialog>([&](LabelSheetDialog* dialog) {
        dialogTitle = dialog->windowTitle();
        type(dialog, LabelLayout::Across, QStringLiteral("3"));
        type(dialog, LabelLayout::Down, QStringLiteral("8"));
        type(dialog, LabelLayout::FirstLabel, QStringLiteral("1"));
        onNext<AddressWindow>([&](AddressWindow* window) {
            windowTitle = window->windowTitle();
            EXPECT_EQ(window->button(0x68)->text(), QStringLiteral("&Drucken"));
            onNext<PrintRangeDialog>([&](PrintRangeDialog* range) {
                rangeAsked = true;
                QRadioButton* all = range->rangeButton(4);
                QTest::mouseClick(all, Qt::LeftButton, {},
                                  QPoint(all->fontMetrics().averageCharWidth() * 4, all->height() / 2));
                QTest::mouseClick(range->findChild<QPushButton*>(QStringLiteral("printButton")), Qt::LeftButton);
            });
            QTest::mouseClick(window->button(0x68), Qt::LeftButton); // returns once the labels are printed
            QTest::mouseClick(window->button(0x69), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->button(LabelSheetControl::Accept), Qt::LeftButton);
    });
    alerts.pushAnswer(AnswerNo); // the blank form the window may open on is not stored
    QTest::keyClick(&main, Qt::Key_F9); // the tool button of "E&tikettendruck..."

    EXPECT_EQ(dialogTitle, QStringLiteral("Aufkleberdruck"));
    EXPECT_TRUE(windowTitle.startsWith(QStringLiteral("Aufkleber drucken"))) << windowTitle.toStdString();
    EXPECT_TRUE(rangeAsked);
    EXPECT_EQ(context.settings.settingFlags[CurrentCopiesFlag], 1);
    // The sheet was saved with the selection.
    AppContext reread;
    reread.state.programDir = dir.path();
    loadSettings(reread);
    EXPECT_EQ(reread.settings.labelSettings[LabelLayout::Across], QByteArray("3"));
    // Label 1 is used: Meier in label 2, Schulze in label 3, Kühn in label 4 (row 2); the free slot takes none.
    ASSERT_TRUE(QFile::exists(pdfPath()));
    const QPointF meier = wordAt(pdfPath(), QStringLiteral("Meier"));
    const QPointF schulze = wordAt(pdfPath(), QStringLiteral("Schulze"));
    const QPointF kuehn = wordAt(pdfPath(), QStringLiteral("Kühn"));
    EXPECT_TRUE(meier.x() >= 70 && meier.x() < 140 && meier.y() < 37) << meier.x() << "," << meier.y();
    EXPECT_TRUE(schulze.x() >= 140 && schulze.y() < 37) << schulze.x() << "," << schulze.y();
    EXPECT_TRUE(kuehn.x() >= 0 && kuehn.x() < 70 && kuehn.y() >= 37 && kuehn.y() < 74) << kuehn.x() << "," << kuehn.y();
}

// A sheet whose every label is used is refused with a message before anything is asked.
TEST_F(LabelWindowsTest, ASheetWithoutAFreeLabelIsRefusedBeforeTheRangeIsAsked)
{
    context.settings.labelSettings = {"3", "8", "0", "0", "0", "0", "0", "0", "N", "24", "N"};
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::LabelPrint;
    options.title = QStringLiteral("Aufkleber drucken");
    options.formFile = dir.filePath(QStringLiteral("Ku_Auf.FOR"));
    options.callerArg = PrinterSlot::Label;
    QString opened;
    onNext<AddressWindow>([&](AddressWindow* window) {
        // Whatever opens after "&Drucken" is noted and closed.
        QTimer::singleShot(0, [&, window] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        QTest::mouseClick(window->button(0x68), Qt::LeftButton);
        QTest::qWait(50);
        QTest::mouseClick(window->button(0x69), Qt::LeftButton);
    });
    alerts.pushAnswer(AnswerNo);
    runAddressWindow(context, options, nullptr);
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    bool reported = false;
    for (const ScriptedAlerts::Shown& shown : alerts.shown())
        reported = reported || shown.text.contains(QStringLiteral("Aufkleber frei"));
    EXPECT_TRUE(reported);
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

} // namespace
