// "Druckvorschau" driven with real keys, clicks and wheel turns on the offscreen platform, over a printout whose
// pages the test knows.

#include "../ModalWindows.h"
#include "FakePreviewPages.h"

#include "print/ui/PreviewPageView.h"
#include "print/ui/PrintPreviewWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>

using namespace kardeno;
using kardeno::test::FakePreviewPages;

namespace {

void ensureApp()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "preview_window_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

QPushButton* button(PrintPreviewWindow* window, const char* name)
{
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void key(PrintPreviewWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->scrollArea(), static_cast<Qt::Key>(key), modifiers);
}

// A wheel turned over the middle of the view: the event goes to the widget there (the page) and, as long as no
// widget takes it, on to its parents, as Qt hands on the events of a real mouse wheel.
void turnWheel(PrintPreviewWindow* window, int angle, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = window->scrollArea()->viewport();
    const QPoint middle(viewport->width() / 2, viewport->height() / 2);
    const QPoint global = viewport->mapToGlobal(middle);
    for (QWidget* w = viewport->childAt(middle) ? viewport->childAt(middle) : viewport; w; w = w->parentWidget()) {
        const QPointF at = w->mapFromGlobal(QPointF(global));
        QWheelEvent event(at, QPointF(global), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow())
            break;
    }
}

// The page the window drew is the page the printout gives at the resolution shown, and the view paints it.
void expectShowsPage(PrintPreviewWindow* window, int index)
{
    const QImage shown = window->pageView()->image().convertToFormat(QImage::Format_RGB32);
    const QImage expected = FakePreviewPages::pageImage(index, window->shownDpi(), QSizeF(210, 297));
    EXPECT_EQ(shown, expected) << "page " << index + 1 << " at " << window->shownDpi() << " dpi";
    PreviewPageView* view = window->pageView();
    const QImage painted = view->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(view->pageRect());
    EXPECT_EQ(painted, expected) << "page " << index + 1 << " as painted";
}

class PreviewWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }

    // Runs the window over the pages; act plays the user once it is open. Returns what run() returned.
    bool runWindow(PreviewPages& pages, const std::function<void(PrintPreviewWindow*)>& act)
    {
        PrintPreviewWindow window(pages);
        test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            act(w);
            if (w->isVisible())
                test::forceClose(w);
        });
        return window.run();
    }
};

