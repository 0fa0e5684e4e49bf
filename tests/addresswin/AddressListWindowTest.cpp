/*
 * Drives the real list window, and the functions that open it, with simulated keys, clicks, menu
 * actions and scroll bars, then checks the controller, the settings and the files behind them. A
 * function that runs a modal window returns only when that window closes, so a test first
 * registers what to do with whenModal and then makes the call. Results come back through locals of
 * the test, which outlive the blocking call. A pick runs from the list file through the list to a
 * record index, and on to the address window when the list command started it.
 */
#include "AddressListTestSupport.h"
#include "../ModalWindows.h"

#include "addresswin/SimilarAddressQuestion.h"
#include "addresswin/ui/AddressListWindow.h"
#include "addresswin/ui/AddressListWindowView.h"
#include "addresswin/ui/AddressWindow.h"
#include "addresswin/ui/DesktopAddressServices.h"
#include "db/SearchScan.h"
#include "platform/RecordingHelpViewer.h"
#include "settings/SettingIndex.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kardeno::test {
namespace {

QApplication& application()
{
    // QApplication refers to argc and argv for as long as it lives, so they are static as well.
    static int argc = 1;
    static char name[] = "test_addresslist_ui";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: Qt's own globals are gone before static destructors run.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Makes sure the application exists before a test creates its first widget. Windows are declared
// after the fixture in the tests, so they are gone before the database they read.
struct WindowFixture : ListFixture {
    std::unique_ptr<AddressDatabase> db;

    explicit WindowFixture(int records)
    {
        application();
        storeNumbered(records);
        db = std::make_unique<AddressDatabase>(context);
    }
};

// Types into the list window once it is open.
void typeIntoModalListLater(std::vector<Qt::Key> keys)
{
    // The keys are captured by value because the handler runs after this function has returned.
    whenModal<AddressListWindow>([keys](AddressListWindow* window) {
        for (const Qt::Key key : keys)
            QTest::keyClick(window->view(), key);
    });
}

TEST(AddressListWindow, KeysMoveTheHighlightAndEnterPicks)
{
    WindowFixture f(25);
    AddressListWindow window(*f.db, {});
    window.show();
    QTest::keyClick(window.view(), Qt::Key_Down);
    QTest::keyClick(window.view(), Qt::Key_Down);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kundenliste [3 Kunde]"));
    QTest::keyClick(window.view(), Qt::Key_End);
    EXPECT_EQ(window.controller().cursorLine(), 25);
    // The bar follows a move made by key: its value has to match the position the controller works
    // out.
    EXPECT_EQ(window.verticalBar()->value(), window.controller().verticalScrollPosition());
    QTest::keyClick(window.view(), Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.controller().pickedIndex(), 24);
}

TEST(AddressListWindow, HelpMenuOpensTheListPage)
{
    WindowFixture f(3);
    // The viewer is not handed to the window; creating it is enough for the requested topics to be
    // recorded.
    RecordingHelpViewer help;
    AddressListWindow window(*f.db, {});
    window.show();
    // The action is looked up by its object name, so renaming the object breaks this test.
    window.findChild<QAction*>(QStringLiteral("helpAction"))->trigger();
    EXPECT_EQ(help.topics, QStringList{QStringLiteral("Adressenliste")});
    EXPECT_TRUE(window.isVisible());
}

TEST(AddressListWindow, RunsOnAListFileAndReturnsThePickedRecord)
{
    WindowFixture f(12);
    const QString path = customerListPath(f.context.state);
    f.writeFile(path, "5\r\n9\r\n");
    // A value that no pick can give, so a result that was never written would show.
    std::int32_t index = -7;
    // Only two entries are listed, so the second Down stays on the last one, which is record index
    // 9.
    typeIntoModalListLater({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_TRUE(runAddressList(*f.db, path, index));
    EXPECT_EQ(index, 9);

    typeIntoModalListLater({Qt::Key_Down, Qt::Key_Escape});
    EXPECT_EQ(pickFromAddressList(*f.db, path), -1);
}

TEST(AddressListWindow, WholeDatabaseEmptiesAStaleListFile)
{
    WindowFixture f(4);
    const QString path = customerListPath(f.context.state);
    f.writeFile(path, "2\r\n");
    // Key_Enter is the key on the number pad; it has to pick just as Key_Return does.
    typeIntoModalListLater({Qt::Key_End, Qt::Key_Enter});
    EXPECT_EQ(pickFromWholeDatabase(*f.db), 3);
    ASSERT_TRUE(QFile::exists(path));
    // The file is emptied, not removed: an empty list file stands for every record, while the old
    // "2" would have limited the list to one.
    EXPECT_TRUE(f.fileBytes(path).isEmpty());
}

TEST(AddressListWindow, ListCommandOpensThePickedAddressForEditing)
{
    WindowFixture f(5);
    // The command below is given only the context, so it works without the fixture's database.
    f.db.reset();
    const QString path = customerListPath(f.context.state);
    f.writeFile(path, "1\r\n");
    QString addressWindowTitle;
    whenModal<AddressListWindow>([&](AddressListWindow* list) {
        EXPECT_EQ(list->controller().entryCount(), 5); // the stale list file was emptied: every record
        // This handler has to be registered before the Return key below, because the pick is what
        // leads to the address window, and that one blocks too.
        whenModal<AddressWindow>([&](AddressWindow* window) {
            addressWindowTitle = window->windowTitle();
            window->close();
        });
        QTest::keyClick(list->view(), Qt::Key_End);
        QTest::keyClick(list->view(), Qt::Key_Up);
        QTest::keyClick(list->view(), Qt::Key_Return);
    });
    runAddressListCommand(f.context, nullptr);
    EXPECT_EQ(addressWindowTitle, QStringLiteral("Kundenbearbeitung [3. Datensatz]"));
}

TEST(AddressListWindow, ListCommandWithoutPickOpensNothing)
{
    WindowFixture f(2);
    f.db.reset();
    bool anotherWindow = false;
    whenModal<AddressListWindow>([&](AddressListWindow* list) {
        QTest::keyClick(list->view(), Qt::Key_Escape);
        // Looks for a further modal window once control is back in the event loop. If there is
        // one, it is closed, as the command would otherwise wait for it and the test would hang.
        QTimer::singleShot(0, [&] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                anotherWindow = true;
                window->close();
            }
        });
    });
    runAddressListCommand(f.context, nullptr);
    // Lets a timer that is still pending run while anotherWindow exists.
    QApplication::processEvents();
    EXPECT_FALSE(anotherWindow);
}

TEST(AddressListWindow, SimilarAddressCheckShowsItsHitsAndReturnsThePick)
{
    ListFixture f;
    application();
    f.context.settings.optionBits = OptionBit::SimilarAddressCheck;
    f.store({listAddress({{Field::Kundennummer, "1"}, {Field::Plz, "36037"}}),
             listAddress({{Field::Kundennummer, "2"}, {Field::Plz, "01234"}}),
             listAddress({{Field::Kundennummer, "3"}, {Field::Plz, "36100"}})});
    AddressDatabase db(f.context);
    // Index 3 is one past the three stored records, so the check runs for an address that is not
    // in the file yet.
    db.readAddress(3);
    db.address.setField(Field::Plz, "36");
    // The answer has to be queued before the check asks its question.
    f.alerts.pushAnswer(AnswerYes); // message 45: "Ja"
    std::int32_t entries = -1;
    whenModal<AddressListWindow>([&](AddressListWindow* list) {
        entries = list->controller().entryCount();
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
    });
    DesktopAddressServices services(nullptr);
    std::int32_t index = 3;
    EXPECT_EQ(similarAddressCheck(db, index, customerListPath(f.context.state), services), 1);
    // The Plz "36" finds 36037 and 36100 but not 01234, so records 0 and 2 are listed. Down moves
    // to the second hit, and index changes from 3 to 2.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(index, 2);
    // The address being entered must survive the check, although the list has read other records
    // in the meantime.
    EXPECT_EQ(db.address.field(Field::Plz), QByteArray("36"));
    EXPECT_FALSE(QFile::exists(customerListPath(f.context.state)));
}

TEST(AddressListWindow, SecondClickOnTheHighlightPicksAndRightClickCloses)
{
    WindowFixture f(6);
    AddressListWindow window(*f.db, {});
    window.show();
    AddressListView* view = window.view();
    // Nothing is scrolled, so row 3 shows entry 3. The cursor starts on entry 1, which makes this
    // a move and not yet a pick.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowCentre(3));
    EXPECT_EQ(window.controller().cursorLine(), 3);
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowCentre(3));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.controller().pickedIndex(), 2);

