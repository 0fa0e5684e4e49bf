#include "app/ui/MainWindow.h"

#include "app/Drawing.h"
#include "app/MainWindowRules.h"
#include "app/MenuTables.h"
#include "app/ToolButtons.h"
#include "app/ui/ToolPictures.h"
#include "app/ui/WorkProgressWindow.h"
#include "platform/ui/SystemFont.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace kardeno {

// The client area: grey, with the program title in large italic letters in its middle.
class TitleArea : public QWidget {
public:
    explicit TitleArea(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("clientArea"));
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        clearWindowBackground(painter, rect());
        setTextColours(painter, 2, 1);
        painter.setBackgroundMode(Qt::TransparentMode);

        const QString title = QString::fromUtf8(AppState::AppTitle);
        const TitleFontSize size = mainTitleFontSize(this->size(), int(title.size()));
        if (size.height <= 0 || size.averageWidth <= 0)
            return;
        QFont font(QStringLiteral("Liberation Serif"));
        font.setStyleHint(QFont::Serif);
        font.setItalic(true);
        font.setPixelSize(size.height);
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(100 * size.averageWidth / natural, 1, 4000));
        painter.setFont(font);
        const QFontMetrics fm(font);
        const int x = width() / 2 - fm.horizontalAdvance(title) / 2;
        const int y = height() / 2 - fm.height() / 2;
        painter.drawText(x, y + fm.ascent(), title);
    }
};

MainWindow::MainWindow(AppContext& context, const CommandTable& commands)
    : m_context(context), m_runner(commands, *this, m_menu, *this), m_title(new TitleArea(this)),
      m_alarmTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromUtf8(AppState::AppTitle));
    setFont(systemFixedFont());
    setCentralWidget(m_title);
    menuBar()->setFont(QApplication::font()); // the fixed-pitch font is for the client area only
    buildMenus();
    menuBar()->installEventFilter(this);
    createToolButtons();
    m_menu.onChange = [this] { showMenuState(); };
    m_context.refreshDatabaseMenu = [this] { m_menu.applyDatabaseMenuRules(m_context.state.databasePath); };

    m_alarmTimer->setObjectName(QStringLiteral("alarmTimer"));
    m_alarmTimer->setInterval(CommandTable::AlarmIntervalMs);
    connect(m_alarmTimer, &QTimer::timeout, this, &MainWindow::alarmTimerElapsed);
}

void MainWindow::alarmTimerElapsed()
{
    // An alarm that shows its message gives the keys back, but takes none from another program.
    const bool hadKeys = isActiveWindow();
    m_runner.alarmTick();
    afterEvent();
    if (hadKeys)
        takeKeysBack();
}

void MainWindow::runFirstStart()
{
    if (!m_context.state.noConfigFound)
        return;
    runMenuCommand(MainMenuIndex::SenderSettings);
    repaintMainWindow();
}

void MainWindow::runStartupCheck()
{
    m_runner.startupCheck();
    afterEvent();
    takeKeysBack();
}

void MainWindow::setAlarmTimerRunning(bool running)
{
    if (running)
        m_alarmTimer->start();
    else
        m_alarmTimer->stop();
}

MainWindow::~MainWindow()
{
    m_menu.onChange = nullptr;
    m_context.refreshDatabaseMenu = nullptr;
}

QWidget* MainWindow::clientArea() const
{
    return m_title;
}

void MainWindow::buildMenus()
{
    const QStringList& table = mainMenu();
    for (const MenuGroup& group : menuGroups(table)) {
        QMenu* menu = menuBar()->addMenu(table.at(group.titleIndex));
        m_actions.insert(group.titleIndex, menu->menuAction());
        for (int index : group.itemIndices) {
            if (table.at(index) == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(table.at(index));
            action->setData(index);
            connect(action, &QAction::triggered, this, [this, index] { runMenuCommand(index); });
            m_actions.insert(index, action);
        }
    }
}

void MainWindow::createToolButtons()
{
    for (size_t k = 0; k < ToolButtons.size(); ++k) {
        const ToolButtonSpec& tool = ToolButtons[k];
        auto* button = new QPushButton(m_title);
        button->setObjectName(QStringLiteral("toolButton%1").arg(tool.controlId));
        button->setGeometry(ToolButtonLeft + ToolButtonStep * int(k), ToolButtonTop, ToolButtonSize, ToolButtonSize);
        button->setIcon(QIcon(toolPicture(QString::fromLatin1(tool.picture))));
        button->setIconSize(QSize(ToolButtonSize - 6, ToolButtonSize - 6));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString(mainMenu().at(tool.menuIndex)).remove(QLatin1Char('&')) +
                           QStringLiteral(" (F%1)").arg(tool.functionKey));
        const int id = tool.controlId;
        connect(button, &QPushButton::clicked, this, [this, id] { pressToolButton(id); });
        m_buttons.insert(tool.controlId, button);
    }
}

