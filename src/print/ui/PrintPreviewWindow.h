#pragma once

#include "platform/ui/ModalGuard.h"
#include "print/preview/PreviewNavigator.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace kardeno {

class PreviewPageView;

// "Druckvorschau": the pages of a printout one at a time, as the printer would get them. Pages are drawn when they
// are looked at and only the page shown is kept; the pages are counted on a timer meanwhile. Bild auf/Bild ab,
// Pos1/Ende and the buttons page; "&Ganze Seite", "Seiten&breite", "&100 %", Strg + Mausrad and Strg + Plus/Minus
// zoom. "&Drucken" closes the window and tells the caller to print; "&Schließen" and Esc close it.
class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(PreviewPages& pages, QWidget* parent = nullptr);

    // Shows the window until the user closes it; true when "&Drucken" closed it. A failure while drawing or
    // counting closes the window and is thrown again here.
    bool run();

    const PreviewNavigator& navigator() const { return m_navigator; }
    PreviewPageView* pageView() const { return m_page; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* zoomLabel() const { return m_zoomLabel; }
    // The resolution the page shown was drawn at, in dots per inch of the screen.
    int shownDpi() const { return m_shownDpi; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, const QString& name, const QString& tip);
    void addKey(const QKeySequence& key, const std::function<void()>& act);
    void act(const std::function<void()>& action);
    void countTick();
    // Draws the page again when the page or the scale changed (unless drawLater), and shows where the user is.
    void refresh(bool drawLater = false);
    int dpiForView() const;
    bool wheel(class QWheelEvent* event);

    PreviewPages& m_pages;
    PreviewNavigator m_navigator;
    QScrollArea* m_scroll;
    PreviewPageView* m_page;
    QLabel* m_pageLabel;
    QLabel* m_zoomLabel;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_print = nullptr;
    QTimer m_counter;
    QElapsedTimer m_lastDraw;
    int m_shownPage = -1;
    int m_shownDpi = 0;
    int m_wheelSteps = 0; // eighths of a degree turned towards the next page
    bool m_printChosen = false;
    ModalGuard m_guard{*this};
};

} // namespace kardeno
