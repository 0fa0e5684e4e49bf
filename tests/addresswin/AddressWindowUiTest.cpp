/*
 * Runs the real window, its list window and its picture window under QTest and follows input from
 * widget to controller to file bytes. AddressWindow::run() blocks until the window closes, so the
 * tests register their input with whenModal() beforehand, and that input must end by closing the
 * window. Results are then checked from the return value, the window title, recorded help calls or
 * the file. The last tests cover pictures apart from the address form, including a FIFO served by
 * a second thread.
 */
#include "AddressWindowFixture.h"
#include "../ModalWindows.h"

#include "addresswin/ui/AddressListWindow.h"
#include "addresswin/ui/AddressListWindowView.h"
#include "addresswin/ui/AddressWindow.h"
#include "addresswin/ui/AddressWindowCommands.h"
#include "addresswin/ui/DesktopAddressServices.h"
#include "addresswin/ui/PictureWindow.h"
#include "app/CommandTable.h"
#include "app/MenuTables.h"
#include "gridform/ui/GridFormView.h"
#include "platform/FileError.h"
#include "platform/RecordingHelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kardeno::test {
namespace {

QApplication& application()
{
    // QApplication keeps references to argc and argv for as long as it lives, so they are static.
    // The object is created on the first call, shared by later callers and not deleted.
    static int argc = 1;
    static char name[] = "test_addresswin_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class AddressWindowUi : public ::testing::Test, public AddressWindowFixture {
protected:
    void SetUp() override { application(); }
};

TEST_F(AddressWindowUi, TypingIntoTheWindowStoresTheAddress)
{
    writeMain({person("1", "Erster").bytes, person("2", "Zweiter").bytes});
    auto& controller = open();
    // A local on top of the fixture's controller, so the window is gone before the controller is.
    AddressWindow window(controller);
    window.show();
    GridFormView* form = window.form();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kundenbearbeitung [2. Datensatz]"));
    EXPECT_EQ(window.button(ControlId::MainAction)->text(), QStringLiteral("Ü&bernehmen"));
    EXPECT_EQ(window.button(ControlId::Kennung1)->text(), QStringLiteral("&Kunde"));

    QTest::mouseClick(window.button(ControlId::Frau), Qt::LeftButton); // "&Frau": the loop goes on at Name
    QTest::keyClicks(form, QStringLiteral("meier"));
    QTest::keyClick(form, Qt::Key_Tab);
    QTest::keyClicks(form, QStringLiteral("anna"));
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClicks(form, QStringLiteral("hauptstraße 5"));
    // fieldRect() takes form slots: 9 is Ort, 8 the PLZ. Clicking Ort first shows that fields can
    // be filled out of order.
    QTest::mouseClick(form, Qt::LeftButton, {}, form->fieldRect(9).center());
    QTest::keyClicks(form, QStringLiteral("fulda"));
    QTest::mouseClick(form, Qt::LeftButton, {}, form->fieldRect(8).center());
    QTest::keyClicks(form, QStringLiteral("36037"));
    QTest::keyClick(form, Qt::Key_K, Qt::AltModifier); // "&Kunde"
    QTest::mouseClick(window.button(ControlId::MainAction), Qt::LeftButton);

    const QByteArray file = mainFile();
    // Two records were stored, so the new one becomes index 2 with number 3, and the window moves
    // on to the free slot 3.
    ASSERT_EQ(file.size(), 3 * 542);
    EXPECT_EQ(fileField(file, 2, 0, 13), "3");
    EXPECT_EQ(fileField(file, 2, 13, 13), "Frau");
    EXPECT_EQ(fileField(file, 2, 26, 13), "Kunde");
    EXPECT_EQ(fileField(file, 2, 100, 61), "Meier");
    EXPECT_EQ(fileField(file, 2, 161, 26), "Anna");
    EXPECT_EQ(fileField(file, 2, 187, 61), toAnsi(QStringLiteral("Hauptstraße 5")));
    EXPECT_EQ(fileField(file, 2, 248, 10), "36037");
    EXPECT_EQ(fileField(file, 2, 258, 41), "Fulda");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kundenbearbeitung [3. Datensatz]"));
    // The free slot is the end of the scroll range; further down, record 1 of 3 gives 999 / 3 =
    // 333.
    EXPECT_EQ(window.scrollBar()->value(), 999);

    // The menu: "&erster Datensatz", then the scroll bar's line down.
    window.findChild<QAction*>(QStringLiteral("menuItem%1").arg(MenuItem::First))->trigger();
    // The menu choice runs from the event loop, so the title changes only after events have been
    // processed.
    QTest::qWait(20);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kundenbearbeitung [0. Datensatz]"));
    window.scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QTest::qWait(20);
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_EQ(window.scrollBar()->value(), 333);

    QTest::keyClick(form, Qt::Key_A, Qt::AltModifier); // " &Abbruch "
    EXPECT_TRUE(controller.closeRequested());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AddressWindowUi, RunEndsWithTheSelectedRecord)
{
    writeMain({person("1", "Erster").bytes, person("2", "Zweiter").bytes});
    db = std::make_unique<AddressDatabase>(context);
    AddressWindowController::Options options;
    options.mode = AddressWindowMode::Select;
    options.title = QStringLiteral("Adresse für Termin wählen");
    options.callerArg = 1;
    bool seen = false;
    // Registered before run(), which does not return while the window is open. The flag seen also
    // proves that the callback ran at all.
    whenModal<AddressWindow>([&](AddressWindow* window) {
        seen = window->windowTitle() == QStringLiteral("Adresse für Termin wählen [1. Datensatz]");
        QTest::keyClick(window->form(), Qt::Key_W, Qt::AltModifier); // "Aus&wahl"
    });
    EXPECT_EQ(AddressWindow::run(*db, services, options, nullptr), 1);
    EXPECT_TRUE(seen);
}

struct FailingHelp : RecordingServices {
    // Thrown while a key event is handled. Qt does not support exceptions passing through its
    // event loop, so run() has to bring this one to its caller by itself, once the window is
    // closed.
    void showHelp(const QString&) override { throw FileError(5, QStringLiteral("Zugriff verweigert")); }
};

TEST_F(AddressWindowUi, FailureClosesTheWindowAndReachesTheCaller)
{
    writeMain({person("1", "Erster").bytes});
    db = std::make_unique<AddressDatabase>(context);
    FailingHelp failing;
    AddressWindowController::Options options;
    options.title = QStringLiteral("Kundenbearbeitung");
    whenModal<AddressWindow>([](AddressWindow* window) { QTest::keyClick(window->form(), Qt::Key_F1); });
    EXPECT_THROW(AddressWindow::run(*db, failing, options, nullptr), FileError);
    // A modal window left behind would go on blocking input to the other windows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AddressWindowUi, SearchWithSeveralHitsPicksFromTheListWindow)
{
    writeMain({person("1", "Erster").bytes, person("2", "Zweiter").bytes, person("3", "Dritter").bytes});
    db = std::make_unique<AddressDatabase>(context);
    DesktopAddressServices desktop(nullptr);
    AddressWindowController::Options options;
    options.title = QStringLiteral("Kundenbearbeitung");
    QString titleAfterPick;
    bool listShown = false;
    whenModal<AddressWindow>([&](AddressWindow* window) {
        QTest::keyClick(window->form(), Qt::Key_Backspace); // the new number "4" is no search term
        QTest::mouseClick(window->form(), Qt::LeftButton, {}, window->form()->fieldRect(9).center());
        QTest::keyClicks(window->form(), QStringLiteral("ful"));
        // Queued before the Search click, because that click does not return until the list window
        // is closed.
        whenModal<AddressListWindow>([&](AddressListWindow* list) {
            listShown = true;
            // All three people live in Fulda, so "ful" hits each of them. Down moves from the
            // first hit to the second, record 1.
            QTest::keyClick(list->view(), Qt::Key_Down);
            QTest::keyClick(list->view(), Qt::Key_Return);
        });
        QTest::mouseClick(window->button(ControlId::Search), Qt::LeftButton);
        titleAfterPick = window->windowTitle();
        // Ends run(). The window had left the free slot for record 1, so the search text is not
        // stored as a fourth record.
        QTest::keyClick(window->form(), Qt::Key_Escape);
    });
    AddressWindow::run(*db, desktop, options, nullptr);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(titleAfterPick, QStringLiteral("Kundenbearbeitung [1. Datensatz]"));
    EXPECT_EQ(storedCount(), 3);
}

// "?", F1 and the menu's "&Hilfe" open the form's page; "&Hilfe zu Hilfe" the page on the help window.
TEST_F(AddressWindowUi, HelpButtonKeyAndMenuReachTheHelpViewer)
{
    writeMain({person("1", "Erster").bytes});
    db = std::make_unique<AddressDatabase>(context);
    DesktopAddressServices desktop(nullptr);
    RecordingHelpViewer help;
    AddressWindowController::Options options;
    options.title = QStringLiteral("Kundenbearbeitung");
    whenModal<AddressWindow>([&](AddressWindow* window) {
        QTest::mouseClick(window->button(ControlId::Help), Qt::LeftButton);
        QTest::keyClick(window->form(), Qt::Key_F1);
        window->findChild<QAction*>(QStringLiteral("menuItem%1").arg(MenuItem::Help))->trigger();
        window->findChild<QAction*>(QStringLiteral("menuItem%1").arg(MenuItem::HelpOnHelp))->trigger();
        // The menu's choices run once the menu has closed; Esc comes after them.
        QTimer::singleShot(0, window, [window] { QTest::keyClick(window->form(), Qt::Key_Escape); });
    });
    AddressWindow::run(*db, desktop, options, nullptr);
    // One topic each from the button, F1 and the menu; the fourth choice only raises the counter.
    EXPECT_EQ(help.topics, QStringList(3, QStringLiteral("Adressen-Formular")));
    EXPECT_EQ(help.helpOnHelp, 1);
}

// The buttons of the tool strip show a picture or a sign; each says in German what it does when the pointer rests on
// it: the text of the menu entry that does the same, without "&".
TEST_F(AddressWindowUi, ToolStripButtonsSayWhatTheyDo)
{
    writeMain({person("1", "Erster").bytes});
    auto& controller = open();
    AddressWindow window(controller);
    window.show();
    const struct {
        int id;
        const char* tip;
    } cases[] = {
        {0x65, "Hilfe"},
        {0x5a, "erster Datensatz"},
        {0x5b, "10 Datensätze zurück"},
        {0x5c, "Rückwärts"},
        {0x5d, "Vorwärts"},
        {0x5e, "10 Datensätze vorwärts"},
        {0x5f, "letzter Datensatz"},
        {0x64, "Suchen"},
        {0x6a, "Bild zeigen"},
        {0x67, "Ton abspielen"},
        {0x6b, "Kopieren"},
        {0x66, "Säubern"},
        {0x6c, "Löschen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window.button(c.id)->toolTip(), QString::fromUtf8(c.tip)) << std::hex << c.id;
    // The clean and delete buttons must not look alike.
    EXPECT_NE(window.button(0x66)->icon().pixmap(32).toImage(), window.button(0x6c)->icon().pixmap(32).toImage());
}

TEST_F(AddressWindowUi, EditCommandOpensTheWindowOnTheFreeSlot)
{
    // The deleted record at index 1 is reused before the end of the file, so the window opens on 1
    // and not on 3.
    writeMain({person("1", "Erster").bytes, deletedRecord(), person("3", "Dritter").bytes});
    CommandTable table;
    registerAddressWindowCommands(table);
    const CommandHandler* handler = table.find(MainMenuIndex::EditAddresses);
    ASSERT_NE(handler, nullptr);
    QString title;
    whenModal<AddressWindow>([&](AddressWindow* window) {
        title = window->windowTitle();
        QTest::keyClick(window->form(), Qt::Key_Escape);
    });
    PlainCommandServices services(context);
    (*handler)(services);
    EXPECT_EQ(title, QStringLiteral("Adressenbearbeitung (") + context.state.databasePath +
                         QStringLiteral(") [1. Datensatz]"));
    // The slot stays in the application state although the window was left with Escape.
    EXPECT_EQ(context.state.currentRecord, 1);
}

// The picture button shows a bitmap from a plain file only. A FIFO is not even opened: a writer that would hand
// over a bitmap as soon as somebody opened it never gets the chance, so no window appears.
TEST(PictureWindow, OnlyBitmapsFromPlainFilesAreShown)
{
    // There is no fixture here to create the application, which the picture window needs.
    application();
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    const QString png = dir.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    ASSERT_TRUE(image.save(png, "PNG"));
    QFile broken(dir.filePath(QStringLiteral("b.bmp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Only the two-letter bitmap signature is right, with no usable header behind it: the file
    // name and the first bytes must not be enough.
    broken.write("BM\x01\x02");
    broken.close();
    const QString fifo = dir.filePath(QStringLiteral("fifo.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> stop{false};
    // Captures locals by reference, so it must be joined before they go out of scope. The checks
    // made while it runs are EXPECT, because an ASSERT would return with the thread unjoined and
    // its destructor would end the program.
    std::thread writer([&] {
        QFile picture(bmp);
        picture.open(QIODevice::ReadOnly);
        const QByteArray bytes = picture.readAll();
        while (!stop) {
            // With O_NONBLOCK, opening a FIFO for writing fails while nobody has it open for
            // reading. The thread can thus poll every 5 ms and still notice stop, where a plain
            // open would hang.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                QThread::msleep(5);
                continue;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
            Q_UNUSED(written);
            ::close(fd);
        }
    });

    DesktopAddressServices services(nullptr);
    QStringList shown;
    const auto closeWindowSoon = [&shown] {
        // Notes the open modal window's name and closes it, since no user is there to do so.
        // Without a window it adds nothing to shown.
        QTimer::singleShot(50, [&shown] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                shown << window->objectName();
                window->close();
            }
        });
    };
    const struct {
        QString path;
        bool shown;
    } cases[] = {
        {bmp, true},
        {png, false},
        {broken.fileName(), false},
        {dir.filePath(QStringLiteral("fehlt.bmp")), false},
        {fifo, false},
    };
    for (const auto& c : cases) {
        shown.clear();
        closeWindowSoon();
        EXPECT_EQ(services.showPicture(c.path), c.shown) << c.path.toStdString();
        // Outlasts the 50 ms timer, so a case that opens no window cannot leave its timer behind
        // to close the next one's.
        QTest::qWait(80);
        EXPECT_EQ(shown, c.shown ? QStringList{QStringLiteral("pictureWindow")} : QStringList()) << c.path.toStdString();
    }
    // Has to be set before join(), or the writer would go on polling and join() would not return.
    stop = true;
    writer.join();
}

TEST(PictureWindow, SizeIsTheBitmapsWithinScreenAndAtLeastFifty)
{
    const QSize screen(800, 600);
    // Each side is handled by itself: 4 x 3 is raised to 50 x 50, and 2000 x 30 is cut to 800 in
    // width and raised to 50 in height.
    EXPECT_EQ(pictureWindowSize(QSize(320, 200), screen), QSize(320, 200));
    EXPECT_EQ(pictureWindowSize(QSize(4, 3), screen), QSize(50, 50));
    EXPECT_EQ(pictureWindowSize(QSize(2000, 30), screen), QSize(800, 50));
}

} // namespace
} // namespace kardeno::test
