/*
 * Drives the sub-windows of the address program as real Qt widgets with synthetic keys and clicks,
 * then compares window state, slot texts and the bytes in the record files. The tests write a main
 * file with one person record and work on record 0. Modal windows block the call that opens them,
 * so their answers are registered with whenModal before the click that opens them. Beeps go to a
 * counter in the fixture, which lets a test tell a refused preview from a drawn one.
 */
#include "SubWindowFixture.h"
#include "../FileDialogs.h"
#include "../ModalWindows.h"

#include "addresswin/ui/AddressWindow.h"
#include "addresswin/ui/DesktopAddressServices.h"
#include "addresswin/ui/DesktopSubWindowServices.h"
#include "addresswin/ui/MultimediaWindow.h"
#include "addresswin/ui/CustomerSupplementWindow.h"
#include "comm/ui/DialWindow.h"
#include "gridform/ui/GridFormView.h"
#include "platform/Beep.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {


QApplication& application()
{
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so all three
    // must outlive this call.
    static int argc = 1;
    static char name[] = "test_subwindows_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class SubWindowUi : public ::testing::Test, public SubWindowFixture {
protected:
    void SetUp() override
    {
        application();
        setBeepHandler([this] { ++beeps; });
    }
    // The handler set in SetUp captures this, so it has to go before the fixture object does.
    void TearDown() override { setBeepHandler({}); }
    int beeps = 0;
};

TEST_F(SubWindowUi, TheAddressWindowsSpecialButtonOpensTheWindowThatStoresTheRecord)
{
    writeMain({person("1", "Erster").bytes});
    DesktopAddressServices services(nullptr);
    AddressWindowController::Options options;
    options.title = QStringLiteral("Kundenbearbeitung");
    options.callerArg = 0;
    QString caption;
    whenModal<AddressWindow>([&](AddressWindow* window) {
        whenModal<SpecialDataWindow>([&](SpecialDataWindow* special) {
            caption = special->windowTitle();
            // PageDown leads to KontonummerSlot, as the next test checks, so the digits land
            // there.
            QTest::keyClick(special->form(), Qt::Key_PageDown);
            QTest::keyClicks(special->form(), QStringLiteral("4711"));
            QTest::keyClick(special->form(), Qt::Key_B, Qt::AltModifier); // " Ü&bernehmen "
        });
        // Returns after the special window has closed, so Alt+A below goes to the address window
        // alone.
        QTest::mouseClick(window->button(ControlId::Special), Qt::LeftButton);
        QTest::keyClick(window->form(), Qt::Key_A, Qt::AltModifier); // " &Abbruch "
    });
    db = std::make_unique<AddressDatabase>(context);
    AddressWindow::run(*db, services, options, nullptr);
    EXPECT_EQ(caption, QStringLiteral("Kundendatenergänzung [0. Datensatz]"));
    // One 156-byte record is on disk although the address window was left with Abbruch: Übernehmen
    // of the inner window stores by itself.
    ASSERT_EQ(specialFile().size(), 156);
    EXPECT_EQ(slotText(specialFile(), 156, 0, 141, 13), "4711");
    EXPECT_EQ(fileInt32(mainFile(), 542, 0, 477), 0);
}

