#pragma once

#include "print/job/PrintJob.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kardeno {

// "Drucken": the page being sent and the "&Abbruch" button, for as long as a print job runs.
class ProgressWindow : public QWidget, public PrintProgressWindow {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void open(qint32 printedPages) override;
    void close() override;
    bool abortRequested() override;
    void showPage(qint32 printedPages) override;

    QString counterText() const;
    QPushButton* abortButton() const { return m_abort; }

private:
    QLabel* m_counter;
    QPushButton* m_abort;
    bool m_aborted = false;
};

} // namespace kardeno
