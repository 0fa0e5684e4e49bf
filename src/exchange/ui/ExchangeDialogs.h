#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kardeno {

// The import dialog "Import" and the export dialog "Export": what to exchange, in which format, and whether the
// texts are converted from or to the OEM code page. "di&verse Datenbanken" closes the dialog as well; the caller
// then starts the outside program and goes on with the word-processor format.
class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    enum class Direction { Import, Export };
    enum class Choice { Cancelled, Exchange, VariousDatabases };

    explicit ExchangeDialog(Direction direction, QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    int format() const; // the format index of the checked format button
    bool convertOem() const;

    void done(int result) override; // also closes the help window

private:
    void finish(Choice choice);

    Choice m_choice = Choice::Cancelled;
    QButtonGroup* m_formats = nullptr;
    QCheckBox* m_oem = nullptr;
};

// "Trennzeichen": the field separator of word-processor merge data, one character, ";" when left empty.
class SeparatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit SeparatorDialog(QWidget* parent = nullptr);
    char separator() const;

private:
    QLineEdit* m_input;
};

} // namespace kardeno
