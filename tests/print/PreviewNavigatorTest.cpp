// The rules of "Druckvorschau" without a window: paging while the pages are still being counted, the page count
// text and the resolution each zoom draws at.

#include "FakePreviewPages.h"

#include "print/preview/PreviewNavigator.h"

#include <gtest/gtest.h>

using namespace kardeno;
using kardeno::test::FakePreviewPages;

namespace {

void countToTheEnd(PreviewNavigator& navigator)
{
    while (!navigator.countComplete())
        navigator.countMore();
}

TEST(PreviewNavigator, CountsInSlicesAndSaysSoUntilTheCountIsComplete)
{
    FakePreviewPages pages(10, 4);
    PreviewNavigator navigator(pages);
    EXPECT_EQ(pages.lastBudgetMs, PreviewNavigator::CountSliceMs);
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 1 von 4 …"));
    EXPECT_FALSE(navigator.atLast());
    navigator.countMore();
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 1 von 8 …"));
    navigator.countMore();
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 1 von 10"));
    EXPECT_FALSE(navigator.countMore()); // nothing left to count
    EXPECT_EQ(pages.slices, 3);
    EXPECT_TRUE(pages.drawn.empty()); // counting draws nothing
}

TEST(PreviewNavigator, PagesForwardAndBackWithinThePrintout)
{
    FakePreviewPages pages(3, 3);
    PreviewNavigator navigator(pages);
    EXPECT_TRUE(navigator.atFirst());
    navigator.previous();
    EXPECT_EQ(navigator.page(), 0);
    navigator.next();
    navigator.next();
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 3 von 3"));
    EXPECT_TRUE(navigator.atLast());
    navigator.next();
    EXPECT_EQ(navigator.page(), 2);
    navigator.first();
    EXPECT_EQ(navigator.page(), 0);
    navigator.last();
    EXPECT_EQ(navigator.page(), 2);
    navigator.previous();
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 2 von 3"));
}

// Bild ab on the last page found so far counts on until the next page is there; Ende follows the end of the
// printout while the counting goes on, until the user pages elsewhere.
TEST(PreviewNavigator, PagingPastTheCountedPagesCountsOnAndEndFollowsTheCount)
{
    FakePreviewPages pages(25, 2);
    PreviewNavigator navigator(pages);
    navigator.next();
    navigator.next(); // page 3 needs a second slice
    EXPECT_EQ(navigator.page(), 2);
    EXPECT_EQ(navigator.countedPages(), 4);

    navigator.last();
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 4 von 4 …"));
    EXPECT_TRUE(navigator.countMore()); // the end moved on, and the page with it
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 6 von 6 …"));
    countToTheEnd(navigator);
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 25 von 25"));
    EXPECT_TRUE(navigator.atLast());

    FakePreviewPages more(25, 2);
    PreviewNavigator paged(more);
    paged.last();
    paged.previous(); // leaves the end
    EXPECT_FALSE(paged.countMore());
    EXPECT_EQ(paged.pageText(), QStringLiteral("Seite 1 von 4 …"));
}

TEST(PreviewNavigator, APrintoutWithoutPagesSaysSo)
{
    FakePreviewPages none(0, 1);
    PreviewNavigator navigator(none);
    EXPECT_FALSE(navigator.hasPages());
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Keine Seite"));
    navigator.next();
    navigator.last();
    EXPECT_EQ(navigator.page(), 0);
}

// The first page may take more than a slice to find (a search over many addresses): the view is told once it is.
TEST(PreviewNavigator, TheFirstPageFoundLaterAsksForADrawing)
{
    FakePreviewPages pages(3, 3);
    struct SlowStart : PreviewPages {
        FakePreviewPages& inner;
        int empty = 2;
        explicit SlowStart(FakePreviewPages& p) : inner(p) {}
        int countedPages() const override { return empty > 0 ? 0 : inner.countedPages(); }
        bool countComplete() const override { return empty <= 0 && inner.countComplete(); }
        void countPages(int ms) override { --empty > 0 ? void() : inner.countPages(ms); }
        QSizeF paperSizeMm() const override { return inner.paperSizeMm(); }
        QImage renderPage(int index, int dpi) override { return inner.renderPage(index, dpi); }
    } slow(pages);
    PreviewNavigator navigator(slow);
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seiten werden gezählt …"));
    EXPECT_TRUE(navigator.countMore());
    EXPECT_EQ(navigator.pageText(), QStringLiteral("Seite 1 von 3"));
}

TEST(PreviewNavigator, ResolutionOfEachZoom)
{
    FakePreviewPages pages(1, 1);
    PreviewNavigator navigator(pages);
    const QSize view(800, 600);
    // A4 (8.27 x 11.69 in) in 800 x 600: the height decides the whole page, the width the page width.
    EXPECT_EQ(navigator.dpiFor(view, 96), 51);
    navigator.setZoom(PreviewZoom::PageWidth);
    EXPECT_EQ(navigator.dpiFor(view, 96), 96);
    navigator.actualSize();
    EXPECT_EQ(navigator.dpiFor(view, 96), 96);
    EXPECT_EQ(navigator.dpiFor(view, 120), 120);
    // Landscape paper in a tall view: the width decides.
    pages.paper = QSizeF(297, 210);
    navigator.setZoom(PreviewZoom::WholePage);
    EXPECT_EQ(navigator.dpiFor(QSize(600, 900), 96), 51);
    // A tiny view still draws something; paper nobody measured counts as A4.
    EXPECT_EQ(navigator.dpiFor(QSize(10, 10), 96), 8);
    pages.paper = QSizeF();
    EXPECT_EQ(navigator.dpiFor(view, 96), 51);
}

TEST(PreviewNavigator, ZoomStepsFromTheScaleShown)
{
    FakePreviewPages pages(1, 1);
    PreviewNavigator navigator(pages);
    const struct {
        double shown;
        bool in;
        int expected;
    } cases[] = {
        {100, true, 125}, {100, false, 75}, {53.1, true, 67}, {53.1, false, 50}, {50.2, false, 33},
        {400, true, 400}, {25, false, 25},  {10, true, 25},   {900, false, 400},
    };
    for (const auto& c : cases) {
        c.in ? navigator.zoomIn(c.shown) : navigator.zoomOut(c.shown);
        EXPECT_EQ(navigator.zoom(), PreviewZoom::Percent);
        EXPECT_EQ(navigator.percent(), c.expected) << c.shown << (c.in ? " in" : " out");
    }
    EXPECT_DOUBLE_EQ(PreviewNavigator::percentOf(48, 96), 50);
}

} // namespace
