/*
 * Shows the installer's dialog, draws its icon and runs the installation from it. A click on the
 * install button builds an InstallRequest from the places given at construction and the current
 * text of the target field, then calls install() in the same thread. Meanwhile LabelProgress
 * writes the status into the file label and keeps the windows painted. The result decides which
 * message appears and whether the dialog closes.
 */
#include "installer/ui/InstallerDialog.h"

#include "installer/Installation.h"
#include "installer/InstallerTables.h"
#include "platform/ui/AlertBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace kardeno {
namespace {

const QColor DialogGrey(192, 192, 192);

// Shows each file name in the dialog while it is copied.
class LabelProgress : public InstallProgress {
public:
    explicit LabelProgress(QLabel* label) : m_label(label) {}
    void showStatus(const QString& text) override
    {
        m_label->setText(text);
        // install() keeps control until it is done, so the label is painted at once and waiting
        // events are handled here. User input is left out, so a second click cannot start another
        // installation inside the running one.
        m_label->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel* m_label;
};

} // namespace

QPixmap installerIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are given on a 32 by 32 grid and scaled to the wanted size; at size 64 the
    // disk of 26 units becomes 52 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(20, 20, 60), 1.2));
    p.setBrush(QColor(40, 60, 150));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2); // the disk
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(10, 3, 12, 8)); // its shutter
    p.setBrush(QColor(40, 60, 150));
    p.drawRect(QRectF(17, 4.5, 3, 5));
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(7, 15, 18, 12)); // the label
    p.setPen(QPen(QColor(200, 0, 0), 1.2));
    p.drawLine(QPointF(9, 19), QPointF(23, 19));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(9, 22.5), QPointF(21, 22.5));
    return pixmap;
}

InstallerDialog::InstallerDialog(const InstallerPlaces& places, QWidget* parent)
    : QDialog(parent), m_places(places), m_icon(new QLabel(this)),
      m_targetLabel(new QLabel(InstallerText::TargetLabel, this)), m_target(new QLineEdit(places.defaultTarget, this)),
      m_fileCaption(new QLabel(InstallerText::FileLabel, this)), m_file(new QLabel(this)),
      m_install(new QPushButton(InstallerText::Install, this)), m_cancel(new QPushButton(InstallerText::Cancel, this))
{
    setObjectName(QStringLiteral("installerDialog"));
    setWindowTitle(InstallerText::DialogTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, DialogGrey);
    pal.setColor(QPalette::Button, DialogGrey);
    setPalette(pal);

    m_icon->setObjectName(QStringLiteral("installerIcon"));
    m_icon->setPixmap(installerIconPixmap(32));
    m_target->setObjectName(QStringLiteral("targetField"));
    m_target->setCursorPosition(0); // the start of a long path is what tells where it goes
    m_file->setObjectName(QStringLiteral("fileLabel"));
    m_install->setObjectName(QStringLiteral("installButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Enter starts the installation. Without autoDefault, the cancel button does not take over the
    // default role when it gets the focus.
    m_install->setDefault(true);
    m_cancel->setAutoDefault(false);
    // Comes after the texts, icon and palette are set; the geometry is computed once, from the
    // font the dialog has now.
    placeControls();

    connect(m_install, &QPushButton::clicked, this, &InstallerDialog::installClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The controls in dialog units: x and widths in quarters of the font's average character width, y and heights
// in eighths of its height. The dialog is 49 characters wide (wide enough for its buttons) and 12 lines high.
void InstallerDialog::placeControls()
{
    const QFontMetrics metrics(font());
    const double cw = metrics.averageCharWidth();
    const double ch = metrics.height();
    auto place = [&](QWidget* widget, int x, int y, int w, int h) {
        // With characters 8 wide and 16 high, the target field (40, 25, 150, 12) lies at x 80, y
        // 50 and is 300 by 24 pixels.
        widget->setGeometry(qRound(x * cw / 4), qRound(y * ch / 8), qRound(w * cw / 4), qRound(h * ch / 8));
    };
    place(m_icon, 10, 15, 31, 31);
    place(m_targetLabel, 50, 10, 135, 10);
    place(m_target, 40, 25, 150, 12);
    place(m_fileCaption, 5, 47, 18, 10);
    place(m_file, 25, 47, 180, 10);
    place(m_install, 8, 60, 65, 14);
    place(m_cancel, 140, 60, 65, 14);
    // Line edits and buttons need the height of their style at least.
    for (QWidget* control :
         {static_cast<QWidget*>(m_target), static_cast<QWidget*>(m_install), static_cast<QWidget*>(m_cancel)})
        control->resize(control->width(), std::max(control->height(), control->sizeHint().height()));
    // 213 quarters are 53.25 character widths, so the second value is the larger one. The
    // rightmost controls end at 205, which leaves a margin of 8 units.
    setFixedSize(std::max(qRound(49 * cw), qRound(213 * cw / 4)), qRound(12 * ch));
}

void InstallerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on its owner at each showing; without an owner the position is left to
    // the system.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    // The focus goes to the install button and not to the target field, so the offered directory
    // can be accepted with one key.
    m_install->setFocus();
}

// There are three outcomes: success closes the dialog, failures reported in the result leave it
// open for another try, and an exception shows the failure text and closes it.
void InstallerDialog::installClicked()
{
    InstallRequest request;
    request.sourceDir = m_places.sourceDir;
    request.targetText = m_target->text();
    request.homeDir = m_places.homeDir;
    request.menuLocations = m_places.menuLocations;
    LabelProgress progress(m_file);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays true when install() throws, because the assignment below is then not reached; the
    // message after the catch relies on it.
    bool failed = true;
    bool ended = false;
    try {
        failed = install(request, progress).failed();
        ended = !failed;
    } catch (const std::exception&) {
        ended = true; // the copying had begun: the installer ends after the message
    }
    // Both paths pass here, so the wait cursor is gone before the message box asks for a click.
    QApplication::restoreOverrideCursor();
    AlertBox::ask(IconExclamation, failed ? InstallerText::Failure : InstallerText::Success, 1, InstallerText::Continue,
                  this);
    if (ended)
        accept();
}

} // namespace kardeno
