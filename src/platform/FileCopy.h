#pragma once

#include "platform/Alerts.h"

#include <QString>

#include <functional>

namespace kardeno {

constexpr qint64 CopyRoundSize = 32000;

// Copies source to target (created or truncated) in rounds of at most CopyRoundSize bytes and returns the
// number of bytes copied; 0 on any failure. A missing source is reported to the user first.
// onRound, when given, learns the size of every round (for progress and for tests).
qint64 copyFile(const QString& source, const QString& target, AlertPresenter& alerts,
                const std::function<void(qint64)>& onRound = {});

// The alert shown for a missing source file.
QString missingCopySourceText(const QString& source);

} // namespace kardeno
