/*
 * Numbers a form's field lines by their position in one list and finds the line under a click.
 * Lines beyond the capacity are dropped.
 */
#include "gridform/FieldRegistry.h"

namespace kardeno {

void FieldRegistry::add(double column, double row, int width, int lines, const GridMetrics& grid)
{
    for (int i = 0; i < lines && size() < Capacity; ++i) {
        const int left = grid.x(column) - 1;
        const int top = grid.y(row + i) - 1;
        const int right = grid.x(column + width);
        const int bottom = grid.y(row + i + 1);
        m_rects.push_back(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
}

void FieldRegistry::addEmpty()
{
    if (size() < Capacity)
        m_rects.push_back(QRect());
}

int FieldRegistry::hit(int x, int y) const
{
    for (int i = 0; i < size(); ++i) {
        const QRect& r = m_rects[i];
        // The edges do not count: left 9 and right 50 accept x from 10 to 49. An empty QRect has
        // right -1, so nothing fits.
        if (r.left() < x && x < r.right() && r.top() < y && y < r.bottom())
            return i;
    }
    return -1;
}

} // namespace kardeno