void MainWindow::showMenuState()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_menu.isEnabled(it.key()));
}

ProgressSink& MainWindow::workProgress()
{
    if (!m_progress)
        m_progress = new WorkProgressWindow(*m_context.clock, this);
    return *m_progress;
}

void MainWindow::refreshMainWindow()
{
    refreshTitle();
    m_menu.applyDatabaseMenuRules(m_context.state.databasePath);
}

void MainWindow::refreshTitle()
{
    AppState& state = m_context.state;
    if (state.databasePath == state.titledDatabase)
        return;
    state.titledDatabase = state.databasePath;
    setWindowTitle(mainWindowTitle(QString::fromUtf8(AppState::AppTitle), state.databasePath));
}

void MainWindow::repaintMainWindow()
{
    m_title->update();
}

void MainWindow::closeCommandWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this && widget->isVisible())
            widget->close();
    if (m_progress)
        m_progress->hide();
}

void MainWindow::restoreCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    unsetCursor();
    activateWindow();
}

void MainWindow::afterEvent()
{
    refreshTitle();
    if (m_context.state.exitRequested && !m_exitConfirmed) {
        m_exitConfirmed = true;
        emit exitRequested();
    }
}

void MainWindow::runMenuCommand(int menuIndex)
{
    refreshTitle();
    m_runner.dispatch(menuIndex);
    dropWorkProgress();
    afterEvent();
    takeKeysBack();
}

// The progress window lives for one command. Hidden but kept, it would still hold the keys it had in the eyes of Qt
// and of a window manager, and the main window could not take them back.
void MainWindow::dropWorkProgress()
{
    delete m_progress;
    m_progress = nullptr;
}

// Once the windows of a command are closed, the main window takes the keys again, so that its function keys and
// menu keys work at once. Without a window manager nobody else hands the keyboard back (the X server gives it to
// the root window, where no menu key works); a window manager may leave it with a window that has just been hidden
// (the progress window). A help window left open beside the main window keeps the keys.
void MainWindow::takeKeysBack()
{
    if (m_exitConfirmed || !isVisible() || isMinimized())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget != this && widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            return;
    }
    activateWindow();
}

void MainWindow::pressToolButton(int controlId)
{
    const int menuIndex = menuIndexOfToolButton(controlId);
    if (menuIndex >= 0)
        runMenuCommand(menuIndex);
}

bool MainWindow::confirmExit()
{
    if (m_context.alerts && showMessage(*m_context.alerts, ButtonSet::YesNo, Message::ConfirmQuit) == AnswerYes)
        m_context.state.exitRequested = true;
    return m_context.state.exitRequested;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // After a menu was opened with Alt + letter and closed, the menu bar keeps the keyboard, and it would swallow
    // every Esc from then on. Esc is a close request wherever it arrives in the main window: the menu bar only
    // gets to leave its keyboard mode first.
    if (watched != menuBar() || event->type() != QEvent::KeyPress || m_menuBarLeavingKeyboard)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QMainWindow::eventFilter(watched, event);
    m_menuBarLeavingKeyboard = true;
    QCoreApplication::sendEvent(menuBar(), event);
    m_menuBarLeavingKeyboard = false;
    if (!m_runner.isRunning())
        close();
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const MainWindowKey key = translateMainWindowKey(event->key());
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || key.kind == MainWindowKey::Nothing) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (m_runner.isRunning())
        return;
    if (key.kind == MainWindowKey::ToolButton)
        pressToolButton(key.controlId);
    else
        close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_exitConfirmed) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_runner.isRunning())
        return;
    refreshTitle();
    confirmExit();
    afterEvent();
    takeKeysBack();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized() || m_resizePending)
        return;
    // Resizing from inside the resize event would fight the window manager: correct it right after.
    m_resizePending = true;
    QTimer::singleShot(0, this, [this] {
        m_resizePending = false;
        enforceMinimumSize();
    });
}

void MainWindow::enforceMinimumSize()
{
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize outer = frameGeometry().size();
    const QSize wanted = minimumMainWindowSize(outer, m_title->size());
    if (wanted != outer)
        resize(wanted - frameExtra);
}

} // namespace kardeno
