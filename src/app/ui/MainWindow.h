#pragma once

#include "app/CommandRunner.h"
#include "app/CommandTable.h"
#include "app/MainMenuState.h"

#include <QMainWindow>
#include <QMap>

class QAction;
class QPushButton;
class QTimer;

namespace kardeno {

class WorkProgressWindow;
class TitleArea;

// The main window: menu bar, the row of tool buttons and the painted program title. Every menu item, tool
// button and function key runs its command through the command wrapper.
class MainWindow : public QMainWindow, public CommandServices, public CommandWindowHooks {
    Q_OBJECT
public:
    MainWindow(AppContext& context, const CommandTable& commands);
    ~MainWindow() override;

    // CommandServices
    AppContext& context() override { return m_context; }
    QWidget* mainWindow() override { return this; }
    ProgressSink& workProgress() override;
    void refreshMainWindow() override;
    void setAlarmTimerRunning(bool running) override;

    // CommandWindowHooks
    void repaintMainWindow() override;
    void closeCommandWindows() override;
    void restoreCursor() override;

    // The main event dispatch.
    void runMenuCommand(int menuIndex);
    void pressToolButton(int controlId);
    // Close box, Esc and the system menu: asks message 1; true when the user wants to leave.
    bool confirmExit();

    QAction* menuAction(int menuIndex) const { return m_actions.value(menuIndex); }
    QPushButton* toolButton(int controlId) const { return m_buttons.value(controlId); }
    QWidget* clientArea() const;
    const MainMenuState& menuState() const { return m_menu; }
    bool isRunningCommand() const { return m_runner.isRunning(); }
    // Takes the shared lock on the database opened at start-up (commands keep it following the database).
    void holdOpenDatabase() { m_runner.holdOpenDatabase(); }

    // Sets the title when the database changed since the title was last set.
    void refreshTitle();

    // Timer 1 of the main loop: runs the appointment alarm unless a command runs.
    void alarmTimerElapsed();
    // The first start (no configuration file was found): the sender settings window, before the main loop.
    void runFirstStart();
    // The start-up appointment check, before the main loop.
    void runStartupCheck();
    QTimer* alarmTimer() const { return m_alarmTimer; }

signals:
    // The user confirmed leaving the program; start-up's caller runs the shutdown.
    void exitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void createToolButtons();
    void showMenuState();
    void enforceMinimumSize();
    void afterEvent();
    void takeKeysBack();
    void dropWorkProgress();

    AppContext& m_context;
    MainMenuState m_menu;
    CommandRunner m_runner;
    TitleArea* m_title;
    WorkProgressWindow* m_progress = nullptr;
    QTimer* m_alarmTimer;
    QMap<int, QAction*> m_actions;
    QMap<int, QPushButton*> m_buttons;
    bool m_exitConfirmed = false;
    bool m_resizePending = false;
    bool m_menuBarLeavingKeyboard = false;
};

} // namespace kardeno
