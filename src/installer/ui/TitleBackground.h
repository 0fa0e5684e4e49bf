#pragma once

#include <QWidget>

namespace kardeno {

// The installer's full-screen background: a blue ramp, bright at the top, with the shadowed red title
// "ZEK - Kardeno für Windows" and "Version 1.0x".
class TitleBackground : public QWidget {
    Q_OBJECT
public:
    explicit TitleBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The blue of the ramp's line at y in a window of height h.
int rampBlue(int y, int height);

} // namespace kardeno
