/*
 * Shows a modal alert box with a picture, text lines and a row of buttons, and returns the number
 * of the chosen button, counted from 1. ask() is the way in: a preset answer is used up first and
 * logged without a window, otherwise a box is built and run. Clicks, caption letters and Escape
 * all end in choose(). The preset answers, their log and the program icon are shared by the whole
 * process and have no lock.
 */
#include "platform/ui/AlertBox.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <deque>

namespace kardeno {
namespace {

// Held in a function so that it is made on first use, whatever the order in which other static
// objects are set up. The log and the icon below work the same way.
std::deque<int>& presetAnswers()
{
    static std::deque<int> answers;
    return answers;
}

QList<AlertBox::Answered>& presetLog()
{
    static QList<AlertBox::Answered> log;
    return log;
}

QIcon& programIcon()
{
    static QIcon icon;
    return icon;
}

// The text lines, drawn as they are: leading blanks stay, an empty line keeps its height. A line too wide for the
// box (a path, a system error text) is continued on further lines.
class AlertLines : public QWidget {
public:
    AlertLines(const QStringList& lines, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("alertLines"));
        const QFontMetrics fm(font());
        const QScreen* screen = QGuiApplication::primaryScreen();
        // With an average character of 7 pixels the limit is 64 * 7 = 448; a screen 800 pixels
        // wide lowers it to 400. Without a screen 640 takes the place of the half width.
        const int widest = std::min(fm.averageCharWidth() * 64, screen ? screen->availableGeometry().width() / 2 : 640);
        for (const QString& line : lines)
            m_lines += wrapAlertLine(line, fm, widest);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        int width = 0;
        for (const QString& line : m_lines)
            width = std::max(width, fm.horizontalAdvance(line));
        // Uses the same line spacing as paintEvent(), so the last line is not cut off: three lines
        // at 15 pixels need 45.
        return {width + 4, fm.lineSpacing() * int(m_lines.size())};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics fm(font());
        // drawText() takes the baseline, not the top, so the first line starts one ascent down.
        int y = fm.ascent();
        for (const QString& line : m_lines) {
            painter.drawText(0, y, line);
            y += fm.lineSpacing();
        }
    }

private:
    QStringList m_lines;
};

} // namespace

// Cuts pieces off the front until the rest fits. If every character were 1 wide and widest 10,
// "copy /home/file" would become "copy /" and "home/file": ten characters fit, and the last break
// among them is the first slash.
QStringList wrapAlertLine(const QString& line, const QFontMetrics& metrics, int widest)
{
    QStringList parts;
    // The first part keeps the blanks the line starts with; a continued part starts at its first word.
    const auto add = [&parts](QString part) {
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        if (!parts.isEmpty())
            part = part.trimmed();
        parts << part;
    };
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > widest) {
        // The longest beginning that fits, ended after a blank or a path separator when there is one.
        qsizetype fits = 1;
        // Counting starts at 1, so each round takes at least one character and the loop moves on
        // even when that character alone is too wide.
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= widest)
            ++fits;
        qsizetype cut = fits;
        // Looks for a break only in the back half of what fits, so that no part gets very short.
        // Without one there, the word is cut at the full width.
        for (qsizetype i = fits; i > fits / 2; --i) {
            const QChar before = rest.at(i - 1);
            if (before == QLatin1Char(' ') || before == QLatin1Char('/')) {
                cut = i;
                break;
            }
        }
        add(rest.left(cut));
        rest = rest.mid(cut);
    }
    // A line that fits is returned untouched, with its trailing blanks, which add() would remove.
    if (parts.isEmpty())
        return {line};
    add(rest);
    return parts;
}

namespace {

// The letter after "&" in a caption, upper case; a null character when there is none.
QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (caption.at(i + 1) != QLatin1Char('&'))
                return caption.at(i + 1).toUpper();
            // "&&" stands for a plain ampersand, so both characters are skipped: "Save && &Quit"
            // gives Q.
            ++i;
        }
    }
    return {};
}

} // namespace

