#pragma once

#include "print/preview/PreviewPages.h"

#include <QPainter>
#include <QThread>

#include <set>
#include <stdexcept>
#include <utility>

namespace kardeno::test {

// A printout of a given number of pages for the preview window: counted a few pages per slice, each page drawn
// as a white sheet with a dark band whose place shows its number. Notes what it was asked to draw.
class FakePreviewPages : public PreviewPages {
public:
    FakePreviewPages(int pages, int pagesPerSlice) : m_total(pages), m_perSlice(pagesPerSlice) {}

    int countedPages() const override { return m_counted; }
    bool countComplete() const override { return m_counted == m_total; }
    void countPages(int budgetMs) override
    {
        ++slices;
        lastBudgetMs = budgetMs;
        if (takesItsTime)
            QThread::msleep(static_cast<unsigned long>(budgetMs));
        m_counted = std::min(m_total, m_counted + m_perSlice);
    }
    QSizeF paperSizeMm() const override { return paper; }
    QImage renderPage(int index, int dpi) override
    {
        if (index < 0 || index >= m_counted)
            throw std::logic_error("page not counted yet");
        if (failDrawing)
            throw std::runtime_error("Lesefehler");
        drawn.emplace_back(index, dpi);
        return pageImage(index, dpi, paper);
    }

    static QImage pageImage(int index, int dpi, QSizeF paper)
    {
        const QSize size(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const int band = std::max(1, size.height() / 20);
        painter.fillRect(0, (index % 19) * band, size.width(), band, QColor(0x20, 0x40, 0x80));
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
        return image;
    }

    QSizeF paper{210, 297};
    bool failDrawing = false;
    bool takesItsTime = false; // each slice of counting takes its whole budget
    int slices = 0;
    int lastBudgetMs = 0;
    std::vector<std::pair<int, int>> drawn; // page index and dpi of every page drawn

private:
    int m_total;
    int m_perSlice;
    int m_counted = 0;
};

} // namespace kardeno::test
