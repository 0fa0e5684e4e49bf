#pragma once

#include <QString>

class QWidget;

namespace kardeno {

// The open-file dialog of the windows: the title, the filters (filterName, pattern) and "Alle Dateien (*.*)";
// the chosen file must exist. pattern holds Windows patterns separated by ";" ("*.BMP;*.PCX"), matched
// regardless of case. Empty when cancelled.
QString chooseExistingFile(QWidget* parent, const QString& title, const QString& filterName, const QString& pattern);

// The Qt name filter of such a pair: filterName, then the case-blind patterns in brackets ("*.*" matches every
// file). The dialog shows filterName only.
QString qtNameFilter(const QString& filterName, const QString& pattern);

} // namespace kardeno
