/*
 * Paints the program's pictures with QPainter calls instead of loading image files. Two tables map
 * a picture name to a function that paints it, and the lookup tries the button table before the
 * icon table. The drawing functions use fixed pixel coordinates, a 64-unit grid for buttons and a
 * 32-unit one for icons, and share small helpers for pages, cards, text lines and the like. A
 * common render step supplies the filled square pixmap and a fresh painter, so no picture inherits
 * pen or brush from another. The program icon takes its own path and is scaled to the size asked
 * for.
 */
#include "app/ui/ToolPictures.h"

#include "app/ToolButtons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace kardeno {
namespace {

const QColor Ink(30, 30, 30);
const QColor Paper(255, 255, 250);
const QColor Blue(40, 90, 200);
const QColor Red(200, 30, 30);
const QColor Yellow(250, 210, 60);
const QColor Green(40, 150, 70);
const QColor Grey(150, 150, 150);

using Drawer = std::function<void(QPainter&)>;

// The top right corner is cut off and drawn as a fold a quarter of the width wide: 9 units on a
// page 36 wide. Pen and brush stay changed afterwards, so a caller sets its own before it draws
// on.
void page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    QPainterPath path;
    const qreal fold = r.width() * 0.25;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Every third line ends a third short, like the end of a paragraph. From 13 to 47 with three
// lines, the first two reach 47 and the last stops at about 35.7; one or two lines are all full
// length.
void textLines(QPainter& p, qreal x1, qreal x2, qreal y, int count, qreal step)
{
    p.setPen(QPen(Grey, 1.5));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, y + i * step), QPointF(x2 - (i % 3 == 2 ? (x2 - x1) / 3 : 0), y + i * step));
}

void label(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size instead of a point size keeps the text fitting its box whatever the screen's
    // resolution.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// The red rule and the text lines sit at fixed distances from the top, the lowest 30 units down.
// On a card less than 30 high that line falls below the card's edge.
void card(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(Red, 1.5));
    p.drawLine(QPointF(r.left() + 3, r.top() + 9), QPointF(r.right() - 3, r.top() + 9));
    textLines(p, r.left() + 5, r.right() - 5, r.top() + 16, 3, 7);
}

// The pencil is laid out along the x axis with its point at the origin, then turned to rise to the
// upper right. With the tip at (30, 50) and length 34, the far end lands near (54, 26).
void pencil(QPainter& p, QPointF tip, qreal length)
{
    // The matching restore undoes the move and the turn; without it everything drawn later would
    // be shifted and tilted.
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Yellow);
    p.drawRect(QRectF(6, -3.5, length - 6, 7));
    p.setBrush(QColor(240, 200, 160));
    QPolygonF cone;
    cone << QPointF(0, 0) << QPointF(6, -3.5) << QPointF(6, 3.5);
    p.drawPolygon(cone);
    p.setBrush(Red);
    // The red end covers the last 4 units of the yellow body, so it has to be painted after it.
    p.drawRect(QRectF(length - 4, -3.5, 4, 7));
    p.restore();
}

void envelope(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawRect(r);
    // Both flap edges meet 2 units below the centre; for the DL envelope that is (32, 35).
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 2));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + 2));
}

