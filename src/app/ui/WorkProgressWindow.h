#pragma once

#include "app/WorkProgressRule.h"
#include "platform/Progress.h"

#include <QWidget>

class QPushButton;

namespace kardeno {

// The shared progress window of long database work: a count, a bar with its percentage and "Abbruch".
// It does not run the work; the caller advances it and asks for a cancel after every step.
class WorkProgressWindow : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit WorkProgressWindow(const Clock& clock, QWidget* parent = nullptr);

    void open() override;
    void setTitle(const QString& title) override;
    void advance(double current, double final) override;
    bool cancelRequested() override;
    void close() override;

    const WorkProgressRule::Step& shown() const { return m_rule.last(); }
    int barRedraws() const { return m_barRedraws; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QRect barRect() const;
    QRect countRect() const;

    static constexpr qint64 CountPaintInterval = 40;
    static constexpr qint64 EventPollInterval = 10;

    const Clock& m_clock;
    WorkProgressRule m_rule;
    qint64 m_countPaintedAt = 0;
    qint64 m_polledAt = 0;
    bool m_polledOnce = false;
    QPushButton* m_cancel;
    bool m_cancelClicked = false;
    int m_barRedraws = 0;
    int m_cw = 8;
    int m_lh = 16;
};

} // namespace kardeno
