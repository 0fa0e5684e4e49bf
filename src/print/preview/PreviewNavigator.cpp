/*
 * Keeps the page looked at and the zoom on top of a PreviewPages that is counted in slices. The
 * constructor takes the first slice and countMore a further one per call, while next counts on by
 * itself when it runs past the pages found. Only last sets m_followEnd, and only while the count
 * is open; the other page moves clear it. dpiFor turns the zoom into a resolution, and percentOf
 * gives the scale of a resolution.
 */
#include "print/preview/PreviewNavigator.h"

#include "print/preview/PreviewPages.h"
#include "print/render/Millimetres.h"

#include <algorithm>
#include <cmath>

namespace kardeno {
namespace {

// Below this a page is a smudge; above it one page would take hundreds of megabytes.
constexpr int MinDpi = 8;
constexpr int MaxDpi = 600;

} // namespace

PreviewNavigator::PreviewNavigator(PreviewPages& pages) : m_pages(pages)
{
    if (!m_pages.countComplete())
        m_pages.countPages(CountSliceMs);
}

int PreviewNavigator::countedPages() const
{
    return m_pages.countedPages();
}

bool PreviewNavigator::countComplete() const
{
    return m_pages.countComplete();
}

QString PreviewNavigator::pageText() const
{
    if (!hasPages())
        return countComplete() ? QStringLiteral("Keine Seite") : QStringLiteral("Seiten werden gezählt …");
    QString text = QStringLiteral("Seite %1 von %2").arg(m_page + 1).arg(countedPages());
    if (!countComplete())
        text += QStringLiteral(" …");
    return text;
}

bool PreviewNavigator::countMore()
{
    if (countComplete())
        return false;
    const bool hadPages = hasPages();
    m_pages.countPages(CountSliceMs);
    // The first page found is page 0, where m_page already stands, so the change has to be told
    // apart from a moved page.
    if (!hadPages && hasPages())
        return true;
    if (!m_followEnd || !hasPages() || m_page == countedPages() - 1)
        return false;
    m_page = countedPages() - 1;
    return true;
}

void PreviewNavigator::next()
{
    m_followEnd = false;
    // Blocks slice by slice until the next page is known or the count ends: on page index 4 with 5
    // pages counted, it goes on until there are 6.
    while (!countComplete() && countedPages() <= m_page + 1)
        m_pages.countPages(CountSliceMs);
    if (m_page + 1 < countedPages())
        ++m_page;
}

void PreviewNavigator::previous()
{
    m_followEnd = false;
    if (m_page > 0)
        --m_page;
}

void PreviewNavigator::first()
{
    m_followEnd = false;
    m_page = 0;
}

void PreviewNavigator::last()
{
    // With a finished count the last page is final and there is no end to follow.
    m_followEnd = !countComplete();
    m_page = std::max(0, countedPages() - 1);
}

void PreviewNavigator::setZoom(PreviewZoom zoom)
{
    m_zoom = zoom;
}

void PreviewNavigator::actualSize()
{
    m_zoom = PreviewZoom::Percent;
    m_percent = 100;
}

void PreviewNavigator::zoomIn(double shownPercent)
{
    // A step must lie more than half a percent above the shown scale: 67 % on a 96 dpi screen is
    // drawn at 64 dpi and shows as 66.67 %, so the next step is 75, not 67 again.
    const int* step = std::find_if(std::begin(ZoomSteps), std::end(ZoomSteps),
                                   [&](int percent) { return percent > shownPercent + 0.5; });
    m_percent = step == std::end(ZoomSteps) ? ZoomSteps[std::size(ZoomSteps) - 1] : *step;
    m_zoom = PreviewZoom::Percent;
}

void PreviewNavigator::zoomOut(double shownPercent)
{
    // Searched from the largest step down, so the first hit is the nearest smaller one: 110 % goes
    // to 100.
    const auto step = std::find_if(std::rbegin(ZoomSteps), std::rend(ZoomSteps),
                                   [&](int percent) { return percent < shownPercent - 0.5; });
    m_percent = step == std::rend(ZoomSteps) ? ZoomSteps[0] : *step;
    m_zoom = PreviewZoom::Percent;
}

QSizeF PreviewNavigator::paperInches() const
{
    const QSizeF mm = m_pages.paperSizeMm();
    // A paper the setup could not measure is taken as A4, so that the view still has a scale.
    if (mm.width() <= 0 || mm.height() <= 0)
        return QSizeF(Millimetres(210).toInches(), Millimetres(297).toInches());
    return QSizeF(Millimetres(mm.width()).toInches(), Millimetres(mm.height()).toInches());
}

int PreviewNavigator::dpiFor(QSize view, double screenDpi) const
{
    const QSizeF paper = paperInches();
    double dpi = screenDpi;
    switch (m_zoom) {
    case PreviewZoom::WholePage:
        // The tighter side decides: A4 in a view of 800 x 600 pixels allows 96 dpi across but 51
        // down, so 51 is taken.
        dpi = std::min(view.width() / paper.width(), view.height() / paper.height());
        break;
    case PreviewZoom::PageWidth:
        dpi = view.width() / paper.width();
        break;
    case PreviewZoom::Percent:
        dpi = screenDpi * m_percent / 100.0;
        break;
    }
    // Rounded down, as rounding up could make the page larger than the view; the tiny addition
    // keeps a whole number that came out a hair too low from losing one dpi.
    return std::clamp(static_cast<int>(std::floor(dpi + 1e-9)), MinDpi, MaxDpi);
}

double PreviewNavigator::percentOf(int dpi, double screenDpi)
{
    return screenDpi > 0 ? 100.0 * dpi / screenDpi : 100.0;
}

} // namespace kardeno