// The map is built at the first call and the same one is returned each time. The lookup relies on
// this, because it compares an iterator from one call with the end() from another.
const std::map<QString, Drawer>& buttonDrawers()
{
    static const std::map<QString, Drawer> drawers{
        {QStringLiteral("ADROFF"), [](QPainter& p) { // open a database: a folder with a card coming out
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(QColor(230, 180, 70));
             p.drawRect(QRectF(8, 22, 44, 32));
             card(p, QRectF(16, 10, 34, 28));
             // The folder front comes after the card, so that the card seems to stick out of it.
             // It also covers the card's third text line, which lies at y 40 while the card ends
             // at 38.
             p.setBrush(Yellow);
             QPolygonF front;
             front << QPointF(8, 54) << QPointF(14, 32) << QPointF(58, 32) << QPointF(52, 54);
             p.drawPolygon(front);
         }},
        {QStringLiteral("ADRSPE"), [](QPainter& p) { // save the database under a new name: a disk
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Blue);
             p.drawRoundedRect(QRectF(12, 10, 40, 44), 3, 3);
             p.setBrush(QColor(210, 210, 210));
             p.drawRect(QRectF(20, 10, 24, 14));
             p.setBrush(Ink);
             p.drawRect(QRectF(36, 12, 5, 10));
             p.setBrush(Paper);
             p.drawRect(QRectF(18, 32, 28, 22));
             textLines(p, 21, 43, 38, 3, 5);
         }},
        {QStringLiteral("ADRKU"), [](QPainter& p) { // edit addresses: a card and a pencil
             card(p, QRectF(8, 14, 44, 34));
             pencil(p, QPointF(30, 50), 34);
         }},
        {QStringLiteral("ADRLIST"), [](QPainter& p) { // address list: rows of a table
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Paper);
             p.drawRect(QRectF(8, 8, 48, 48));
             p.setBrush(QColor(180, 200, 240));
             p.drawRect(QRectF(8, 8, 48, 9));
             // The rows lie at y 23, 30, 37, 44 and 51, with blue for even and grey for odd ones.
             // The column line follows them so that it runs over the rows unbroken.
             for (int i = 0; i < 5; ++i) {
                 p.setPen(QPen(i % 2 ? Grey : Blue, 2));
                 p.drawLine(QPointF(12, 23 + i * 7), QPointF(52, 23 + i * 7));
             }
             p.setPen(QPen(Ink, 1));
             p.drawLine(QPointF(26, 8), QPointF(26, 56));
         }},
        {QStringLiteral("ADRSER"), [](QPainter& p) { // serial letters: a stack of pages
             // Painted from back to front, each page 6 units further left and down, so only the
             // last one is seen whole and carries text.
             page(p, QRectF(22, 6, 30, 38));
             page(p, QRectF(16, 12, 30, 38));
             page(p, QRectF(10, 18, 30, 38));
             textLines(p, 14, 34, 30, 4, 6);
         }},
        {QStringLiteral("ADRA4"), [](QPainter& p) { // A4 letter
             page(p, QRectF(14, 6, 36, 52));
             textLines(p, 18, 44, 18, 2, 5);
             label(p, QRectF(14, 30, 36, 24), QStringLiteral("A4"), Blue, 16);
         }},
        {QStringLiteral("ADRA5"), [](QPainter& p) { // A5 letter
             page(p, QRectF(18, 16, 28, 38));
             textLines(p, 21, 40, 24, 2, 5);
             label(p, QRectF(18, 32, 28, 20), QStringLiteral("A5"), Blue, 14);
         }},
        {QStringLiteral("ADRDLB"), [](QPainter& p) { // DL letter: an envelope
             envelope(p, QRectF(6, 18, 52, 30));
             label(p, QRectF(34, 34, 22, 14), QStringLiteral("DL"), Blue, 12);
         }},
        {QStringLiteral("ADRAUF"), [](QPainter& p) { // label sheets: a sheet of labels
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Paper);
             p.drawRect(QRectF(12, 6, 40, 52));
             p.setBrush(QColor(255, 240, 180));
             p.setPen(QPen(Grey, 1));
             // Columns start at x 15 and 33 and rows at y 9, 21, 33 and 45. The labels therefore
             // end at x 49 and y 55, which leaves a margin of 3 on every side of the sheet.
             for (int row = 0; row < 4; ++row)
                 for (int col = 0; col < 2; ++col)
                     p.drawRoundedRect(QRectF(15 + col * 18, 9 + row * 12, 16, 10), 2, 2);
         }},
        {QStringLiteral("ADRTER"), [](QPainter& p) { // appointments: a calendar page with an alarm clock
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Paper);
             p.drawRect(QRectF(8, 12, 40, 40));
             p.setBrush(Red);
             p.drawRect(QRectF(8, 12, 40, 10));
             p.setPen(QPen(Grey, 1));
             for (int row = 0; row < 3; ++row)
                 for (int col = 0; col < 4; ++col)
                     p.drawRect(QRectF(11 + col * 9, 26 + row * 8, 6, 5));
             // The clock is painted last because it overlaps the day boxes at the lower right: its
             // circle reaches from x 34 to 58 and from y 32 to 56.
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Yellow);
             p.drawEllipse(QPointF(46, 44), 12, 12);
             p.drawLine(QPointF(46, 44), QPointF(46, 36));
             p.drawLine(QPointF(46, 44), QPointF(52, 47));
         }},
        {QStringLiteral("ADREDI"), [](QPainter& p) { // form editor: a page with braces and a pencil
             page(p, QRectF(10, 6, 36, 50));
             label(p, QRectF(10, 10, 36, 22), QStringLiteral("{ }"), Green, 15);
             textLines(p, 14, 40, 36, 3, 6);
             pencil(p, QPointF(36, 56), 30);
         }},
    };
    return drawers;
}

