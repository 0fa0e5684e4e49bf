#pragma once

#include "platform/HeapReuse.h"
#include "print/preview/PreviewDevices.h"
#include "print/preview/PreviewPages.h"
#include "settings/AppContext.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kardeno {

// Gives a beep, each alert text and each remark on a missing picture once: a preview walks the same printout
// again and again.
class OnceReports : public AlertPresenter {
public:
    OnceReports(AlertPresenter* alerts, std::function<void(const QString&)> remark)
        : m_alerts(alerts), m_remark(std::move(remark))
    {
    }
    int alertBox(int icon, const QString& text, int defaultButton, const QString& buttons) override;
    PrintReports reports();

private:
    AlertPresenter* m_alerts;
    std::function<void(const QString&)> m_remark;
    QStringList m_shown;
    QStringList m_missingPictures;
    bool m_beeped = false;
};

// The pages of a printout that is walked step by step (FormWalk: a form copy; LabelWalk: a sheet).
//
// Counting walks the printout once, on a device that draws nothing, and notes for every page where to start
// again to reach it: the walk's position at the beginning of the step in which the page opens (the latest step
// that began with no page open) and how many pages that restart opens before it. Drawing page N sets a second
// walk back to its note on an image device that keeps page N only; the walk is stopped as soon as page N ends. So
// no page costs more than its own step, a note is a few bytes, and nothing of a drawn page is kept.
template <class Walk> class CheckpointPreview : public PreviewPages {
public:
    using MakeWalk =
        std::function<std::unique_ptr<Walk>(PrintDevice&, PrintJobState&, PrintMonitor*, const PrintReports&)>;

    CheckpointPreview(const PrintDestination& destination, MakeWalk makeWalk, const AppContext& context)
        : m_dpi(destination.resolution > 0 ? destination.resolution : 600),
          m_area(printableArea(destination.setup.pageSize(), destination.setup.orientation(), m_dpi,
                               destination.printableMargins)),
          m_makeWalk(std::move(makeWalk)), m_reports(context.alerts, context.remark),
          m_counter(std::make_unique<PageCountingDevice>(m_area, m_dpi)),
          m_walk(m_makeWalk(*m_counter, m_countState, nullptr, m_reports.reports()))
    {
        // Each page drawn takes and frees a picture of the whole paper.
        keepFreedMemoryForReuse();
    }

    // Rectangles in device units drawn lightly under every page (label cells).
    void setOutlines(std::vector<QRectF> outlines) { m_outlines = std::move(outlines); }
    Walk& countingWalk() { return *m_walk; }

    int countedPages() const override { return static_cast<int>(m_pages.size()); }
    bool countComplete() const override { return !m_walk; }

    void countPages(int budgetMs) override
    {
        // An alert box shown while counting runs the window's events, and with them its counting timer.
        if (m_counting)
            return;
        const QScopedValueRollback<bool> counting(m_counting, true);
        QElapsedTimer clock;
        clock.start();
        while (m_walk) {
            if (!m_counter->pageOpen()) {
                m_restart = m_walk->position();
                m_opensSinceRestart = 0;
            }
            const int before = m_counter->pagesOpened();
            const bool more = m_walk->step();
            for (int page = before; page < m_counter->pagesOpened(); ++page)
                m_pages.push_back({m_restart, m_opensSinceRestart++});
            if (!more) {
                m_walk.reset();
                m_counter.reset();
            }
            if (clock.elapsed() >= budgetMs)
                break;
        }
    }

    QSizeF paperSizeMm() const override { return m_area.paperMm; }

    QImage renderPage(int index, int dpi) override
    {
        if (index < 0 || index >= countedPages() || dpi <= 0)
            return QImage();
        const PageStart& start = m_pages[static_cast<std::size_t>(index)];
        // One drawing walk serves every page: its fonts, glyphs and form text are made once.
        if (!m_drawingWalk) {
            m_drawingDevice = std::make_unique<PageImageDevice>(m_area, m_dpi);
            m_drawingDevice->setOutlines(m_outlines);
            m_stop = std::make_unique<StopAfterPage>(*m_drawingDevice);
            m_drawingWalk = m_makeWalk(*m_drawingDevice, m_drawingState, m_stop.get(), PrintReports());
        }
        m_drawingDevice->wantPage(start.opensBefore, dpi);
        m_drawingState = PrintJobState();
        m_drawingWalk->seek(start.restart);
        while (!m_drawingDevice->done() && m_drawingWalk->step()) {
        }
        return m_drawingDevice->page();
    }

private:
    struct PageStart {
        typename Walk::Position restart;
        int opensBefore;
    };

    // Ends the drawing walk once its page is done.
    class StopAfterPage : public PrintMonitor {
    public:
        explicit StopAfterPage(const PageImageDevice& device) : m_device(device) {}
        bool abortRequested() override { return m_device.done(); }

    private:
        const PageImageDevice& m_device;
    };

    int m_dpi;
    PrintableArea m_area;
    MakeWalk m_makeWalk;
    OnceReports m_reports;
    std::vector<QRectF> m_outlines;
    std::vector<PageStart> m_pages;

    PrintJobState m_countState;
    std::unique_ptr<PageCountingDevice> m_counter; // both gone once the count is complete
    std::unique_ptr<Walk> m_walk;
    typename Walk::Position m_restart;
    int m_opensSinceRestart = 0;
    bool m_counting = false;

    PrintJobState m_drawingState;
    std::unique_ptr<PageImageDevice> m_drawingDevice;
    std::unique_ptr<PrintMonitor> m_stop;
    std::unique_ptr<Walk> m_drawingWalk;
};

} // namespace kardeno