TEST_F(SubWindowUi, SpecialDataWindowTakesKeysAndClicks)
{
    writeMain({person("1", "Erster").bytes});
    auto& controller = openSpecial(0);
    // The cast is unchecked and relies on openSpecial having built a SpecialDataController.
    SpecialDataWindow window(static_cast<SpecialDataController&>(controller));
    window.show();
    EXPECT_EQ(window.button(SubWindowControl::Dial)->text(), QStringLiteral("&Modem - wählen"));
    EXPECT_EQ(window.button(SubWindowControl::Help)->toolTip(), QStringLiteral("Hilfe")); // the sign "?"
    GridFormView* form = window.form();
    QTest::keyClick(form, Qt::Key_PageDown);
    EXPECT_EQ(controller.currentSlot(), KontonummerSlot);
    // fieldRect is in the form's own coordinates, which is what the click expects.
    QTest::mouseClick(form, Qt::LeftButton, {}, form->fieldRect(2).center());
    EXPECT_EQ(controller.currentSlot(), 2);
    QTest::keyClick(form, Qt::Key_Up);
    EXPECT_EQ(controller.currentSlot(), ModemSlot);
    QTest::keyClicks(form, QStringLiteral("0661 12"));
    EXPECT_EQ(controller.slotText(ModemSlot), "0661 12");
    QTest::mouseClick(window.button(SubWindowControl::Cancel), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // The number typed above was in the slot, yet Abbruch leaves no record behind.
    EXPECT_TRUE(specialFile().isEmpty());
}

// The real port (a pty named by the settings string) and the real dial window.
struct PtyServices : RecordingSubServices {
    QtSerialDevice device{2000};
    DesktopDialPrompt window;
    // Both overrides hand out members, so this object must outlive the controller and window that
    // use it; the test declares it before them.
    SerialDevice& serialDevice() override { return device; }
    DialPrompt& dialPrompt() override { return window; }
};

TEST_F(SubWindowUi, DialingFromTheWindowAndWeiterClosesIt)
{
    FakeModem modem;
    ASSERT_TRUE(modem.ready());
    // The pty's path stands where the port name goes, in front of the line parameters.
    context.settings.settingTexts[49] = QFile::encodeName(modem.device()) + ":9600,N,8,1";
    writeMain({person("1", "Erster").text(508, "(06 61) 9 87-6").bytes});
    loadAddress(0);
    PtyServices services;
    SpecialDataController controller(*db, services, 0);
    SpecialDataWindow window(controller);
    window.show();
    QString title;
    whenModal<DialWindow>([&](DialWindow* dial) {
        title = dial->windowTitle();
        QTest::mouseClick(dial->button(DialWindow::CarryOnId), Qt::LeftButton);
    });
    QTest::mouseClick(window.button(SubWindowControl::Dial), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("ZEK-Kardeno wählt ..."));
    // "(06 61) 9 87-6" is dialled as 0661987-6: brackets and blanks drop out, the hyphen stays.
    EXPECT_EQ(modem.received(), QByteArray("\r\rATDP0661987-6\r"));
    // Weiter closes the dial window and the special window behind it, and stores nothing.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(specialFile().isEmpty());
    EXPECT_TRUE(alerts.shown().isEmpty());
}

QColor colourAt(QWidget& widget, const QPoint& at)
{
    // The point counts image pixels, so it matches widget coordinates at a device pixel ratio of
    // 1.
    return widget.grab().toImage().pixelColor(at);
}

TEST_F(SubWindowUi, MultimediaWindowPreviewsABitmapAndBeepsForAPcx)
{
    writeMain({person("1", "Erster").bytes});
    const QString bmp = path(QStringLiteral("rot.bmp"));
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(bmp, "BMP"));
    const QString pcx = path(QStringLiteral("foto.PCX"));
    // 4 + 124 = 128 bytes, a PCX header's length with no picture data after it.
    writeFile(pcx, QByteArray("\x0A\x05\x01\x08", 4) + QByteArray(124, '\0'));

    loadAddress(0);
    DesktopSubWindowServices services(nullptr);
    MultimediaController controller(*db, services, 0);
    MultimediaWindow window(controller, [&services] { return services.previewImage(); });
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Multimediaerfassung   [0.Datensatz]"));
    const GridMetrics& grid = window.grid();
    auto choose = [&](const QString& file) {
        // The answer must be waiting before the click, which blocks while the file dialog is open.
        whenFileDialog(file);
        QTest::mouseClick(window.button(SubWindowControl::ChoosePicture), Qt::LeftButton);
    };

    choose(bmp);
    EXPECT_EQ(controller.slotText(PictureSlot), toAnsi(bmp));
    const QRect preview = window.previewRect();
    EXPECT_EQ(preview, QRect(grid.x(25), grid.y(3), int(30.0 * grid.cw), grid.y(6)));
    EXPECT_EQ(colourAt(*window.form(), preview.center()), QColor(Qt::red));
    EXPECT_EQ(beeps, 0);

    choose(pcx);
    EXPECT_EQ(controller.slotText(PictureSlot), toAnsi(pcx));
    // The path is accepted all the same; what fails is the preview, with a single beep.
    EXPECT_EQ(beeps, 1);
    // The empty box: white inside its 15 columns, the window's grey beyond them.
    EXPECT_EQ(colourAt(*window.form(), QPoint(grid.x(32), grid.y(6))), QColor(Qt::white));
    // The box starts at column 25 and ends at 40, so column 32 lies inside and 45 outside.
    EXPECT_EQ(colourAt(*window.form(), QPoint(grid.x(45), grid.y(6))), QColor(192, 192, 192));

    QTest::keyClick(window.form(), Qt::Key_B, Qt::AltModifier); // " Ü&bernehmen "
    EXPECT_FALSE(window.isVisible());
    // The slot is 46 bytes wide, so the temporary path has to fit into it for this comparison.
    EXPECT_EQ(slotText(multimediaFile(), 596, 0, 4, 46), toAnsi(pcx));
}

} // namespace
} // namespace kardeno::test