const std::map<QString, Drawer>& iconDrawers()
{
    static const std::map<QString, Drawer> drawers{
        {QStringLiteral("SUCH"), [](QPainter& p) { // search: a magnifying glass
             p.setPen(QPen(Ink, 2));
             p.setBrush(QColor(200, 230, 255));
             p.drawEllipse(QPointF(13, 13), 8, 8);
             p.setPen(QPen(Ink, 4, Qt::SolidLine, Qt::RoundCap));
             // On the diagonal the rim of the lens lies at about 18.7, so a handle starting at 19
             // touches it without running into the glass.
             p.drawLine(QPointF(19, 19), QPointF(27, 27));
         }},
        {QStringLiteral("AUGE"), [](QPainter& p) { // show the picture: an eye
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Paper);
             QPainterPath eye;
             // A curve goes only half way towards its control point: with control points at y 3
             // and 29 the lids reach 9.5 and 22.5. The iris, from 11 to 21, just fits between
             // them.
             eye.moveTo(3, 16);
             eye.quadTo(16, 3, 29, 16);
             eye.quadTo(16, 29, 3, 16);
             p.drawPath(eye);
             p.setBrush(Blue);
             p.drawEllipse(QPointF(16, 16), 5, 5);
             p.setBrush(Ink);
             p.drawEllipse(QPointF(16, 16), 2, 2);
         }},
        {QStringLiteral("OHR"), [](QPainter& p) { // play the sound: a loudspeaker
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Grey);
             QPolygonF speaker;
             speaker << QPointF(4, 12) << QPointF(10, 12) << QPointF(17, 6) << QPointF(17, 26) << QPointF(10, 20)
                     << QPointF(4, 20);
             p.drawPolygon(speaker);
             p.setBrush(Qt::NoBrush);
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
             // Starting at -60 and spanning 120 degrees gives a sound wave that bulges to the
             // right.
             p.drawArc(QRectF(14, 10, 8, 12), -60 * 16, 120 * 16);
             p.drawArc(QRectF(14, 6, 14, 20), -60 * 16, 120 * 16);
         }},
        {QStringLiteral("LEER"), [](QPainter& p) { // clean the form: an eraser wiping a card's lines
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(Paper);
             p.drawRoundedRect(QRectF(3, 4, 24, 20), 2, 2);
             p.setPen(QPen(Red, 1.5));
             p.drawLine(QPointF(5, 8), QPointF(25, 8));
             textLines(p, 6, 24, 12, 1, 4);
             textLines(p, 6, 12, 16, 2, 4); // the rest of these lines is wiped away
             p.save();
             // The origin is put on the seam between the eraser's pink and blue halves, so both
             // turn around that point.
             p.translate(21, 22);
             p.rotate(-35);
             p.setPen(QPen(Ink, 1));
             p.setBrush(QColor(240, 130, 150));
             p.drawRect(QRectF(-8, -4, 8, 8));
             p.setBrush(Blue);
             p.drawRect(QRectF(0, -4, 9, 8));
             p.restore();
         }},
        {QStringLiteral("PAPIE"), [](QPainter& p) { // delete the address: a waste bin
             p.setPen(QPen(Ink, 1.5));
             p.setBrush(QColor(200, 200, 200));
             QPolygonF bin;
             bin << QPointF(8, 10) << QPointF(24, 10) << QPointF(22, 29) << QPointF(10, 29);
             p.drawPolygon(bin);
             p.drawRect(QRectF(6, 7, 20, 3));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(13, 4, 6, 3));
             p.setPen(QPen(Ink, 1));
             for (const qreal x : {12.5, 16.0, 19.5})
                 p.drawLine(QPointF(x, 13), QPointF(x, 26));
         }},
        {QStringLiteral("KOPIE"), [](QPainter& p) { // copy: two pages
             page(p, QRectF(11, 3, 17, 22));
             // The second page overlaps the first and must follow it to look like the front one;
             // the text lines then belong to it.
             page(p, QRectF(4, 8, 17, 22));
             textLines(p, 7, 17, 15, 3, 4);
         }},
    };
    return drawers;
}

