#pragma once

#include <QImage>
#include <QWidget>

namespace kardeno {

// The page of "Druckvorschau": one drawn page, centred on a grey desk with a narrow border around it.
class PreviewPageView : public QWidget {
    Q_OBJECT
public:
    // The grey around the page, in screen pixels on each side.
    static constexpr int Border = 12;

    explicit PreviewPageView(QWidget* parent = nullptr);

    // The page as drawn (at the resolution the window chose); a null image shows the desk only.
    void setImage(const QImage& page);
    const QImage& image() const { return m_image; }

    QSize sizeHint() const override;
    // Where the page lies in the widget.
    QRect pageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace kardeno
