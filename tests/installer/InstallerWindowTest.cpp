// The installation dialog and the title background, driven with real clicks and keys (offscreen).

#include "InstallerTestSupport.h"
#include "installer/InstallerTables.h"
#include "installer/Szdd.h"
#include "installer/ui/InstallerDialog.h"
#include "installer/ui/TitleBackground.h"
#include "platform/ui/AlertBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kardeno;
using namespace kardeno::installertest;

namespace {

// Qt allows one application object per process, so the tests share this one, made at the first
// call.
QApplication& app()
{
    // QApplication keeps references to argc and argv for its whole life, hence the static storage.
    static int argc = 1;
    static char name[] = "test_installer_ui";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: Qt's own globals are gone before static destructors run.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// A small distribution, an empty home and the places that lead the dialog to them. Everything the
// dialog writes lands in the temporary home.
struct DialogFixture {
    QTemporaryDir dist;
    QTemporaryDir home;
    QByteArray program = randomBytes(20000, 4);

    DialogFixture()
    {
        // The application must exist before a test creates its first widget, and each dialog test
        // starts with this fixture.
        app();
        // The preset answers and the record of answered alerts belong to AlertBox itself and not
        // to one dialog. Clearing them here and again in the destructor keeps one test from seeing
        // the alerts of another.
        AlertBox::clearPresets();
        writeBytes(dist.filePath("karden_"), szdd::compress(program));
        writeBytes(dist.filePath("kardeno.qh_"), szdd::compress("Sammlung"));
        writeBytes(dist.filePath("kardeno.qc_"), szdd::compress("Buch"));
        writeBytes(dist.filePath("Brief_A4.FOR"), "Brief\r\n");
    }
    ~DialogFixture() { AlertBox::clearPresets(); }

    // In order: the source directory, the default target, the home directory and the three menu
    // locations. The default target has to be a path that does not exist yet, since the cancel
    // test checks that it was not made.
    InstallerPlaces places() const
    {
        return {dist.path(),
                home.filePath("daten/KARDENO"),
                home.path(),
                {home.filePath("apps"), home.filePath("dirs"), home.filePath("menus")}};
    }
};

// Gives an empty text when no alert was answered, so that a test fails at its comparison instead
// of reading from an empty list.
QString lastAlertText()
{
    const auto& answered = AlertBox::answeredByPreset();
    return answered.isEmpty() ? QString() : answered.last().text;
}

} // namespace

TEST(InstallerDialog, ShowsItsControlsWithTheDefaultTargetAndFocusOnInstall)
{
    DialogFixture f;
    InstallerDialog dialog(f.places());
    dialog.show();
    // The focus is settled only once the window is really shown, so the focus check below has to
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZEK-Kardeno Installierung"));
    EXPECT_EQ(dialog.targetField()->text(), f.home.filePath("daten/KARDENO"));
    EXPECT_EQ(dialog.installButton()->text(), QStringLiteral("&Installieren"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("&Abbruch"));
    EXPECT_TRUE(dialog.installButton()->isDefault());
    EXPECT_TRUE(dialog.installButton()->hasFocus());
    EXPECT_TRUE(dialog.fileLabel()->text().isEmpty());
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Installiert nach: ")));
    EXPECT_TRUE(labels.contains(QStringLiteral("File:")));
    // Every control lies inside the dialog.
    for (const QWidget* child : dialog.findChildren<QWidget*>())
        EXPECT_TRUE(dialog.rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST(InstallerDialog, CancelAndEscChangeNothing)
{
    DialogFixture f;
    // Each way of leaving gets a new dialog, as the first round has already closed its own.
    for (const bool byKey : {false, true}) {
        InstallerDialog dialog(f.places());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (byKey)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // The target and the menu directories are made by the installation only, so neither may exist
    // after leaving.
    EXPECT_FALSE(QFileInfo::exists(f.home.filePath("daten")));
    EXPECT_FALSE(QFileInfo::exists(f.home.filePath("apps")));
    EXPECT_TRUE(AlertBox::answeredByPreset().isEmpty());
}

TEST(InstallerDialog, InstallsIntoTheTypedDirectoryAndEndsAfterTheSuccessMessage)
{
    DialogFixture f;
    InstallerDialog dialog(f.places());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The default path has to go first, or the typed text would be added to it.
    dialog.targetField()->clear();
    QTest::keyClicks(dialog.targetField(), f.home.filePath("eigen/"));
    // The answer must be waiting before the key is pressed: the whole installation, with its
    // closing alert, runs inside keyClick(), and an alert without an answer would wait for a user.
    AlertBox::presetNextAnswer(1);
    QTest::keyClick(dialog.targetField(), Qt::Key_Return); // the default button
    // The typed path ended in a separator, which the dialog drops as the command line does.
    EXPECT_EQ(readBytes(f.home.filePath("eigen/kardeno")), f.program);
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath("eigen/Brief_A4.FOR")));
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath("apps/zek-kardeno.desktop")));
    EXPECT_EQ(dialog.fileLabel()->text(), QStringLiteral("alle Dateien kopiert!"));
    // Exactly one alert: a successful run asks nothing in between.
    ASSERT_EQ(AlertBox::answeredByPreset().size(), 1);
    EXPECT_EQ(AlertBox::answeredByPreset().last().icon, 1);
    EXPECT_EQ(lastAlertText(), QStringLiteral("Die Installierung wurde erfolgreich|abgeschlossen!|"));
    EXPECT_EQ(AlertBox::answeredByPreset().last().buttons, QStringLiteral("&Weiter"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(InstallerDialog, AFailureKeepsTheDialogOpenForAnotherTry)
{
    DialogFixture f;
    // The bytes are kept so that the second try can have the missing file back.
    const QByteArray help = readBytes(f.dist.filePath("kardeno.qh_"));
    QFile::remove(f.dist.filePath("kardeno.qh_"));
    InstallerDialog dialog(f.places());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    AlertBox::presetNextAnswer(1);
    QTest::mouseClick(dialog.installButton(), Qt::LeftButton);
    EXPECT_EQ(lastAlertText(), QStringLiteral(" ACHTUNG: Während des installierens|ist ein Fehler Aufgetreten!! "
                                              "Platte voll??| |Installation bitte wiederholen!"));
    EXPECT_EQ(AlertBox::answeredByPreset().last().buttons, QStringLiteral("&Weiter"));
    // The dialog stays open after the alert, and the files that could be copied remain in the
    // target.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(readBytes(f.home.filePath("daten/KARDENO/kardeno")), f.program);
    EXPECT_TRUE(QFileInfo::exists(f.home.filePath("daten/KARDENO/Brief_A4.FOR")));

    // With the file back, the same dialog succeeds at the second click. The files from the first
    // try are already there and must not get in its way.
    writeBytes(f.dist.filePath("kardeno.qh_"), help);
    AlertBox::presetNextAnswer(1);
    QTest::mouseClick(dialog.installButton(), Qt::LeftButton);
    EXPECT_EQ(lastAlertText(), QStringLiteral("Die Installierung wurde erfolgreich|abgeschlossen!|"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TitleBackground, BlueRampWithTheRedTitle)
{
    app();
    // The blue falls as the row grows. For row 400 the formula gives 255 - 89.25 = 165.75, cut
    // down to 165. Row 5000 lies far below the picture, where the formula would turn negative; the
    // result must not fall below 0.
    EXPECT_EQ(rampBlue(0, 784), 255);
    EXPECT_EQ(rampBlue(400, 784), 165); // 255 - 400 * 0.7 * 255 / 800
    EXPECT_GE(rampBlue(5000, 784), 0);

    TitleBackground background;
    // The size is fixed so that the sampled rows and the pixel counts below do not depend on the
    // screen.
    background.resize(1024, 768);
    const QImage picture = background.grab().toImage();
    // Both samples are taken close to the left edge, away from the title, so that they see the
    // bare ramp.
    const QColor top = picture.pixelColor(2, 3);
    const QColor bottom = picture.pixelColor(2, 760);
    EXPECT_EQ(top.red(), 0);
    EXPECT_EQ(top.green(), 0);
    EXPECT_GT(top.blue(), 240);
    EXPECT_LT(bottom.blue(), 110);
    EXPECT_EQ(bottom.red(), 0);
    int red = 0;
    int shadow = 0;
    // Only the upper quarter, rows 0 to 191, is searched for the title.
    for (int y = 0; y < 768 / 4; ++y)
        for (int x = 0; x < 1024; ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each comparison adds 0 or 1. Red is accepted within a margin, so that slightly
            // blended pixels count too, while the shadow must have its exact grey.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            shadow += c == QColor(55, 55, 55);
        }
    // The bounds are loose on purpose: they show that title and shadow are drawn without tying the
    // test to the shapes of one font.
    EXPECT_GT(red, 500);
    EXPECT_GT(shadow, 200);
}
