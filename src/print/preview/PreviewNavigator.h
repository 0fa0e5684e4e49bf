#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

namespace kardeno {

class PreviewPages;

// How large the preview draws a page.
enum class PreviewZoom {
    WholePage, // the whole page fits the view
    PageWidth, // the page is as wide as the view
    Percent,   // a fixed scale; 100 % is the screen's own resolution
};

// What "Druckvorschau" shows: the page looked at, the count of pages found so far and the zoom. The pages are
// counted a slice at a time, so that the window can go on counting on a timer while the user pages.
class PreviewNavigator {
public:
    // How long one slice of counting may take.
    static constexpr int CountSliceMs = 30;
    // The steps of zooming in and out, in percent.
    static constexpr int ZoomSteps[] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

    explicit PreviewNavigator(PreviewPages& pages);

    // The page looked at, from 0; 0 also when there is none.
    int page() const { return m_page; }
    int countedPages() const;
    bool countComplete() const;
    bool hasPages() const { return countedPages() > 0; }
    // "Seite 3 von 417"; while the pages are still being counted "Seite 3 von 200 …".
    QString pageText() const;

    // Counts on for one slice. True when the page to show changed: the first page was found, or the page looked
    // at moved on with the end of the printout that Ende follows.
    bool countMore();

    // Bild ab, Bild auf, Pos1, Ende. Paging forward past the pages counted so far counts on until that page is
    // found. Ende moves to the last page found and, while counting goes on, follows the end.
    void next();
    void previous();
    void first();
    void last();
    bool atFirst() const { return m_page == 0; }
    bool atLast() const { return countComplete() && m_page >= countedPages() - 1; }

    PreviewZoom zoom() const { return m_zoom; }
    void setZoom(PreviewZoom zoom);
    // "&100 %": the page at the screen's own resolution.
    void actualSize();
    // The fixed scale of PreviewZoom::Percent.
    int percent() const { return m_percent; }
    // Strg + Mausrad and Strg + Plus/Minus: the next step up or down from the scale shown now.
    void zoomIn(double shownPercent);
    void zoomOut(double shownPercent);

    // The resolution to draw the page at for a view of this size (in screen pixels) on a screen of screenDpi.
    int dpiFor(QSize view, double screenDpi) const;
    // The scale a resolution shows on the screen, in percent.
    static double percentOf(int dpi, double screenDpi);

private:
    QSizeF paperInches() const;

    PreviewPages& m_pages;
    int m_page = 0;
    bool m_followEnd = false;
    PreviewZoom m_zoom = PreviewZoom::WholePage;
    int m_percent = 100;
};

} // namespace kardeno