TEST_F(PreviewWindowTest, PagesWithTheKeysAndTheButtons)
{
    FakePreviewPages pages(3, 3);
    const bool printed = runWindow(pages, [](PrintPreviewWindow* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Druckvorschau"));
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 3"));
        expectShowsPage(w, 0);
        EXPECT_FALSE(button(w, "previousPageButton")->isEnabled());

        key(w, Qt::Key_PageDown);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 2 von 3"));
        expectShowsPage(w, 1);
        key(w, Qt::Key_End);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 3 von 3"));
        expectShowsPage(w, 2);
        EXPECT_FALSE(button(w, "nextPageButton")->isEnabled());
        EXPECT_FALSE(button(w, "lastPageButton")->isEnabled());
        key(w, Qt::Key_PageDown); // stays on the last page
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 3 von 3"));
        key(w, Qt::Key_PageUp);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 2 von 3"));
        key(w, Qt::Key_Home);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 3"));
        expectShowsPage(w, 0);

        QTest::mouseClick(button(w, "nextPageButton"), Qt::LeftButton);
        QTest::mouseClick(button(w, "nextPageButton"), Qt::LeftButton);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 3 von 3"));
        QTest::mouseClick(button(w, "previousPageButton"), Qt::LeftButton);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 2 von 3"));
        QTest::mouseClick(button(w, "firstPageButton"), Qt::LeftButton);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 3"));
        QTest::mouseClick(button(w, "lastPageButton"), Qt::LeftButton);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 3 von 3"));
        expectShowsPage(w, 2);
        key(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_FALSE(printed);
    // Each page was drawn when it was looked at, never ahead.
    std::set<int> drawnPages;
    for (const auto& [index, dpi] : pages.drawn)
        drawnPages.insert(index);
    EXPECT_EQ(drawnPages, (std::set<int>{0, 1, 2}));
}

TEST_F(PreviewWindowTest, ZoomsWithButtonsKeysAndTheControlWheel)
{
    FakePreviewPages pages(2, 2);
    runWindow(pages, [](PrintPreviewWindow* w) {
        const int screenDpi = w->logicalDpiY();
        QScrollArea* scroll = w->scrollArea();
        // The whole page fits the view to begin with.
        const int whole = w->shownDpi();
        EXPECT_LE(whole * 297 / 25.4, scroll->viewport()->height());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

        QTest::mouseClick(button(w, "pageWidthButton"), Qt::LeftButton);
        const int width = w->shownDpi();
        EXPECT_GT(width, whole);
        EXPECT_LE(w->pageView()->image().width(), scroll->viewport()->width());
        EXPECT_GT(w->pageView()->image().width(), scroll->viewport()->width() * 8 / 10);
        expectShowsPage(w, 0);

        QTest::mouseClick(button(w, "actualSizeButton"), Qt::LeftButton);
        EXPECT_EQ(w->shownDpi(), screenDpi);
        EXPECT_EQ(w->zoomLabel()->text(), QStringLiteral("100 %"));
        expectShowsPage(w, 0);

        turnWheel(w, 120, Qt::ControlModifier);
        EXPECT_EQ(w->zoomLabel()->text(), QStringLiteral("125 %"));
        turnWheel(w, -240, Qt::ControlModifier);
        EXPECT_EQ(w->zoomLabel()->text(), QStringLiteral("75 %"));
        key(w, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(w->zoomLabel()->text(), QStringLiteral("100 %"));
        key(w, Qt::Key_Minus, Qt::ControlModifier);
        key(w, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(w->zoomLabel()->text(), QStringLiteral("67 %"));
        key(w, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(w->shownDpi(), screenDpi);

        // Paging keeps the zoom.
        key(w, Qt::Key_PageDown);
        EXPECT_EQ(w->shownDpi(), screenDpi);
        expectShowsPage(w, 1);

        QTest::mouseClick(button(w, "wholePageButton"), Qt::LeftButton);
        EXPECT_EQ(w->shownDpi(), whole);
        QTest::mouseClick(button(w, "closeButton"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
}

// The plain wheel scrolls a tall page; turned on past its end it moves to the next page, and back past its top.
TEST_F(PreviewWindowTest, PlainWheelPastThePageEdgeTurnsThePage)
{
    FakePreviewPages pages(2, 2);
    runWindow(pages, [](PrintPreviewWindow* w) {
        turnWheel(w, -120, Qt::NoModifier); // the whole page is seen: the wheel turns it
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 2 von 2"));
        turnWheel(w, 120, Qt::NoModifier);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 2"));

        QTest::mouseClick(button(w, "pageWidthButton"), Qt::LeftButton);
        QScrollBar* bar = w->scrollArea()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        turnWheel(w, -120, Qt::NoModifier); // scrolls within the page
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 2"));
        EXPECT_GT(bar->value(), 0);
        QTest::mouseClick(button(w, "closeButton"), Qt::LeftButton);
    });
}

// A long printout opens at once and is counted on a timer while the window takes keys.
TEST_F(PreviewWindowTest, CountsALongPrintoutWhileOpen)
{
    FakePreviewPages pages(417, 4); // about three seconds of counting
    pages.takesItsTime = true;
    runWindow(pages, [&](PrintPreviewWindow* w) {
        EXPECT_TRUE(w->pageLabel()->text().endsWith(QStringLiteral(" …"))) << w->pageLabel()->text().toStdString();
        key(w, Qt::Key_PageDown);
        EXPECT_TRUE(w->pageLabel()->text().startsWith(QStringLiteral("Seite 2 von ")));
        key(w, Qt::Key_End); // follows the end while counting
        const QRegularExpression atTheEnd(QStringLiteral("^Seite (\\d+) von \\1 …$"));
        EXPECT_TRUE(atTheEnd.match(w->pageLabel()->text()).hasMatch()) << w->pageLabel()->text().toStdString();
        QTest::qWait(100);
        EXPECT_TRUE(atTheEnd.match(w->pageLabel()->text()).hasMatch()) << w->pageLabel()->text().toStdString();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return w->pageLabel()->text() == QStringLiteral("Seite 417 von 417"); }, 30000))
            << w->pageLabel()->text().toStdString();
        expectShowsPage(w, 416);
        EXPECT_GT(pages.slices, 10); // counted slice by slice
        key(w, Qt::Key_Home);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Seite 1 von 417"));
        key(w, Qt::Key_Escape);
    });
    // Only the pages looked at were drawn: not every page counted, nor every page the end passed while followed.
    EXPECT_LT(pages.drawn.size(), 50u);
}

TEST_F(PreviewWindowTest, PrintCloseAndEscTellTheCaller)
{
    const struct {
        const char* name;
        std::function<void(PrintPreviewWindow*)> act;
        bool printed;
    } cases[] = {
        {"Drucken", [](PrintPreviewWindow* w) { QTest::mouseClick(button(w, "printButton"), Qt::LeftButton); }, true},
        {"Alt+D",
         [](PrintPreviewWindow* w) {
             key(w, Qt::Key_D, Qt::AltModifier); // the access key clicks the button a moment later
             EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }));
         },
         true},
        {"Schliessen", [](PrintPreviewWindow* w) { QTest::mouseClick(button(w, "closeButton"), Qt::LeftButton); },
         false},
        {"Esc", [](PrintPreviewWindow* w) { key(w, Qt::Key_Escape); }, false},
        {"Enter",
         [](PrintPreviewWindow* w) {
             key(w, Qt::Key_Return); // prints nothing by accident
             EXPECT_TRUE(w->isVisible());
             key(w, Qt::Key_Escape);
         },
         false},
    };
    for (const auto& c : cases) {
        FakePreviewPages pages(2, 2);
        bool closed = false;
        const bool printed = runWindow(pages, [&](PrintPreviewWindow* w) {
            c.act(w);
            closed = !w->isVisible();
        });
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(printed, c.printed) << c.name;
    }
}

TEST_F(PreviewWindowTest, ButtonsSpeakGermanWithDistinctAccessKeys)
{
    FakePreviewPages pages(1, 1);
    runWindow(pages, [](PrintPreviewWindow* w) {
        QStringList captions;
        QSet<QChar> keys;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            captions << b->text();
            const int amp = static_cast<int>(b->text().indexOf(QLatin1Char('&')));
            ASSERT_GE(amp, 0) << b->text().toStdString();
            const QChar letter = b->text().at(amp + 1).toLower();
            EXPECT_FALSE(keys.contains(letter)) << b->text().toStdString();
            keys.insert(letter);
        }
        for (const char* caption : {"&Erste Seite", "&Vorige Seite", "&Nächste Seite", "&Letzte Seite", "&Ganze Seite",
                                    "Seiten&breite", "&100 %", "&Drucken", "&Schließen"})
            EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
        key(w, Qt::Key_Escape);
    });
}

TEST_F(PreviewWindowTest, APrintoutWithoutPagesShowsNoneAndCannotBePrinted)
{
    FakePreviewPages pages(0, 1);
    runWindow(pages, [](PrintPreviewWindow* w) {
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Keine Seite"));
        EXPECT_TRUE(w->pageView()->image().isNull());
        EXPECT_FALSE(button(w, "printButton")->isEnabled());
        key(w, Qt::Key_End);
        key(w, Qt::Key_PageDown);
        EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("Keine Seite"));
        key(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(pages.drawn.empty());
}

// A page that cannot be drawn (the database became unreadable) closes the window; the failure reaches the caller.
TEST_F(PreviewWindowTest, AFailureWhileDrawingClosesTheWindowAndIsThrownAfterwards)
{
    FakePreviewPages pages(3, 3);
    PrintPreviewWindow window(pages);
    bool closed = false;
    test::whenModal<PrintPreviewWindow>([&](PrintPreviewWindow* w) {
        pages.failDrawing = true;
        key(w, Qt::Key_PageDown);
        closed = !w->isVisible();
    });
    EXPECT_THROW(window.run(), std::runtime_error);
    EXPECT_TRUE(closed);
}

} // namespace
