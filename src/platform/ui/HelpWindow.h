#pragma once

#include <QTextBrowser>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace kardeno {

// Shows the pages of the help collection: reads every resource through the help engine.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QHelpEngine& engine, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine& m_engine;
};

// The help window: the contents and the index of the help book beside the page, with back and forward.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(QHelpEngine& engine, const QUrl& contentsPage, QWidget* parent = nullptr);

    void showPage(const QUrl& url);
    // The index with the entries that start with the text.
    void showIndex(const QString& text);

    HelpBrowser* browser() const { return m_browser; }
    QString pageTitle() const;

private:
    void followContents(const QUrl& url);
    void openContentsItem(const QModelIndex& index);
    void openKeyword(const QModelIndex& index);
    QModelIndex findContents(const QUrl& url, const QModelIndex& parent) const;

    QHelpEngine& m_engine;
    QUrl m_contentsPage;
    HelpBrowser* m_browser;
    QTabWidget* m_tabs;
    QTreeView* m_tree;
    QLineEdit* m_indexFilter;
    QPushButton* m_back;
    QPushButton* m_forward;
};

} // namespace kardeno