    AddressListWindow other(*f.db, {});
    other.show();
    // Row 1 holds the highlighted entry, where a second left click would pick; the right button
    // closes the window all the same.
    QTest::mouseClick(other.view(), Qt::RightButton, {}, other.view()->rowCentre(1));
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_FALSE(other.controller().picked());
}

TEST(AddressListWindow, DisplayModeMenuMovesTheCheckMarkAndTheSetting)
{
    WindowFixture f(2);
    // The setting is made before the window, which reads it when it is built: the right mode is
    // checked without the window being shown.
    f.context.settings.settingFlags[SettingFlag::AddressListMode] = 1;
    AddressListWindow window(*f.db, {});
    EXPECT_TRUE(window.modeAction(AddressListMode::CompressedLength)->isChecked());
    window.modeAction(AddressListMode::RealLength)->trigger();
    EXPECT_EQ(f.context.settings.settingFlags[SettingFlag::AddressListMode], 2);
    EXPECT_TRUE(window.modeAction(AddressListMode::RealLength)->isChecked());
    EXPECT_FALSE(window.modeAction(AddressListMode::CompressedLength)->isChecked());
    // In real length the empty Firma leaves two bars side by side.
    EXPECT_EQ(window.controller().rowText(1).left(9), QStringLiteral("1||Name 0"));
}

