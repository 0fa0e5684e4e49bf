#include "platform/ui/DesktopHelpViewer.h"

#include "platform/Alerts.h"
#include "platform/ui/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QWindow>

namespace kardeno {

QString helpCollectionPath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("kardeno.qhc"));
}

DesktopHelpViewer::DesktopHelpViewer(const QString& collectionFile, AlertPresenter& alerts, QWidget* mainWindow)
    : m_collectionFile(collectionFile), m_alerts(alerts), m_mainWindow(mainWindow)
{
}

DesktopHelpViewer::~DesktopHelpViewer()
{
    delete m_window; // before the engine it shows
}

// Opens the collection once. The program directory may be read-only, so the engine never writes to it.
bool DesktopHelpViewer::start()
{
    if (m_started)
        return true;
    if (!QFileInfo(m_collectionFile).isFile())
        return false;
    auto engine = std::make_unique<QHelpEngine>(m_collectionFile);
    engine->setReadOnly(true);
    engine->setUsesFilterEngine(true);
    if (!engine->setupData() || engine->registeredDocumentations().isEmpty())
        return false;
    m_engine = std::move(engine);
    if (pageOf(contentsKeyword()).isEmpty()) {
        m_engine.reset();
        return false;
    }
    m_started = true;
    return true;
}

QUrl DesktopHelpViewer::pageOf(const QString& keyword) const
{
    if (!m_engine)
        return {};
    const QList<QHelpLink> documents = m_engine->documentsForKeyword(keyword);
    return documents.isEmpty() ? QUrl() : documents.first().url;
}

void DesktopHelpViewer::showContents()
{
    if (!start()) {
        showHelpFailure(m_alerts);
        return;
    }
    present(pageOf(contentsKeyword()));
}

void DesktopHelpViewer::showHelpOnHelp()
{
    if (!start()) {
        showHelpFailure(m_alerts);
        return;
    }
    const QUrl page = pageOf(helpOnHelpKeyword());
    present(page.isEmpty() ? pageOf(contentsKeyword()) : page);
}

// A keyword the book does not know opens the contents, with the index showing the nearest entries.
void DesktopHelpViewer::showTopic(const QString& keyword)
{
    if (!start()) {
        showHelpFailure(m_alerts);
        return;
    }
    const QUrl page = pageOf(keyword);
    present(page.isEmpty() ? pageOf(contentsKeyword()) : page);
    if (page.isEmpty())
        m_window->showIndex(keyword);
}

void DesktopHelpViewer::close()
{
    if (m_window)
        m_window->hide();
}

void DesktopHelpViewer::present(const QUrl& page)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = m_mainWindow;
    if (!m_window)
        m_window = new HelpWindow(*m_engine, pageOf(contentsKeyword()), owner);
    else if (m_window->parentWidget() != owner)
        moveWindowTo(owner);
    if (owner && owner != m_mainWindow)
        owner->installEventFilter(this);
    m_window->showPage(page);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// A window that belongs to a modal dialog is not blocked by it.
void DesktopHelpViewer::moveWindowTo(QWidget* owner)
{
    if (QWidget* previous = m_window->parentWidget(); previous && previous != owner)
        previous->removeEventFilter(this);
    const QPoint position = m_window->pos();
    const QSize size = m_window->size();
    const bool visible = m_window->isVisible();
    m_window->setParent(owner, Qt::Window);
    m_window->resize(size);
    m_window->move(position); // where it was, not where a window manager would put a new window
    if (owner && owner != m_mainWindow)
        owner->installEventFilter(this);
    if (visible) {
        m_window->show();
        raiseOnceShown();
    }
}

// Shown anew for its new owner, the window is a new window to a window manager, which may put it behind the windows
// the user works in (behind the full-screen main window). Once it is on the screen, it is raised to where it was.
void DesktopHelpViewer::raiseOnceShown()
{
    if (QWindow* shown = m_window->windowHandle())
        shown->installEventFilter(this);
}

bool DesktopHelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
        m_window->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        m_window->raise();
    }
    // The dialog that owns the help window closes: the help window goes to the modal window that is still open below
    // it (the address window under its print range dialog), else back to the main window. Any other owner would
    // leave it blocked by that modal window; and it must leave before the dialog is destroyed and takes its children
    // along. The hidden dialog has already left the modal windows here.
    if (event->type() == QEvent::Hide && watched == m_window->parentWidget() && watched != m_mainWindow) {
        QWidget* below = QApplication::activeModalWidget();
        moveWindowTo(below && below != watched && below->isVisible() ? below : m_mainWindow.data());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kardeno
