#pragma once

#include <QDialog>

namespace kardeno {

// What both appointment windows share: a fixed client size at (70, 5) on the screen, "Arial" at a pixel
// height, a light grey background; close box and Esc do nothing.
void styleAppointmentWindow(QDialog& window, const QString& caption, int width, int height, int fontHeight);

} // namespace kardeno