// Stands in for the printout and keeps what it was given. The list is read during the call, so the
// test does not depend on the file being there afterwards, and recordsSeen stays at -1 if no call
// comes.
class RecordingListPrinter : public AddressListPrinter {
public:
    void printAddressList(AddressDatabase& db, const QString& printListPath) override
    {
        QFile file(printListPath);
        if (file.open(QIODevice::ReadOnly))
            printList = file.readAll();
        recordsSeen = db.recordCount();
    }
    QByteArray printList;
    std::int32_t recordsSeen = -1;
};

TEST(AddressListWindow, PrintHandsTheListedRecordsToThePrintout)
{
    WindowFixture f(12);
    {
        AddressListWindow window(*f.db, {5, 9});
        EXPECT_FALSE(window.printAction()->isEnabled()); // no printout installed
    }
    RecordingListPrinter printer;
    setAddressListPrinter(&printer);
    // The installed printer is shared by the whole process, so it has to be taken out before the
    // local object dies, also when the ASSERT below leaves the test early. The guard is declared
    // after the printer and therefore runs first.
    const auto uninstall = qScopeGuard([] { setAddressListPrinter(nullptr); });
    AddressListWindow window(*f.db, {5, 9});
    ASSERT_TRUE(window.printAction()->isEnabled());
    window.printAction()->trigger();
    EXPECT_EQ(printer.printList, QByteArray("0\r\n5\r\n9\r\n"));
    EXPECT_EQ(printer.recordsSeen, 12);
    EXPECT_TRUE(window.controller().rowText(2).startsWith(QStringLiteral("10 "))); // the list reads on
}

TEST(AddressListWindow, ScrollBarsMoveTheViewNotTheCursor)
{
    WindowFixture f(40);
    AddressListWindow window(*f.db, {});
    window.show();
    window.verticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page is 10 lines, and the bar then stands at 1000 / 40 * 10 = 250.
    EXPECT_EQ(window.controller().topLine(), 10);
    EXPECT_EQ(window.controller().cursorLine(), 1);
    EXPECT_EQ(window.verticalBar()->value(), 250);
    window.horizontalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(window.controller().columnOffset(), 260);
    EXPECT_EQ(window.horizontalBar()->value(), 1000);
}

// The rectangle, in window coordinates, of the row that shows the highlighted entry; empty when no row shows it.
QRect highlightedRowInWindow(AddressListWindow& window)
{
    const AddressListController& list = window.controller();
    AddressListView* view = window.view();
    // Only the rows the controller counts as visible are searched, so a highlight that is scrolled
    // out gives the empty rectangle.
    for (int row = 1; row <= list.visibleRowCount(); ++row) {
        if (list.isRowHighlighted(row)) {
            // Row 1 begins two line heights down, below the header, hence row + 1.
            const QRect inView(0, (row + 1) * view->lineHeight(), view->width(), view->lineHeight());
            return QRect(view->mapTo(&window, inView.topLeft()), inView.size());
        }
    }
    return {};
}

