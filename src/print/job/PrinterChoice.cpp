/*
 * Converts a printer choice to and from the two byte blocks a printer slot stores, and translates
 * its paper and orientation into Qt's page types. Each block opens with a tag line naming its kind
 * and version, followed by one escaped key=value line per field. Reading tolerates missing or
 * malformed content: whatever cannot be read falls back to a usable default.
 */
#include "print/job/PrinterChoice.h"

#include <QMap>

namespace kardeno {
namespace {

const QByteArray NamesTag = "kardeno-drucker 1\n";
const QByteArray SetupTag = "kardeno-seite 1\n";

QByteArray encode(const QByteArray& tag, const QList<QPair<QByteArray, QString>>& entries)
{
    QByteArray out = tag;
    for (const auto& [key, value] : entries) {
        QString v = value;
        // Backslashes are doubled first. In the other order the backslash of a freshly written \n
        // escape would be doubled too, and the line break would come back as a backslash and an n.
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        out += key + '=' + v.toUtf8() + '\n';
    }
    return out;
}

QMap<QByteArray, QString> decode(const QByteArray& tag, const QByteArray& block)
{
    QMap<QByteArray, QString> map;
    // A block with another tag is not interpreted at all; the empty map makes the caller use its
    // defaults.
    if (!block.startsWith(tag))
        return map;
    for (const QByteArray& line : block.mid(tag.size()).split('\n')) {
        const int eq = static_cast<int>(line.indexOf('='));
        // Skips lines without a key, among them the empty piece that split() leaves after the
        // final line break.
        if (eq <= 0)
            continue;
        QString value;
        const QString raw = QString::fromUtf8(line.mid(eq + 1));
        for (int i = 0; i < raw.size(); ++i) {
            // Undoes the escapes in one pass from left to right: C:\\new gives C:\new, because the
            // second backslash is consumed with the first and the n stays a letter. A lone
            // backslash at the end is kept.
            if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                ++i;
                value += raw[i] == QLatin1Char('n') ? QLatin1Char('\n') : raw[i];
            } else {
                value += raw[i];
            }
        }
        map.insert(line.left(eq), value);
    }
    return map;
}

} // namespace

QPageSize PrinterChoice::pageSize() const
{
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(pageId).compare(paper, Qt::CaseInsensitive) == 0
            || QPageSize::name(pageId).compare(paper, Qt::CaseInsensitive) == 0)
            return QPageSize(pageId);
    }
    // An unknown paper name does not stop printing; the page is then A4.
    return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation PrinterChoice::orientation() const
{
    return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

PrinterSlotBlocks PrinterChoice::toBlocks() const
{
    PrinterSlotBlocks blocks;
    // Only a choice equal to the default in every field is stored as empty blocks; a changed paper
    // or resolution is kept even when no printer is named.
    if (isEmpty() && *this == PrinterChoice())
        return blocks;
    blocks.deviceNames = encode(NamesTag, {{"printer", printerName}, {"pdf", pdfFile}});
    blocks.deviceMode = encode(SetupTag, {{"paper", paper},
                                          {"landscape", landscape ? QStringLiteral("1") : QStringLiteral("0")},
                                          {"resolution", QString::number(resolution)},
                                          {"duplex", QString::number(duplex)},
                                          {"color", color ? QStringLiteral("1") : QStringLiteral("0")}});
    return blocks;
}

PrinterChoice PrinterChoice::fromBlocks(const PrinterSlotBlocks& blocks)
{
    PrinterChoice choice;
    const auto names = decode(NamesTag, blocks.deviceNames);
    choice.printerName = names.value("printer");
    choice.pdfFile = names.value("pdf");
    const auto setup = decode(SetupTag, blocks.deviceMode);
    if (setup.contains("paper") && !setup.value("paper").isEmpty())
        choice.paper = setup.value("paper");
    choice.landscape = setup.value("landscape") == QLatin1String("1");
    // toInt() gives 0 for missing or unreadable text, which stands for the printer's own
    // resolution; larger numbers are cut to 9600.
    choice.resolution = qBound(0, setup.value("resolution").toInt(), 9600);
    choice.duplex = qBound(0, setup.value("duplex").toInt(), 2);
    // Colour is the default, so only an explicit 0 turns it off.
    choice.color = setup.value("color", QStringLiteral("1")) != QLatin1String("0");
    return choice;
}

} // namespace kardeno
