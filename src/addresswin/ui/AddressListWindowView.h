#pragma once

#include <QWidget>

namespace kardeno {

class AddressListWindow;
class AddressListController;

// The text area of the address list: the header, the rule and one row per visible entry, in the fixed-pitch
// font on the character grid. Keys and clicks go to the window.
class AddressListView : public QWidget {
    Q_OBJECT
public:
    AddressListView(AddressListWindow& window, AddressListController& controller, QWidget* parent = nullptr);

    int charWidth() const { return m_charWidth; }
    int lineHeight() const { return m_lineHeight; }
    // The middle of a visible row, for tests that click an entry.
    QPoint rowCentre(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void paintRows();

    AddressListWindow& m_window;
    AddressListController& m_controller;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_pressY = -1;
};

} // namespace kardeno