// In a long list the scroll bar's 1000 steps do not fall on whole lines. Showing the view's position on the scroll
// bar must not move the view to the bar's step: End, Down past the bottom and Page Down keep the highlighted entry
// in sight above the horizontal scroll bar, and a line of the scroll bar moves the view by one line.
TEST(AddressListWindow, TheHighlightStaysInSightInALongList)
{
    WindowFixture f(2999);
    AddressListWindow window(*f.db, {});
    window.resize(700, 400);
    window.show();
    // The position of the horizontal bar is measured below, so the window must have its final
    // layout first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    AddressListView* view = window.view();
    const int barTop = window.horizontalBar()->mapTo(&window, QPoint(0, 0)).y();
    const auto expectInSight = [&](const std::string& after) {
        // The test for an empty rectangle is needed on its own: the bottom of a default QRect is
        // -1 and would pass the comparison with the bar. The return value lets the paging loop
        // stop at the first failure instead of repeating it.
        const QRect row = highlightedRowInWindow(window);
        EXPECT_FALSE(row.isEmpty()) << after << ": cursor " << window.controller().cursorLine() << ", top line "
                                    << window.controller().topLine();
        EXPECT_LE(row.bottom(), barTop) << after;
        return !row.isEmpty();
    };

    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(window.controller().cursorLine(), 2999);
    expectInSight("End");

    QTest::keyClick(view, Qt::Key_Home);
    // Three more steps than there are visible rows, so the cursor must pass the bottom and the
    // view must scroll.
    for (int i = 0; i < window.controller().visibleRowCount() + 3; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    expectInSight("Down past the bottom");

    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(view, Qt::Key_PageDown);
        if (!expectInSight("Page Down " + std::to_string(i + 1)))
            break;
    }

    const std::int32_t top = window.controller().topLine();
    window.verticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Exactly one line, although a single step of the bar's scale would be about three.
    EXPECT_EQ(window.controller().topLine(), top + 1);
    window.verticalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(window.controller().topLine(), top);
}

// In "echte Länge" each line is as long as its text; the highlight covers the selected line to its last character.
TEST(AddressListWindow, TheHighlightCoversTheWholeLineInRealLength)
{
    WindowFixture f(0);
    // The fixture starts with no records, and this one is stored before the window is created.
    f.store({listAddress({{Field::Kundennummer, "4711"},
                          {Field::Firma, "Gartenbau Zimmermann und Söhne GmbH"},
                          {Field::Name, "Zimmermann"},
                          {Field::Vorname, "Wilhelmine"},
                          {Field::Strasse, "Am langen Wiesengrund 117"},
                          {Field::Plz, "36037"},
                          {Field::Ort, "Fulda"}})});
    AddressListWindow window(*f.db, {});
    window.resize(900, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.modeAction(AddressListMode::RealLength)->trigger();
    AddressListView* view = window.view();
    const QString text = window.controller().rowText(1);
    ASSERT_TRUE(text.endsWith(QStringLiteral("|Fulda"))) << text.toStdString();
    ASSERT_TRUE(window.controller().isRowHighlighted(1));

    // The end of the line is measured in the view's own font. It has to lie inside the view, or
    // the pixels taken below would not show it.
    const int advance = QFontMetrics(view->font()).horizontalAdvance(text);
    ASSERT_LT(advance, view->width());
    const QImage picture = view->grab().toImage();
    // The first pixel line of row 1, which follows the two lines at the top.
    const int rowTop = 2 * view->lineHeight();
    const QColor highlight(0, 0, 255);
    // Two pixels before the end of the text must still be highlighted; three characters after it
    // the highlight must have stopped.
    EXPECT_EQ(picture.pixelColor(advance - 2, rowTop), highlight) << "the end of the line is highlighted";
    EXPECT_NE(picture.pixelColor(advance + 3 * view->charWidth(), rowTop), highlight) << "and not beyond";
}

} // namespace
} // namespace kardeno::test
