#pragma once

#include <QDialog>

namespace kardeno {

// The program's about box: its icon, an etched frame and the title in dark red, with "OK".
// Button, close request and Esc end it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_cw;
    int m_lh;
};

// The form editor's about box: the icon, the editor's title and "&OK".
class EditorAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit EditorAboutBox(QWidget* parent = nullptr);
};

// Show the box and return when it is closed; the focus goes back where it was.
void showAbout(QWidget* parent);
void showEditorAbout(QWidget* parent);

} // namespace kardeno
