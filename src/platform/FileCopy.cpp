/*
 * Copies a file in rounds and reports each round's size to an optional callback. A missing source
 * brings up an alert; other failures just return 0.
 */
#include "platform/FileCopy.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace kardeno {

QString missingCopySourceText(const QString& source)
{
    return QStringLiteral("FEHLER! Ich kann die Datei|>>") + source + QStringLiteral("<<|nicht finden!");
}

qint64 copyFile(const QString& source, const QString& target, AlertPresenter& alerts,
                const std::function<void(qint64)>& onRound)
{
    if (!QFileInfo::exists(source)) {
        alerts.alertBox(IconStop, missingCopySourceText(source), 1, QStringLiteral(" _Abbruch "));
        return 0;
    }
    QFile in(source);
    QFile out(target);
    // The source is opened first, so an unreadable one leaves an existing target untouched.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;

    const qint64 length = in.size();
    std::vector<char> buffer(CopyRoundSize);
    qint64 remaining = length;
    while (remaining > 0) {
        // The last round takes the rest: 70000 bytes go as 32000, 32000 and 6000.
        const qint64 n = std::min(remaining, CopyRoundSize);
        if (in.read(buffer.data(), n) != n || out.write(buffer.data(), n) != n)
            return 0;
        if (onRound)
            onRound(n);
        remaining -= n;
    }
    // QFile buffers writes, so a failed write may show only here.
    if (!out.flush())
        return 0;
    return length;
}

} // namespace kardeno
