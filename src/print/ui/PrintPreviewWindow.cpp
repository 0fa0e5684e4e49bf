/*
 * Shows the pages of a printout one at a time while a timer counts them in slices between user
 * events. Buttons, keys, wheel and resizing all go through act(), which runs the step under the
 * guard and then refresh(); the counting takes the same way through countTick(). refresh()
 * compares the wanted page and resolution with those last drawn and renders only on a difference,
 * then brings labels, buttons and the timer into line. The constructor already draws the first
 * page. run() must follow it, since that is where a failure caught by the guard is thrown again.
 */
#include "print/ui/PrintPreviewWindow.h"

#include "print/preview/PreviewPages.h"
#include "print/ui/PreviewPageView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace kardeno {
namespace {

constexpr int WheelNotch = 120; // eighths of a degree of one notch of a mouse wheel
constexpr int FollowDrawPauseMs = 250;

} // namespace

// The pages are held by reference and must outlive the window.
PrintPreviewWindow::PrintPreviewWindow(PreviewPages& pages, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_navigator(pages), m_scroll(new QScrollArea(this)), m_page(new PreviewPageView),
      m_pageLabel(new QLabel(this)), m_zoomLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("printPreviewWindow"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* bar = new QHBoxLayout;
    m_first = addButton(QStringLiteral("&Erste Seite"), QStringLiteral("firstPageButton"), QStringLiteral("Pos1"));
    m_previous =
        addButton(QStringLiteral("&Vorige Seite"), QStringLiteral("previousPageButton"), QStringLiteral("Bild auf"));
    m_next = addButton(QStringLiteral("&Nächste Seite"), QStringLiteral("nextPageButton"), QStringLiteral("Bild ab"));
    m_last = addButton(QStringLiteral("&Letzte Seite"), QStringLiteral("lastPageButton"), QStringLiteral("Ende"));
    auto* whole = addButton(QStringLiteral("&Ganze Seite"), QStringLiteral("wholePageButton"),
                            QStringLiteral("Die ganze Seite im Fenster"));
    auto* width = addButton(QStringLiteral("Seiten&breite"), QStringLiteral("pageWidthButton"),
                            QStringLiteral("Die Seite so breit wie das Fenster"));
    auto* actual = addButton(QStringLiteral("&100 %"), QStringLiteral("actualSizeButton"),
                             QStringLiteral("Originalgröße (Strg + 0); Strg + Mausrad oder Strg + Plus/Minus zoomen"));
    m_print = addButton(QStringLiteral("&Drucken"), QStringLiteral("printButton"), QString());
    auto* close = addButton(QStringLiteral("&Schließen"), QStringLiteral("closeButton"), QStringLiteral("Esc"));
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    // Room for five digits on both sides, so the buttons to the right stay in place while the
    // count grows.
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Seite 00000 von 00000 …")));
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")));
    for (QPushButton* button : {m_first, m_previous, m_next, m_last})
        bar->addWidget(button);
    bar->addSpacing(8);
    bar->addWidget(m_pageLabel);
    bar->addSpacing(8);
    for (QPushButton* button : {whole, width, actual})
        bar->addWidget(button);
    bar->addWidget(m_zoomLabel);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(close);

    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    // The page view was created without a parent; the scroll area takes ownership here.
    m_scroll->setWidget(m_page);
    // The page view fills the viewport, so the desk reaches its edges, but is not made smaller
    // than its minimum size; then the scroll bars appear.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // On the scroll area itself the filter looks for resizing, on the viewport and the page for
    // the wheel.
    m_scroll->installEventFilter(this);
    // The wheel over the page or the desk around it.
    m_scroll->viewport()->installEventFilter(this);
    m_page->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { act([this] { m_navigator.first(); }); });
    connect(m_previous, &QPushButton::clicked, this, [this] { act([this] { m_navigator.previous(); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { act([this] { m_navigator.next(); }); });
    connect(m_last, &QPushButton::clicked, this, [this] { act([this] { m_navigator.last(); }); });
    connect(whole, &QPushButton::clicked, this,
            [this] { act([this] { m_navigator.setZoom(PreviewZoom::WholePage); }); });
    connect(width, &QPushButton::clicked, this,
            [this] { act([this] { m_navigator.setZoom(PreviewZoom::PageWidth); }); });
    connect(actual, &QPushButton::clicked, this, [this] { act([this] { m_navigator.actualSize(); }); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        // run() reports this flag and not the result code of the dialog, so it has to be set
        // before the loop ends.
        m_printChosen = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // As shortcuts of the window these keys are taken before the focused scroll area can use them
    // for scrolling.
    addKey(QKeySequence(Qt::Key_PageDown), [this] { m_navigator.next(); });
    addKey(QKeySequence(Qt::Key_PageUp), [this] { m_navigator.previous(); });
    addKey(QKeySequence(Qt::Key_Home), [this] { m_navigator.first(); });
    addKey(QKeySequence(Qt::Key_End), [this] { m_navigator.last(); });
    // Zooming starts from the percentage on the screen, read when the key is pressed. From a whole
    // page shown at 57 % the next step is thus reckoned from 57 %.
    const auto zoomIn = [this] { m_navigator.zoomIn(PreviewNavigator::percentOf(m_shownDpi, logicalDpiY())); };
    const auto zoomOut = [this] { m_navigator.zoomOut(PreviewNavigator::percentOf(m_shownDpi, logicalDpiY())); };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Plus), zoomIn);
    // On keyboards with plus above the equals sign, Strg + Plus works without Shift this way.
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), zoomIn);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Minus), zoomOut);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_navigator.actualSize(); });

    // With interval 0 the timer fires when the event loop has nothing else waiting, so counting
    // gives way to input. refresh() starts and stops it.
    m_counter.setInterval(0);
    connect(&m_counter, &QTimer::timeout, this, &PrintPreviewWindow::countTick);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a free area of 1920 x 1040 the height is 936. The width is 780, or what the buttons
        // need if that is more, but at most 1728.
        resize(std::min(area.width() * 9 / 10, std::max(sizeHint().width(), area.height() * 3 / 4)),
               area.height() * 9 / 10);
    }
    m_scroll->setFocus();
    // An empty act is a bare refresh: it draws the first page, sets the buttons and starts the
    // counting if it is not complete.
    act([] {});
}

