/*
 * Shows the number of the page being printed and notes whether the user wants to stop. The window
 * runs no event loop of its own: open() and abortRequested() process the waiting events, and the
 * button only sets m_aborted, which the caller has to ask for.
 */
#include "print/ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kardeno {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("printProgress"));
    setWindowTitle(QStringLiteral("Drucken"));
    // Events are processed in the middle of a job, so other windows must not take input meanwhile.
    setWindowModality(Qt::ApplicationModal);
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("folgende Seite wird zum drucken gesendet"), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    auto* group = new QGroupBox(QStringLiteral("aktuelle Seite"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_counter = new QLabel(group);
    m_counter->setObjectName(QStringLiteral("pageCounter"));
    m_counter->setAlignment(Qt::AlignCenter);
    groupLayout->addWidget(m_counter);
    layout->addWidget(group);
    m_abort = new QPushButton(QStringLiteral("&Abbruch"), this);
    m_abort->setObjectName(QStringLiteral("abortButton"));
    m_abort->setDefault(true);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    connect(m_abort, &QPushButton::clicked, this, [this] { m_aborted = true; });
}

void ProgressWindow::open(qint32 printedPages)
{
    // Clears the abort of an earlier job, as close() leaves the flag set.
    m_aborted = false;
    m_counter->setText(QString::number(printedPages));
    show();
    m_abort->setFocus();
    // Lets the window appear before the caller goes on with its work.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Only hides the window, so open() can show it again.
void ProgressWindow::close()
{
    hide();
}

// A click takes effect only when events are processed, so a long gap between calls delays the
// abort.
bool ProgressWindow::abortRequested()
{
    QCoreApplication::processEvents();
    return m_aborted;
}

void ProgressWindow::showPage(qint32 printedPages)
{
    raise();
    // Changes the text without processing events; it is painted when events are next handled.
    m_counter->setText(QString::number(printedPages));
}

QString ProgressWindow::counterText() const
{
    return m_counter->text();
}

} // namespace kardeno
