#pragma once

#include "gridform/GridMetrics.h"

#include <QRect>

#include <vector>

namespace kardeno {

// The registry of input fields that a click is tested against: one rectangle per field line, numbered in drawing
// order, at most 31. A field at column c, row r, w characters wide: line i from (trunc(c·cw) − 1, trunc((r+i)·lh) − 1)
// to (trunc((c+w)·cw), trunc((r+i+1)·lh)).
class FieldRegistry {
public:
    static constexpr int Capacity = 31;
    void reset() { m_rects.clear(); }
    void add(double column, double row, int width, int lines, const GridMetrics& grid);
    // An entry that keeps the numbering of the fields after it and that no click can hit.
    void addEmpty();
    int size() const { return static_cast<int>(m_rects.size()); }
    const QRect& rect(int number) const { return m_rects[number]; }
    // The first field that holds the point strictly inside, or -1.
    int hit(int x, int y) const;

private:
    std::vector<QRect> m_rects; // left, top, right and bottom exactly as registered
};

} // namespace kardeno
