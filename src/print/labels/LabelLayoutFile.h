#pragma once

#include "platform/Alerts.h"
#include "print/labels/LabelLayoutRules.h"

#include <QIODevice>
#include <QString>

#include <optional>

namespace kardeno {

// Why a label layout file was not read or written: the message to show and its detail (the file and the cause).
struct LabelFileProblem {
    Message message;
    QString detail;
};

// Label layout files (*.AUF): the eleven label settings, one per line, each line ended by CR LF, nothing else.
// A line is read whole up to its LF with the CR before it removed and taken as it stands (no input rule); lines
// after the eleventh are ignored. A file of fewer lines, or with a line longer than MaxLabelFileLine bytes (no
// label file at all), is refused.
constexpr int MaxLabelFileLine = 255;

std::optional<LabelTexts> readLabelLayout(QIODevice& device);
QByteArray labelLayoutBytes(const LabelTexts& texts);

// Replace texts only when the whole file could be read; nothing on success.
std::optional<LabelFileProblem> loadLabelLayoutFile(const QString& path, LabelTexts& texts);
// Creates the file or replaces it whole; nothing on success.
std::optional<LabelFileProblem> saveLabelLayoutFile(const QString& path, const LabelTexts& texts);

} // namespace kardeno
