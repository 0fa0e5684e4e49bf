#pragma once

#include "platform/Alerts.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QStringList>

class QFontMetrics;
class QPushButton;

namespace kardeno {

// The program's one kind of message box: no caption bar, a dialog frame, the icon top left, the lines to its
// right and the buttons in one row below. Enter presses the focused button (the default button at first),
// Esc chooses the last button, Alt+letter (or the letter alone) the button with that mnemonic.
class AlertBox : public QDialog {
    Q_OBJECT
public:
    AlertBox(int icon, const QString& text, int defaultButton, const QString& buttons, QWidget* parent = nullptr);

    int chosenButton() const { return m_chosen; } // 1-based; 0 while none is chosen
    const QStringList& lines() const { return m_lines; }
    QList<QPushButton*> buttons() const { return m_buttons; }
    int iconKind() const { return m_icon; }

    // Shows a box and waits for the answer, unless a preset answer is queued: then the box is not shown and the
    // preset answer is returned (tests and scripted runs).
    static int ask(int icon, const QString& text, int defaultButton, const QString& buttons, QWidget* parent);

    // "Preset next answer" hook. Every box answered by a preset is logged with its icon and text.
    struct Answered {
        int icon;
        QString text;
        QString buttons;
    };
    static void presetNextAnswer(int answer);
    static void clearPresets();
    static bool hasPresetAnswer();
    static const QList<Answered>& answeredByPreset();

    // The picture of icon 5; the desktop program sets its own icon here.
    static void setProgramIcon(const QIcon& icon);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose(int index);
    QIcon iconPicture() const;

    int m_icon;
    int m_default;
    int m_chosen = 0;
    QStringList m_lines;
    QList<QPushButton*> m_buttons;
};

// A line of an alert as the box shows it: continued on further lines where it is wider than widest, broken after a
// blank or a "/" where one lies in the second half of the part that fits, else where it no longer fits.
QStringList wrapAlertLine(const QString& line, const QFontMetrics& metrics, int widest);

// AlertPresenter for the desktop: every box is an AlertBox above the given parent.
class WidgetAlerts : public AlertPresenter {
public:
    explicit WidgetAlerts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    int alertBox(int icon, const QString& text, int defaultButton, const QString& buttons) override;

private:
    QWidget* m_parent;
};

} // namespace kardeno
