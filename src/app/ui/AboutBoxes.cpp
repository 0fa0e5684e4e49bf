/*
 * Builds two about dialogs and shows either one modally through showBox, which also hands the
 * focus back. AboutBox measures its font once in the constructor and keeps the cell size, because
 * paintEvent draws the frame and title around the child widgets in the same units. EditorAboutBox
 * paints nothing itself and consists of child widgets only.
 */
#include "app/ui/AboutBoxes.h"

#include "app/Drawing.h"
#include "app/ui/ToolPictures.h"
#include "platform/ui/SystemFont.h"
#include "settings/AppState.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace kardeno {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("Über ZEK - Kardeno"));
    setFont(systemFixedFont());
    const QFontMetrics fm(font());
    // The font must be set before this: the box size, the children's positions and the painted
    // frame are all counted in these cells.
    m_cw = fm.averageCharWidth();
    m_lh = fm.height() + fm.leading();
    setFixedSize(42 * m_cw, 20 * m_lh);

    // Without a parent there is no screen to ask, so the primary screen's usable area serves.
    const QRect screenArea = (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    // Half of the 20 lines of height is 10 * m_lh.
    move(screenArea.center().x() - width() / 2, screenArea.center().y() - 10 * m_lh);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(programIconPixmap(30));
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(width() / 2 - 15, m_lh * 3 / 2, 31, 30);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setGeometry(width() / 2 - 5 * m_cw, height() - 3 * m_lh, 10 * m_cw, 2 * m_lh);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    clearWindowBackground(painter, rect());
    drawEtchedFrame(painter, 2 * m_cw, m_lh, width() - 2 * m_cw, height() - 4 * m_lh, m_lh / 2);

    const QString title = QString::fromUtf8(AppState::AppTitle);
    QFont font(QStringLiteral("Liberation Sans")); // stands in for "Arial"
    font.setPixelSize(std::max(1, m_lh * 14 / 10));
    // Leaves room for eight more characters than the title has: at a width of 420 and 12
    // characters, each may take 420 / 20 = 21 pixels. With a natural width of 14 the stretch below
    // becomes 150 percent.
    const int wantedWidth = width() / int(title.size() + 8);
    const int natural = QFontMetrics(font).averageCharWidth();
    // Guards the division; QFont accepts stretch factors from 1 to 4000.
    if (natural > 0)
        font.setStretch(std::clamp(100 * wantedWidth / natural, 1, 4000));
    painter.setFont(font);
    setTextColours(painter, 3, 1);
    centerText(painter, 3, title, width());
}

EditorAboutBox::EditorAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("editorAboutBox"));
    setWindowTitle(QStringLiteral("Über..."));
    QFont dialogFont(QStringLiteral("Liberation Sans")); // stands in for "Modern"
    dialogFont.setPixelSize(16);
    setFont(dialogFont);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toColor(ColourPalette[1]));
    setPalette(pal);

    // Dialog units: a quarter of the average character width, an eighth of the character height.
    const QFontMetrics fm(font());
    // Kept as fractions so that only the final product is cut to whole pixels: with an average
    // width of 7, ux is 1.75 and 135 units become 236 pixels.
    const double ux = fm.averageCharWidth() / 4.0;
    const double uy = fm.height() / 8.0;
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(int(x * ux), int(y * uy), int(cx * ux), int(cy * uy));
    };
    resize(int(389 * ux), int(315 * uy));
    // The offset counts from the parent's top-level window, so a nested child widget may be passed
    // as parent too.
    if (parent)
        move(parent->window()->geometry().topLeft() + QPoint(int(90 * ux), int(26 * uy)));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("editorAboutIcon"));
    icon->setPixmap(programIconPixmap(32));
    icon->setAlignment(Qt::AlignCenter);
    place(icon, 170, 10, 34, 32);

    auto* title = new QLabel(QString::fromUtf8(AppState::EditorTitle), this);
    title->setObjectName(QStringLiteral("editorAboutTitle"));
    title->setAlignment(Qt::AlignCenter);
    place(title, 1, 50, 388, 25);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("editorAboutOk"));
    place(ok, 125, 230, 135, 40);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {

template <typename Box>
void showBox(QWidget* parent)
{
    // The pointer turns null if the focused widget is destroyed while the box's event loop runs,
    // and the focus is then left alone.
    QPointer<QWidget> focus = QApplication::focusWidget();
    Box box(parent);
    box.exec();
    if (focus)
        focus->setFocus();
}

} // namespace

void showAbout(QWidget* parent)
{
    showBox<AboutBox>(parent);
}

void showEditorAbout(QWidget* parent)
{
    showBox<EditorAboutBox>(parent);
}

} // namespace kardeno
