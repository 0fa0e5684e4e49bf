#pragma once

#include <QDialog>
#include <QImage>

namespace kardeno {

// The size of the picture window: the bitmap's size, each side limited to the screen and to at least 50 pixels.
QSize pictureWindowSize(const QSize& bitmap, const QSize& screen);

// A separate window that shows one bitmap stretched over its whole area, until its close box or Esc.
class PictureWindow : public QDialog {
    Q_OBJECT
public:
    PictureWindow(const QImage& picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace kardeno