QPushButton* PrintPreviewWindow::addButton(const QString& caption, const QString& name, const QString& tip)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false); // Enter does not print by accident
    // A click on a button leaves the keyboard focus where it is; only Tab moves it here.
    button->setFocusPolicy(Qt::TabFocus);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

void PrintPreviewWindow::addKey(const QKeySequence& key, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(key, this);
    // The action is captured by value, because the function passed in is gone long before the key
    // is pressed.
    connect(shortcut, &QShortcut::activated, this, [this, action] { act(action); });
}

bool PrintPreviewWindow::run()
{
    exec();
    // Stopped before anything is thrown: the window object can outlive its own loop, and an outer
    // loop would go on delivering the ticks.
    m_counter.stop();
    m_guard.rethrow();
    return m_printChosen;
}

// Every act of the user and every slice of counting: a failure closes the window; else the view follows.
void PrintPreviewWindow::act(const std::function<void()>& action)
{
    // When the action throws, refresh() is skipped and the view keeps its last state.
    m_guard.run([&] {
        action();
        refresh();
    });
}

// One slice of counting. A page that moves on with the end of the printout is drawn at most every
// FollowDrawPauseMs, so that following the end costs little beside the counting; the last one is always drawn.
void PrintPreviewWindow::countTick()
{
    m_guard.run([this] {
        m_navigator.countMore();
        // 100 ms after the last drawing a new page waits, after 300 ms it is drawn. The wait
        // applies only while counting goes on and a page is already visible, so the first page
        // appears at once and the final tick leaves nothing outstanding.
        const bool drawnLately = m_lastDraw.isValid() && m_lastDraw.elapsed() < FollowDrawPauseMs;
        refresh(drawnLately && !m_navigator.countComplete() && m_shownPage >= 0);
    });
}

int PrintPreviewWindow::dpiForView() const
{
    // The size without scroll bars is used, so the result does not depend on whether they are
    // showing; otherwise a drawing could switch them and change its own scale. The border comes
    // off on both sides: 800 x 600 leaves 776 x 576.
    QSize view = m_scroll->maximumViewportSize() - QSize(2, 2) * PreviewPageView::Border;
    // A page as wide as the window is usually taller than it, so room for the vertical bar is set
    // aside: with a bar of 17 pixels, 776 becomes 759.
    if (m_navigator.zoom() == PreviewZoom::PageWidth)
        view.rwidth() -= m_scroll->verticalScrollBar()->sizeHint().width();
    return m_navigator.dpiFor(view, logicalDpiY());
}