// The size sets only the pixmap, not a scale for the drawing. If a size constant changes, the
// coordinates in the matching table have to change with it.
QPixmap render(int size, const QColor& background, const Drawer& draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(background);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

} // namespace

QPixmap toolPicture(const QString& name)
{
    // Button names must match in full and have no selected form: "ADROFFSEL" misses here, and its
    // shortened form "ADROFF" is not among the icons, so the result is a null pixmap.
    const auto button = buttonDrawers().find(name);
    if (button != buttonDrawers().end())
        return render(ToolButtonSize, QColor(192, 192, 192), button->second);

    // A selected tool icon is the same drawing on a highlighted, framed background.
    const bool selected = name.endsWith(QLatin1String("SEL"));
    // "SUCHSEL" loses its last three characters and finds "SUCH". A bare "SEL" becomes an empty
    // name, which has no entry.
    const auto icon = iconDrawers().find(selected ? name.chopped(3) : name);
    if (icon == iconDrawers().end())
        return {};
    // The lambda may capture by reference because render runs it before returning.
    return render(ToolIconSize, selected ? QColor(255, 255, 160) : QColor(192, 192, 192), [&](QPainter& p) {
        icon->second(p);
        if (selected) {
            p.setPen(QPen(Blue, 2));
            // Without this the frame's rectangle would be filled with the brush the icon left
            // behind and would hide the icon.
            p.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on this rectangle, so the frame covers exactly the
            // outer 2 pixels of the 32x32 icon.
            p.drawRect(QRectF(1, 1, 30, 30));
        }
    });
}

QPixmap programIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 32x32 grid. Size 48 gives a factor of 1.5, which also widens
    // the pens; dividing by 32.0 keeps sizes below 32 from becoming a factor of 0.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(6, 3, 20, 16), 2, 2);
    p.setPen(QPen(Red, 1.2));
    p.drawLine(QPointF(8, 8), QPointF(24, 8));
    p.setPen(QPen(Grey, 1));
    p.drawLine(QPointF(8, 12), QPointF(22, 12));
    p.drawLine(QPointF(8, 15), QPointF(18, 15));
    // The box comes after the card and covers it from y 14 down, so the card appears to stand in
    // it.
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(160, 90, 40));
    p.drawRect(QRectF(3, 14, 26, 15));
    p.setBrush(QColor(220, 220, 220));
    p.drawRoundedRect(QRectF(12, 19, 8, 4), 1, 1);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    // Each size is painted anew rather than scaled from one bitmap, so lines stay crisp at the
    // sizes offered.
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

} // namespace kardeno
