/*
 * Shows help pages beside a contents tree and a keyword index. The buttons, the tree, the index
 * and showPage() all work by changing the browser's source; loadResource() then fetches the data
 * from the help engine, and sourceChanged moves the mark in the tree through followContents(). The
 * tree and the index list show the engine's own models, so the engine must outlive the window.
 */
#include "platform/ui/HelpWindow.h"

#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace kardeno {

HelpBrowser::HelpBrowser(QHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("helpBrowser"));
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // QTextBrowser cannot read qthelp addresses itself. Pages, pictures and style sheets with that
    // scheme come out of the collection here.
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine.fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(QHelpEngine& engine, const QUrl& contentsPage, QWidget* parent)
    : QWidget(parent, Qt::Window), m_engine(engine), m_contentsPage(contentsPage)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("ZEK - Kardeno Hilfe"));
    resize(900, 650);

    // The mnemonics I, Z, V and S of the buttons and N, W and D of the tab side all differ; two
    // equal letters in one window would make Alt+letter ambiguous.
    auto* contents = new QPushButton(QStringLiteral("&Inhalt"), this);
    contents->setObjectName(QStringLiteral("helpContents"));
    m_back = new QPushButton(QStringLiteral("&Zurück"), this);
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_forward = new QPushButton(QStringLiteral("&Vorwärts"), this);
    m_forward->setObjectName(QStringLiteral("helpForward"));
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("helpClose"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {contents, m_back, m_forward})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);

    // The default style sheet must be set before the first page is shown, because it only affects
    // HTML loaded after it.
    m_browser = new HelpBrowser(engine, this);
    // The pages' style sheet, for the browser that does not read linked ones.
    m_browser->document()->setDefaultStyleSheet(
        QString::fromUtf8(engine.fileData(contentsPage.resolved(QUrl(QStringLiteral("hilfe.css"))))));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    // Views of our own on the engine's models: the engine's ready-made widgets belong to the engine and would
    // die with this window.
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("helpContentsTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setModel(engine.contentModel());
    // The book's first level is open; the contents are read in the background and may arrive later.
    m_tree->expandToDepth(0);
    // The engine's model outlives the window, so m_tree is the context that ends this connection.
    // A page shown before the contents arrived found no entry to mark, hence the second
    // followContents().
    connect(engine.contentModel(), &QHelpContentModel::contentsCreated, m_tree, [this] {
        m_tree->expandToDepth(0);
        followContents(m_browser->source());
    });
    m_tabs->addTab(m_tree, QStringLiteral("I&nhalt"));

    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto* indexLabel = new QLabel(QStringLiteral("Stich&wort:"), indexPage);
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setObjectName(QStringLiteral("helpIndexFilter"));
    indexLabel->setBuddy(m_indexFilter);
    auto* index = new QListView(indexPage);
    index->setObjectName(QStringLiteral("helpIndex"));
    index->setModel(engine.indexModel());
    index->setEditTriggers(QAbstractItemView::NoEditTriggers);
    indexLayout->addWidget(indexLabel);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(index);
    m_tabs->addTab(indexPage, QStringLiteral("In&dex"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Index 1 is the browser: when the window is widened, the page gets the extra room.
    splitter->setStretchFactor(1, 3);
    // 250 and 650 share out the 900 of resize() above.
    splitter->setSizes({250, 650});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    connect(contents, &QPushButton::clicked, this, [this] { showPage(m_contentsPage); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Closing only hides the window, so the page and its history are still there when it is shown
    // again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // This catches link clicks, back and forward as well as showPage(). Marking the entry makes it
    // current without a click or an activation, so it does not open the page again.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::followContents);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // Tab 1 is the index page because it is added second; showIndex() counts on the same
        // order.
        if (tab == 1)
            m_indexFilter->setFocus();
    });
    // clicked opens an entry with one mouse click, activated adds the Enter key.
    connect(m_tree, &QTreeView::activated, this, &HelpWindow::openContentsItem);
    connect(m_tree, &QTreeView::clicked, this, &HelpWindow::openContentsItem);
    // filter() narrows the list and returns the best match. Making it the current entry is what
    // lets Enter in the text field open it through returnPressed.
    connect(m_indexFilter, &QLineEdit::textChanged, this, [this, index](const QString& text) {
        const QModelIndex best = m_engine.indexModel()->filter(text);
        if (best.isValid())
            index->setCurrentIndex(best);
    });
    connect(m_indexFilter, &QLineEdit::returnPressed, this, [this, index] { openKeyword(index->currentIndex()); });
    connect(index, &QListView::activated, this, &HelpWindow::openKeyword);
    connect(index, &QListView::clicked, this, &HelpWindow::openKeyword);
    // The browser reports on its history only when a page is set, so until then both buttons are
    // switched off by hand.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
}

void HelpWindow::showPage(const QUrl& url)
{
    m_browser->setSource(url);
}

void HelpWindow::showIndex(const QString& text)
{
    m_tabs->setCurrentIndex(1);
    // A changed text sets off the filter through textChanged. The same text again emits nothing,
    // and the list stays as it was last filtered.
    m_indexFilter->setText(text);
    // When the index tab was already in front, currentChanged did not fire and the focus has to be
    // set here.
    m_indexFilter->setFocus();
}

QString HelpWindow::pageTitle() const
{
    return m_browser->documentTitle();
}

void HelpWindow::openContentsItem(const QModelIndex& index)
{
    if (QHelpContentItem* item = m_engine.contentModel()->contentItemAt(index))
        showPage(item->url());
}

void HelpWindow::openKeyword(const QModelIndex& index)
{
    // Enter in the text field passes the list's current entry, which is invalid when there is
    // none.
    if (!index.isValid())
        return;
    // The lookup goes by the text of the entry. If several pages carry the keyword, the first one
    // is opened.
    const QList<QHelpLink> documents = m_engine.documentsForKeyword(index.data().toString());
    if (!documents.isEmpty())
        showPage(documents.first().url);
}

// The contents tree marks the page shown.
void HelpWindow::followContents(const QUrl& url)
{
    // A page without an entry in the contents leaves the previous mark in place.
    const QModelIndex item = findContents(url, QModelIndex());
    if (item.isValid())
        m_tree->setCurrentIndex(item);
}

// Searches depth first in book order, an entry before its children, and returns an invalid index
// when nothing matches. A leaf has no rows, which ends the recursion.
QModelIndex HelpWindow::findContents(const QUrl& url, const QModelIndex& parent) const
{
    QHelpContentModel* model = m_engine.contentModel();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        const QHelpContentItem* item = model->contentItemAt(child);
        // The fragment is dropped on both sides, so "page.html#part" finds the entry of
        // "page.html". Of several entries into one page the first is taken.
        if (item && item->url().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment))
            return child;
        const QModelIndex below = findContents(url, child);
        if (below.isValid())
            return below;
    }
    return {};
}

} // namespace kardeno