AlertBox::AlertBox(int icon, const QString& text, int defaultButton, const QString& buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_icon(icon),
      m_default(defaultButton), m_lines(alertLines(text))
{
    setObjectName(QStringLiteral("alertBox"));
    // The box has no caption bar, but a window manager names it in its window lists: by the program's title, not by
    // the name of the executable that Qt would put in place of an empty title.
    setWindowTitle(QStringLiteral("ZEK-Kardeno"));
    setModal(true);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(3);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* body = new QVBoxLayout(frame);
    body->setContentsMargins(16, 14, 16, 12);
    body->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    const QIcon picture = iconPicture();
    if (!picture.isNull()) {
        auto* iconLabel = new QLabel(frame);
        iconLabel->setObjectName(QStringLiteral("alertIcon"));
        iconLabel->setPixmap(picture.pixmap(32, 32));
        iconLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        top->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    top->addWidget(new AlertLines(m_lines, frame), 1);
    body->addLayout(top);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QStringList captions = alertButtons(buttons);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions.at(i), frame);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i + 1));
        button->setAutoDefault(true);
        button->setMinimumWidth(90);
        // i is captured by value, since the loop has long ended when the click comes. Button
        // numbers start at 1, the list at 0.
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i + 1); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    body->addLayout(row);

    // A number outside the row, such as 0, sets neither a default button nor the focus here.
    if (m_default >= 1 && m_default <= m_buttons.size()) {
        m_buttons.at(m_default - 1)->setDefault(true);
        m_buttons.at(m_default - 1)->setFocus();
    }
}

// An unknown icon number gives a null icon, and the constructor then leaves out the picture label.
QIcon AlertBox::iconPicture() const
{
    QStyle* style = QApplication::style();
    switch (m_icon) {
    case IconExclamation: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case IconQuestion: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case IconStop: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case IconInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case IconProgram: return programIcon().isNull() ? QApplication::windowIcon() : programIcon();
    default: return {};
    }
}

void AlertBox::choose(int index)
{
    // Stored before done() ends exec(), because ask() reads the number from the box and not from
    // the result of exec().
    m_chosen = index;
    done(index);
}

// Escape and closing the window arrive here and count as the last button: with three buttons the
// answer is 3.
void AlertBox::reject()
{
    if (!m_buttons.isEmpty())
        choose(int(m_buttons.size()));
    else
        QDialog::reject();
}

void AlertBox::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is dropped so that keypad keys count as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QChar letter;
    // Letters come from the key code, because the event text can be empty or differ while Alt is
    // held. Digits and other characters, such as umlauts, come from the text.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        letter = QChar(u'A' + (event->key() - Qt::Key_A));
    else if (!event->text().isEmpty())
        letter = event->text().at(0).toUpper();
    // Combinations with Ctrl or Meta go on to QDialog, as does a key that matches no caption. If
    // two captions share a letter, the first button wins.
    if ((mods == Qt::NoModifier || mods == Qt::AltModifier || mods == Qt::ShiftModifier) && !letter.isNull()) {
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (mnemonicOf(m_buttons.at(i)->text()) == letter) {
                choose(i + 1);
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void AlertBox::showEvent(QShowEvent* event)
{
    // The base class comes first because it may place the dialog itself; the move below then has
    // the last word.
    QDialog::showEvent(event);
    const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = anchor ? anchor->geometry() : screen()->availableGeometry();
    // Centres the box on the parent's window, or on the screen without one. With the area's centre
    // at (500, 400) and a box of 401 by 201, the corner goes to (300, 300).
    move(area.center() - rect().center());
    if (m_default >= 1 && m_default <= m_buttons.size())
        m_buttons.at(m_default - 1)->setFocus();
}

int AlertBox::ask(int icon, const QString& text, int defaultButton, const QString& buttons, QWidget* parent)
{
    // Presets are used in the order they were given, one per call. The answer is returned as it
    // is, without a look at the buttons or the default.
    if (!presetAnswers().empty()) {
        const int answer = presetAnswers().front();
        presetAnswers().pop_front();
        presetLog().append({icon, text, buttons});
        return answer;
    }
    AlertBox box(icon, text, defaultButton, buttons, parent);
    box.exec();
    return box.chosenButton();
}

void AlertBox::presetNextAnswer(int answer)
{
    presetAnswers().push_back(answer);
}

// Drops unused answers and the log together, so that one test does not affect the next; the
// program icon stays.
void AlertBox::clearPresets()
{
    presetAnswers().clear();
    presetLog().clear();
}

bool AlertBox::hasPresetAnswer()
{
    return !presetAnswers().empty();
}

// The reference is to the live log: later preset answers show up in it, and clearPresets() empties
// it.
const QList<AlertBox::Answered>& AlertBox::answeredByPreset()
{
    return presetLog();
}

// Takes effect for boxes built afterwards, since the constructor reads the icon once. A null icon
// brings back the application's window icon.
void AlertBox::setProgramIcon(const QIcon& icon)
{
    programIcon() = icon;
}

// Goes through ask(), so preset answers apply to callers of this interface as well.
int WidgetAlerts::alertBox(int icon, const QString& text, int defaultButton, const QString& buttons)
{
    return AlertBox::ask(icon, text, defaultButton, buttons, m_parent);
}

} // namespace kardeno
