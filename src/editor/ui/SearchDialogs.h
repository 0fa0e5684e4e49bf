#pragma once

#include "editor/TextSearch.h"

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kardeno {

// What the find ("Suchen") and the replace dialog ("Ersetzen") share: the search field with the last search text,
// the case check box, the direction group and a row of buttons along the bottom.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* searchField() const { return m_searchField; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    QRadioButton* upwardButton() const { return m_upward; }
    QRadioButton* downwardButton() const { return m_downward; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* helpButton() const { return m_help; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // replaceField: the replace dialog's second field; helpKeyword: the dialog's help topic.
    SearchDialog(const QString& title, const QByteArray& lastSearchText, bool withReplaceField,
                 const QString& helpKeyword, QWidget* parent);

    SearchRequest request() const;
    // The dialog's help is closed when the dialog closes, if it was opened from here.
    void closeOwnHelp();
    void addButton(QPushButton* button);

    QLineEdit* m_replaceField = nullptr;

private:
    QLineEdit* m_searchField;
    QCheckBox* m_matchCase;
    QRadioButton* m_upward;
    QRadioButton* m_downward;
    QPushButton* m_search;
    QPushButton* m_help;
    QPushButton* m_cancel;
    QHBoxLayout* m_buttonRow;
    QString m_helpKeyword;
    bool m_helpOpened = false;
};

// "Suchen": "&Suchen" searches once and closes the dialog; the occurrence is selected afterwards.
class FindDialog : public SearchDialog {
    Q_OBJECT
public:
    FindDialog(EditorTextArea& area, EditorMemory& memory, QWidget* parent = nullptr);
    // Runs the dialog; afterwards the text area has the occurrence found selected, if any.
    void run();

private:
    FindSession m_session;
};

// "Ersetzen": "&Suchen" walks from occurrence to occurrence, "&Ersetzen" replaces the one found (a beep when
// there is none); after closing the caret stands at the start of the last occurrence found.
class ReplaceDialog : public SearchDialog {
    Q_OBJECT
public:
    ReplaceDialog(EditorTextArea& area, EditorMemory& memory, QWidget* parent = nullptr);
    void run();

    QLineEdit* replaceField() const { return m_replaceField; }
    QPushButton* replaceButton() const { return m_replace; }

private:
    ReplaceSession m_session;
    QPushButton* m_replace;
};

} // namespace kardeno
