#pragma once

#include "platform/Help.h"
#include "platform/ui/HelpWindow.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QHelpEngine;
class QWidget;

namespace kardeno {

class AlertPresenter;

// The help collection beside the program: "kardeno.qhc" with its book "kardeno.qch".
QString helpCollectionPath(const QString& programDir);

// The desktop's help: the help collection in a help window of the program. The window belongs to the window
// that asked for help last (a modal dialog, or the main window), so that it can be used beside that dialog; when
// that dialog closes, the help window goes to the modal window still open below it, or back to the main window.
// A collection that cannot be read shows "Ich kann die Hilfe nicht starten!".
class DesktopHelpViewer : public QObject, public HelpViewer {
    Q_OBJECT
public:
    DesktopHelpViewer(const QString& collectionFile, AlertPresenter& alerts, QWidget* mainWindow);
    ~DesktopHelpViewer() override;

    void showContents() override;
    void showTopic(const QString& keyword) override;
    void showHelpOnHelp() override;
    void close() override;

    // The window, once help was shown (null before and after its owner was destroyed).
    HelpWindow* window() const { return m_window; }
    // The page of a keyword; empty when the book has none.
    QUrl pageOf(const QString& keyword) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool start();
    void present(const QUrl& page);
    void moveWindowTo(QWidget* owner);
    void raiseOnceShown();

    QString m_collectionFile;
    AlertPresenter& m_alerts;
    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<QHelpEngine> m_engine;
    bool m_started = false;
    QPointer<HelpWindow> m_window;
};

} // namespace kardeno
