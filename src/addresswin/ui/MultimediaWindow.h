#pragma once

#include "addresswin/MultimediaController.h"
#include "addresswin/ui/SubWindow.h"

#include <QImage>

#include <functional>

namespace kardeno {

// "Multimediaerfassung": the window of MultimediaController, with the picture preview.
class MultimediaWindow : public SubWindow {
    Q_OBJECT
public:
    // picture gives the image that the controller's preview names.
    MultimediaWindow(MultimediaController& controller, std::function<QImage()> picture, QWidget* parent = nullptr);

    // Where the preview stands now, in pixels.
    QRect previewRect() const;

    // Runs the window for the address at mainIndex (in the address buffer, stored) until it closes.
    static void run(AddressDatabase& db, std::int32_t mainIndex, QWidget* parent);

private:
    void paintPreview(QPainter& painter);

    MultimediaController& m_controller;
    std::function<QImage()> m_picture;
};

} // namespace kardeno