void PrintPreviewWindow::refresh(bool drawLater)
{
    const int dpi = dpiForView();
    // -1 stands for no page and leads to a null image, which leaves the empty desk.
    const int page = m_navigator.hasPages() ? m_navigator.page() : -1;
    if ((page != m_shownPage || dpi != m_shownDpi) && !drawLater) {
        const qreal ratio = devicePixelRatioF();
        QImage image;
        if (page >= 0) {
            // Rendered in device pixels and then marked with the ratio: 80 dpi at ratio 1.5 is
            // drawn at 120 dpi but takes up the space of 80, which keeps it sharp.
            image = m_pages.renderPage(page, static_cast<int>(std::lround(dpi * ratio)));
            image.setDevicePixelRatio(ratio);
        }
        m_page->setImage(image);
        // Noted only after a drawing. While one is put off, the difference remains and a later
        // refresh makes up for it.
        m_shownPage = page;
        m_shownDpi = dpi;
        m_lastDraw.start();
    }
    m_pageLabel->setText(m_navigator.pageText());
    // Gives the scale of the picture on the screen, which lags behind the wanted one while drawing
    // is put off.
    m_zoomLabel->setText(
        QStringLiteral("%1 %").arg(std::lround(PreviewNavigator::percentOf(m_shownDpi, logicalDpiY()))));
    m_first->setEnabled(!m_navigator.atFirst());
    m_previous->setEnabled(!m_navigator.atFirst());
    m_next->setEnabled(m_navigator.hasPages() && !m_navigator.atLast());
    m_last->setEnabled(m_navigator.hasPages() && !m_navigator.atLast());
    // Printing is possible while pages may still turn up; it is barred only when the count is
    // complete and found none.
    m_print->setEnabled(m_navigator.hasPages() || !m_navigator.countComplete());
    if (m_navigator.countComplete())
        m_counter.stop();
    else if (!m_counter.isActive())
        m_counter.start();
}

// The keys belong to the preview at once, also where no window manager hands them over.
void PrintPreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A new size can change the fitted resolution. If it comes out the same, refresh() draws
    // nothing. The event still goes on to the scroll area.
    if (watched == m_scroll && event->type() == QEvent::Resize)
        act([] {});
    if ((watched == m_scroll->viewport() || watched == m_page) && event->type() == QEvent::Wheel)
        return wheel(static_cast<QWheelEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// Strg + Mausrad zooms a step per notch. The plain wheel scrolls the page; turned on past its top or bottom edge
// it moves to the previous or next page.
bool PrintPreviewWindow::wheel(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        // Fine wheels send parts of a notch, which are added up: three times 40 make one step,
        // while 300 at once makes two and keeps 60 for the next event.
        m_wheelSteps += delta;
        while (std::abs(m_wheelSteps) >= WheelNotch) {
            const bool in = m_wheelSteps > 0;
            m_wheelSteps += in ? -WheelNotch : WheelNotch;
            act([&] {
                // Read again for each step, because the refresh after the previous one has changed
                // the scale.
                const double shown = PreviewNavigator::percentOf(m_shownDpi, logicalDpiY());
                in ? m_navigator.zoomIn(shown) : m_navigator.zoomOut(shown);
            });
        }
        return true;
    }
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // On a page that fits the window, minimum and maximum are equal, so it is at its edge in both
    // directions and the wheel pages at once.
    const bool atEdge = delta < 0 ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum();
    // False hands the event to the scroll area. The collected steps are dropped, so paging takes a
    // full notch made at the edge.
    if (!atEdge || delta == 0) {
        m_wheelSteps = 0;
        return false;
    }
    m_wheelSteps += delta;
    if (std::abs(m_wheelSteps) < WheelNotch)
        return true;
    const bool forward = m_wheelSteps < 0;
    // What exceeds a notch is dropped too: a single event of 240 turns one page, not two.
    m_wheelSteps = 0;
    act([&] {
        const int before = m_navigator.page();
        forward ? m_navigator.next() : m_navigator.previous();
        // At either end of the printout the page stays, and so does the scroll position.
        if (m_navigator.page() == before)
            return;
        // The next page starts at its top, the previous one is entered at its bottom.
        QScrollBar* scrolled = m_scroll->verticalScrollBar();
        // The new page is drawn only by the refresh after this action, so the bar still has the
        // old range here. The call waits for the event loop, and is dropped if the bar is
        // destroyed first.
        QTimer::singleShot(0, scrolled, [scrolled, forward] {
            scrolled->setValue(forward ? scrolled->minimum() : scrolled->maximum());
        });
    });
    return true;
}

} // namespace kardeno
