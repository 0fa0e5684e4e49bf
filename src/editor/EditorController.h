#pragma once

#include "editor/EditorMemory.h"
#include "editor/EditorTextArea.h"

#include <QByteArray>
#include <QString>

namespace kardeno {

class AlertPresenter;

// The editor's windows and dialogs as its rules reach them.
class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;
    // "Text laden" and "Text speichern", opened on the current file; the empty text means cancelled.
    virtual QString chooseFileToLoad(const QString& currentFile) = 0;
    virtual QString chooseFileToSave(const QString& currentFile) = 0;
    // "&Drucken...": the print dialog of the standard printer, then the text's printout.
    virtual void printText(const QByteArray& text) = 0;
    virtual void runFindDialog() = 0;
    virtual void runReplaceDialog() = 0;
    virtual void showAbout() = 0;
};

// The rules of the form editor: files, the modified flag, the questions before leaving and the menu.
// The text counts as modified from the first menu or close event after a change until "&Neu", "&Laden...",
// "&Speichern" or "Speichern &unter..." is chosen, whether or not that command is completed.
class EditorController {
public:
    EditorController(EditorTextArea& area, EditorMemory& memory, AlertPresenter* alerts, EditorDialogs& dialogs);

    // The window has opened: loads the current file, if there is one.
    void open();
    // A menu entry, by its index in the editor menu.
    void menuCommand(int index);
    // The close box or the system menu's close entry.
    void closeRequest();
    // The window is closing: the help opened for the editor is closed.
    void leave();

    bool done() const { return m_done; }
    bool modified() const { return m_modified; }
    // EditorTitle + " [" + the file name part of the current file + "]".
    QString windowTitle() const;
    // The greying of "&Rückgängig", and of "&Ausschneiden", "&Kopieren" and "&Löschen".
    bool undoEnabled() const;
    bool selectionCommandsEnabled() const;

private:
    void noteChange();
    void confirmExit();
    void newText();
    void chooseAndLoad();
    void save();
    bool saveAs();
    bool loadText(const QString& path);
    bool writeText(const QString& path);
    void showHelpTopic(const QString& keyword);

    EditorTextArea& m_area;
    EditorMemory& m_memory;
    AlertPresenter* m_alerts;
    EditorDialogs& m_dialogs;
    QByteArray m_savedText;
    bool m_modified = false;
    bool m_done = false;
    bool m_helpOpened = false;
};

} // namespace kardeno
