/*
 * Turns one expanded form text into painted pages. Picture commands are drawn first and cut out of
 * the text. The rest is then walked line by line, and each command found in a line changes the
 * font state or draws a shape between the pieces of text around it. Font commands only prepare the
 * next font and colour, which take effect when selectCurrent copies them into the selected pair
 * that printing uses. Abort and failure are kept in flags shared with the job, so later calls see
 * them, and the painter is handed back through cleanUp whether or not rendering succeeded.
 */
#include "print/render/FormRenderer.h"

#include "platform/Alerts.h"
#include "platform/CodePage.h"
#include "print/form/FormText.h"
#include "print/render/BitmapFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGlyphRun>

#include <cmath>
#include <new>

namespace kardeno {
namespace {

enum Shape { Line, Box, Ellipse };

// Failure numbers shown after the stage in "Systemfehler beim Drucken".
// Wider pens than this (a metre at 600 dpi) are taken as this.
constexpr int MaxPenWidth = 24000;

// NoPage and PageNotSent are thrown as Failure. The other two are chosen in the catch blocks of
// renderFormPage, for bad_alloc and for other standard exceptions.
enum FailureNumber { NoPage = 1, OutOfMemory = 2, PageNotSent = 3, Unexpected = 9 };

Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Tab stops lie at every eighth byte, counted from the start of the piece and not of the line.
// "ab", a tab and "c" become "ab", six blanks and "c"; a tab at column 8 adds eight blanks.
QByteArray expandTabs(const QByteArray& piece)
{
    if (!piece.contains('\t'))
        return piece;
    QByteArray out;
    for (char c : piece) {
        if (c == '\t') {
            do
                out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

// Gives 0 when the colon or the number is missing, so callers can't tell that from a written 0 and
// must treat 0 as a usable value or a default.
double numberAfterColon(const QByteArray& command)
{
    const int colon = static_cast<int>(command.indexOf(':'));
    double value = 0;
    int end = 0;
    if (colon < 0 || !parseFormNumber(command, colon + 1, value, end))
        return 0;
    return value;
}

} // namespace

QString missingPictureText(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("Warnung: Die Adresse hat kein Bild für {BILD:...}; es wird ohne das Bild gedruckt.");
    return QStringLiteral("Warnung: Das Bild \"%1\" fehlt oder ist keine lesbare BMP-Datei; es wird ohne das Bild "
                          "gedruckt.")
        .arg(path);
}

FormRenderer::FormRenderer(PrintDevice& device, PrintJobState& job, const RenderServices& services)
    : m_device(device), m_job(job), m_services(services)
{
}

int FormRenderer::positionX(Millimetres mm) const
{
    // The offset is added before truncation, so the fractions of both count: an offset of 100.6
    // and a distance of 10.6 dots give 111, not 110.
    return truncToInt(m_options.cell.offsetX + mm.toDots(m_device.dpiX()));
}

int FormRenderer::positionY(Millimetres mm) const
{
    return truncToInt(m_options.cell.offsetY + mm.toDots(m_device.dpiY()));
}

int FormRenderer::sizeX(Millimetres mm) const
{
    return truncToInt(mm.toDots(m_device.dpiX()));
}

int FormRenderer::sizeY(Millimetres mm) const
{
    return truncToInt(mm.toDots(m_device.dpiY()));
}

bool FormRenderer::renderFormPage(const QByteArray& text, const RenderOptions& options)
{
    m_options = options;
    m_abort = m_job.printAbort;
    // An abort left in the job by an earlier call carries over: no picture or line is drawn then,
    // but renderPages still counts the page.
    m_failed = m_abort;
    m_picturesLoaded = 0;
    m_stage = 1;
    m_painter = nullptr;
    try {
        if (!m_device.beginPage())
            throw Failure{NoPage};
        m_painter = &m_device.painter();
        m_painter->save();
        // The painter's pen may have changed since the last call, so the remembered pen colour
        // must not be relied on for the first piece.
        m_penKnown = false;
        if (m_options.clipping) {
            const PrintCell& c = m_options.cell;
            m_painter->setClipRect(QRectF(QPointF(std::trunc(c.left), std::trunc(c.top)),
                                          QPointF(std::trunc(c.right), std::trunc(c.bottom))));
        } else {
            m_painter->setClipping(false);
        }
        // Pictures come before the text so that text and shapes are painted over them, wherever
        // the command stands in the form.
        const QByteArray rest = picturePass(text);
        m_stage = 2;
        m_painter->setBackgroundMode(Qt::TransparentMode);
        m_stage = 3;
        m_defaultFont = &defaultFont();
        m_stage = 4;
        setUpText();
        m_stage = 5;
        renderPages(rest);
    } catch (const Failure& failure) {
        reportFailure(failure.number);
    } catch (const std::bad_alloc&) {
        reportFailure(OutOfMemory);
    } catch (const std::exception&) {
        reportFailure(Unexpected);
    }
    cleanUp();
    return m_abort;
}

// Once set, the abort stays set and the monitor is no longer asked. The flag also goes into the
// job, which makes later calls start aborted.
bool FormRenderer::pollAbort()
{
    if (!m_abort && m_services.monitor && m_services.monitor->abortRequested()) {
        m_abort = true;
        m_failed = true;
        m_job.printAbort = true;
    }
    return m_abort;
}

// When the job is set to abort on failure, only its first failure raises an alert; otherwise each
// one does.
void FormRenderer::reportFailure(int number)
{
    m_failed = true;
    m_job.pageSent = true;
    const bool reportedBefore = m_job.failed;
    m_job.failed = true;
    if (m_job.failureAborts) {
        m_abort = true;
        m_job.printAbort = true;
        if (reportedBefore)
            return;
    }
    if (m_services.alerts) {
        // The stage comes first, then the failure number. A page that can't be sent gives "Nr.5;3"
        // if the text had no font command, and "Nr.7;3" after two of them, because fontCommand
        // counts the stage up.
        QString text = QStringLiteral("Systemfehler beim Drucken: Nr.") + QString::number(m_stage) + QLatin1Char(';') +
                       QString::number(number);
        const QString cause = m_device.failureText();
        if (!cause.isEmpty())
            text += QLatin1Char('|') + cause;
        m_services.alerts->alertBox(IconStop, text, 1, QStringLiteral("&Abbruch"));
    }
}

void FormRenderer::cleanUp()
{
    // The painter is still null when the first beginPage failed; then there is no saved state to
    // restore.
    if (m_painter) {
        m_painter->setBackgroundMode(Qt::OpaqueMode);
        m_painter->restore();
    }
    m_painter = nullptr;
    m_hasFont = false;
}

// Returns the text without its picture commands. Positions found in the folded copy are applied to
// the original, so every removal must be made in both. An abort or a missing closing brace ends
// the pass early and leaves the remaining commands in the text, where executeCommand ignores them.
QByteArray FormRenderer::picturePass(const QByteArray& input)
{
    QByteArray text = input;
    QByteArray folded = foldFormText(text); // the text in capitals, kept alike with text
    for (const bool ownPicture : {false, true}) {
        const QByteArray keyword = ownPicture ? "{BILD:" : "{GRAFIK";
        int p = 0;
        for (;;) {
            p = static_cast<int>(folded.indexOf(keyword, p));
            if (p < 0)
                break;
            if (pollAbort())
                return text;
            const int close = static_cast<int>(text.indexOf('}', p + 1));
            if (close < 0)
                return text;
            // A command that begins with "{GRAFIK" but has no colon right after it is removed
            // without drawing. The search position stays where it is after a removal, since the
            // following text has moved up to it.
            const QByteArray command = text.mid(p, close - p + 1);
            if (ownPicture || folded.mid(p, close - p + 1).startsWith("{GRAFIK:"))
                drawPicture(command, ownPicture);
            text.remove(p, close - p + 1);
            folded.remove(p, close - p + 1);
        }
    }
    return text;
}

// Expects a name, a comma, then x, y, width and height in millimetres. For the address's own
// picture the name in the command is ignored and the path comes from the options. A command with
// fewer than four numbers draws nothing and gives no warning.
void FormRenderer::drawPicture(const QByteArray& command, bool ownPicture)
{
    const int colon = static_cast<int>(command.indexOf(':'));
    const int comma = static_cast<int>(command.indexOf(',', colon + 1));
    if (comma < 0)
        return;
    const std::vector<double> p = readFormNumbers(command, comma + 1);
    if (p.size() < 4 || m_picturesLoaded >= MaxPictures)
        return;

    QString path = ownPicture ? fromAnsi(m_options.picturePath.trimmed())
                              : fromAnsi(command.mid(colon + 1, comma - colon - 1));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The form's directory wins only if the file exists there; otherwise the relative path is left
    // to the working directory.
    if (QFileInfo(path).isRelative() && !m_options.baseDir.isEmpty()) {
        const QString beside = QDir(m_options.baseDir).filePath(path);
        if (QFileInfo::exists(beside))
            path = beside;
    }
    const QImage image = loadBitmapFile(path);
    if (image.isNull()) {
        if (m_services.beep)
            m_services.beep();
        if (m_services.pictureMissing)
            m_services.pictureMissing(path);
        return;
    }
    // Only pictures that loaded count towards MaxPictures, so missing files don't use up the
    // limit. The image is stretched to the target rectangle without keeping its proportions.
    ++m_picturesLoaded;
    const auto mm = [&p](size_t i) { return Millimetres(p[i]); };
    const QRectF target(positionX(mm(0)), positionY(mm(1)), sizeX(mm(2)), sizeY(mm(3)));
    m_painter->drawImage(target, image);
}

// Resets every font setting for a new text, so nothing carries over from the form before. The
// default font must be set already, since its height and width become the units for margins and
// for the named sizes.
void FormRenderer::setUpText()
{
    const QFontMetrics metrics(m_defaultFont->font, m_painter->device());
    m_h0 = metrics.height() + metrics.leading();
    m_w0 = metrics.averageCharWidth();
    m_h = m_h0;
    m_w = m_w0;
    m_face = QStringLiteral("Courier New");
    m_angle = 0;
    m_colorValue = 0;
    m_factor = 1;
    m_style = FontRequest();
    m_hasFont = false;
    m_createdAny = false;
    selectCurrent();
}

// Lines end at a carriage return with an optional line feed; a line feed alone doesn't end one.
// Font, colour and angle stay in force across page breaks, while the vertical position starts
// again at the top margin.
void FormRenderer::renderPages(const QByteArray& text)
{
    const int size = static_cast<int>(text.size());
    int pos = 0;
    for (;;) {
        if (!m_device.beginPage())
            throw Failure{NoPage};
        m_y = m_options.topMarginLines * m_h0;
        int lastLineStart = -1;
        while (pos < size && m_y < m_device.vertRes()) {
            if (pollAbort())
                break;
            lastLineStart = pos;
            const int cr = static_cast<int>(text.indexOf('\r', pos));
            QByteArray line;
            if (cr < 0) {
                line = text.mid(pos);
                pos = size;
            } else {
                line = text.mid(pos, cr - pos);
                pos = cr + 1;
                if (pos < size && text[pos] == '\n')
                    ++pos;
            }
            renderLine(line);
            // The line takes the tallest height set by its commands. With a default height of 100,
            // a line that switches to BIG and back to NORMAL advances by 300, although the current
            // height is 100 again.
            m_y += std::max(m_lineAdvance, static_cast<double>(m_h));
        }
        // The bottom of the page counts the line printed last as remaining text (an extra empty page may follow).
        const bool bottomReached = m_y >= m_device.vertRes() && lastLineStart >= 0;
        // On a page 1000 dots high, ten lines of 100 end exactly at the bottom. The tenth counts
        // as remaining, so a second page is begun, finds no line to print and ends the loop.
        const QByteArray remaining = text.mid(bottomReached ? lastLineStart : pos);

        pollAbort();
        if (m_failed || m_abort) {
            ++m_job.printedPages;
            ++m_job.pageNumber;
            if (m_services.monitor)
                m_services.monitor->showPage(m_job.printedPages);
            m_job.pageSent = true;
            return; // the job is aborted: nothing more of this text would reach the paper
        }
        // With clipping the page is left open, so the caller can draw further cells on the same
        // sheet and must end the page itself.
        if (!m_options.clipping) {
            if (!m_device.endPage())
                throw Failure{PageNotSent};
        }
        m_job.pageSent = true;
        ++m_job.printedPages;
        ++m_job.pageNumber;
        if (m_services.monitor)
            m_services.monitor->showPage(m_job.printedPages);
        selectCurrent();
        if (isBlankText(remaining))
            return;
    }
}

// A command takes effect only for the text after it. In "ab{SCHRIFT.BIG}cd" the command runs
// first, but "ab" still prints with the old selection, and selectCurrent then switches for "cd".
// Running it first also puts a shape underneath the text that precedes it. A brace without a
// partner in the same line is printed as text.
void FormRenderer::renderLine(QByteArray line)
{
    m_x = 0;
    m_lineAdvance = 1;
    for (;;) {
        const int open = static_cast<int>(line.indexOf('{'));
        if (open < 0)
            break;
        const int close = static_cast<int>(line.indexOf('}', open + 1));
        if (close < 0)
            break;
        // The closing brace is left out, which lets fontCommand compare the remainder with
        // "NORMAL" exactly.
        const QByteArray command = foldFormText(line.mid(open, close - open));
        const QByteArray before = line.left(open);
        executeCommand(command);
        if (!before.isEmpty())
            printPiece(before, m_x);
        m_lineAdvance = std::max(m_lineAdvance, static_cast<double>(m_h));
        line = line.mid(close + 1);
        selectCurrent();
    }
    if (!isBlankText(line))
        printPiece(line, m_x);
}

void FormRenderer::printPiece(const QByteArray& rawPiece, double x)
{
    const QByteArray piece = expandTabs(rawPiece);
    const TextFont& font = *m_selectedFont;
    const double left = m_options.cell.offsetX + m_options.leftMarginChars * m_w0 + x;
    const double top = m_options.cell.offsetY + m_y;
    // The pen is set only when the colour changes. This must happen before the save below, or
    // restore would undo it while the remembered colour claimed otherwise; shapeCommand puts its
    // own pen between save and restore for the same reason.
    if (m_penColor != m_selectedColor || !m_penKnown) {
        m_painter->setPen(m_selectedColor);
        m_penColor = m_selectedColor;
        m_penKnown = true;
    }
    const bool transformed = font.angle != 0 || font.xScale != 1.0;
    if (transformed) {
        m_painter->save();
        m_painter->translate(left, top);
        // Font angles are in tenths of a degree counter-clockwise, while the painter turns
        // clockwise: 900 becomes a rotation by -90 degrees around the top left corner of the
        // piece.
        if (font.angle != 0)
            m_painter->rotate(-font.angle / 10.0);
        if (font.xScale != 1.0)
            m_painter->scale(font.xScale, 1.0);
    }
    const QPointF topLeft = transformed ? QPointF(0, 0) : QPointF(left, top);
    if (font.hasGlyphsFor(piece)) {
        drawGlyphs(piece, font, topLeft);
    } else {
        m_painter->setFont(font.font);
        m_painter->drawText(topLeft + QPointF(0, font.ascent), fromAnsi(piece));
    }
    if (transformed)
        m_painter->restore();
    // The position moves on horizontally by the full text width, even when the piece was drawn at
    // an angle.
    m_x += font.textWidth(piece);
}

// The glyphs of the piece side by side. Blanks leave no ink, so they are left out unless a line is drawn under
// them.
void FormRenderer::drawGlyphs(const QByteArray& piece, const TextFont& font, const QPointF& topLeft)
{
    const bool keepBlanks = font.font.underline() || font.font.strikeOut();
    m_glyphIndexes.clear();
    m_glyphPositions.clear();
    double x = 0;
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte != ' ' || keepBlanks) {
            m_glyphIndexes.push_back(font.glyphs[byte]);
            m_glyphPositions.emplace_back(x, 0.0);
        }
        // A blank that was left out still moves the following glyphs along.
        x += font.advances[byte];
    }
    if (m_glyphIndexes.empty())
        return;
    QGlyphRun run;
    run.setRawFont(font.raw);
    // The run refers to these arrays without copying them, so they must stay unchanged until it
    // has been drawn.
    run.setRawData(m_glyphIndexes.data(), m_glyphPositions.data(), static_cast<int>(m_glyphIndexes.size()));
    run.setUnderline(font.font.underline());
    run.setStrikeOut(font.font.strikeOut());
    m_device.drawTextRun(TextRun{topLeft, topLeft + QPointF(0, font.ascent), &run, &font.font, piece});
}

void FormRenderer::selectCurrent()
{
    m_selectedFont = m_hasFont ? m_currentFont : m_defaultFont;
    m_selectedColor = colorFromRgbValue(m_colorValue);
}

void FormRenderer::executeCommand(const QByteArray& command)
{
    if (command.startsWith("{LINIE:"))
        shapeCommand(command, Line);
    else if (command.startsWith("{BOX:"))
        shapeCommand(command, Box);
    else if (command.startsWith("{KREIS:"))
        shapeCommand(command, Ellipse);
    else if (command.startsWith("{SCHRIFT."))
        fontCommand(command);
}

// Lines and boxes take two corners, ellipses a centre and one or two radii; pen style and width
// may follow as fifth and sixth number. Without them the pen is solid and one unit wide. Positions
// count from the cell offset, not from the text line.
void FormRenderer::shapeCommand(const QByteArray& command, int kind)
{
    const std::vector<double> p = readFormNumbers(command, static_cast<int>(command.indexOf(':')) + 1);
    const size_t needed = kind == Ellipse ? 3 : 4;
    if (p.size() < needed)
        return;
    const int style = p.size() >= 5 ? truncToInt(p[4]) : 0;
    const int width = p.size() >= 6 ? truncToInt(p[5]) : 1;
    QPen pen(colorFromRgbValue(m_colorValue));
    pen.setStyle(penStyle(style));
    pen.setWidth(std::clamp(width, 0, MaxPenWidth));
    if (pen.widthF() < m_device.thinnestLine())
        pen.setWidth(0); // one pixel wide on any device
    m_painter->save();
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    const auto mm = [&p](size_t i) { return Millimetres(p[i]); };
    if (kind == Line) {
        m_painter->drawLine(QPointF(positionX(mm(0)), positionY(mm(1))), QPointF(positionX(mm(2)), positionY(mm(3))));
    } else if (kind == Box) {
        m_painter->drawRect(QRectF(QPointF(positionX(mm(0)), positionY(mm(1))),
                                   QPointF(positionX(mm(2)), positionY(mm(3))))
                                .normalized());
    } else {
        const int cx = positionX(mm(0));
        const int cy = positionY(mm(1));
        const int rx = sizeX(mm(2));
        // A missing second radius repeats the first in millimetres but converts it with the
        // vertical resolution, so a circle stays round on devices with unequal resolutions.
        const int ry = sizeY(mm(p.size() >= 4 ? 3 : 2));
        m_painter->drawEllipse(QRectF(cx - rx, cy - ry, 2.0 * rx + 1, 2.0 * ry + 1));
    }
    m_painter->restore();
}

// Style words are read afresh from the whole command, so bold ends with the next font command that
// doesn't name it. Size, face, angle and factor stay until changed or until NORMAL resets them.
void FormRenderer::fontCommand(const QByteArray& command)
{
    ++m_stage;
    m_style.underline = command.contains("UNTER");
    m_style.italic = command.contains("KURSIV");
    m_style.weight = command.contains("FETT") ? 700 : command.contains("LIGHT") ? 300 : 400;

    const QByteArray rest = command.mid(9);
    if (rest == "NORMAL") {
        m_hasFont = false;
        m_createdAny = false;
        m_face = QStringLiteral("Courier New");
        m_angle = 0;
        m_colorValue = 0;
        m_h = m_h0;
        m_w = m_w0;
        m_factor = 1;
    } else if (rest.startsWith("SCHMAL")) {
        m_w = m_device.horzRes() / 115;
        m_h = m_h0;
        createFont(false);
    } else if (rest.startsWith("BREIT")) {
        m_w = 2 * m_w0;
        // The product is cut to whole dots: a default height of 50 gives 56.
        m_h = static_cast<int>(m_h0 * 1.13);
        createFont(false);
    } else if (rest.startsWith("BIG")) {
        m_w = 3 * m_w0;
        m_h = 3 * m_h0;
        createFont(false);
    } else if (rest.startsWith("DOPPELT")) {
        m_w = 2 * m_w0;
        m_h = 2 * m_h0;
        createFont(false);
    } else if (rest.startsWith("TYPE:")) {
        m_face = fromAnsi(rest.mid(5).trimmed());
        createFont(false);
    } else if (rest.startsWith("XYFAKT:")) {
        m_factor = numberAfterColon(command);
        if (m_factor <= 0)
            m_factor = 1;
        // Without a font of our own the default font is the one being widened.
        m_h = m_createdAny ? m_lastCreated.height : m_h0;
        m_w = m_createdAny ? m_lastCreated.width : m_w0;
        // The width builds on the last font made, so repeated commands multiply: 20 with factor 2
        // gives 40, then 80. Only the whole part of the factor counts here, while HEIGHT uses it
        // in full.
        m_w = truncToInt(m_w * std::trunc(m_factor));
        createFont(true);
    } else if (rest.startsWith("HEIGHT:")) {
        const Millimetres h(numberAfterColon(command));
        if (h <= Millimetres())
            return;
        // A height that comes to 40 dots in both directions gives, with factor 1, a width of 40
        // and a font height of 60.
        m_w = truncToInt(sizeX(h) * m_factor);
        m_h = truncToInt(sizeY(h) * 1.5);
        createFont(true);
    } else if (rest.startsWith("COLOR:")) {
        // No font is made here; shapes use the new colour at once, text after the next
        // selectCurrent.
        m_colorValue = truncToInt(numberAfterColon(command));
    } else if (rest.startsWith("WINKEL:")) {
        // The remainder keeps its sign: 4500 becomes 900, and -900 stays as it is.
        m_angle = truncToInt(numberAfterColon(command)) % 3600;
        createFont(false);
    } else {
        createFont(false);
    }
}

void FormRenderer::createFont(bool variablePitch)
{
    (void)variablePitch; // the face decides the pitch of the fonts we have
    FontRequest request = m_style;
    request.height = m_h;
    request.width = m_w;
    request.face = m_face.left(31);
    request.angle = m_angle;
    // Only the current font changes. The selected one stays, because the text before the command
    // is still to be printed with it.
    m_currentFont = &font(request);
    m_hasFont = true;
    m_lastCreated = request;
    m_createdAny = true;
}

const TextFont& FormRenderer::defaultFont()
{
    if (!m_deviceDefault)
        m_deviceDefault = std::make_unique<TextFont>(TextFont::deviceDefault(m_painter->device()));
    return *m_deviceDefault;
}

// Fonts are made once per renderer: a form switches between a handful of them on every page.
const TextFont& FormRenderer::font(const FontRequest& request)
{
    for (const auto& [made, font] : m_fonts) {
        if (made == request)
            return *font;
    }
    constexpr std::size_t MaxFonts = 64;
    if (m_fonts.size() >= MaxFonts) {
        // The font in use for the text before the command stays.
        std::erase_if(m_fonts, [this](const auto& entry) { return entry.second.get() != m_selectedFont; });
    }
    // Each font lives in its own allocation, so pointers to it stay valid while the list grows.
    m_fonts.emplace_back(request, std::make_unique<TextFont>(TextFont::create(request, m_h0, m_painter->device())));
    return *m_fonts.back().second;
}

} // namespace kardeno
