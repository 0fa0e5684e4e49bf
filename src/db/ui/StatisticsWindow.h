#pragma once

#include "db/Statistics.h"

#include <QDialog>

namespace kardeno {

// "Folgende Datenmengen existieren": record counts and sizes of the three database files, with " OK ".
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsWindow(const DataStatistics& statistics, QWidget* parent = nullptr);

    const QList<StatisticsCell>& cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<StatisticsCell> m_cells;
    int m_cw = 8;
    int m_lh = 16;
};

} // namespace kardeno
