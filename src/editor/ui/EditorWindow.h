#pragma once

#include "editor/EditorController.h"
#include "platform/ui/ModalGuard.h"

#include <QDialog>

#include <functional>
#include <map>

class QAction;
class QMenu;

namespace kardeno {

struct AppContext;
class EditorTextEdit;

// The form editor's window: the editor menu over one text area. Menu entries and the close box go to the
// controller; the window shows its title and greys the edit entries as the selection and the undo state change.
class EditorWindow : public QDialog, private EditorDialogs {
    Q_OBJECT
public:
    // Prints the text; the desktop program prints on the standard printer.
    using TextPrinter = std::function<void(const QByteArray& text, QWidget* parent)>;

    EditorWindow(AppContext& context, EditorMemory& memory, TextPrinter printer, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Adds "&Vorschau..." to the "&Datei" menu, right after "&Drucken...": it shows the text through previewer.
    void setPreviewer(TextPrinter previewer);
    QAction* previewEntry() const { return m_previewEntry; }

    // Shows the window maximised, loads the current file and runs until the user leaves the editor.
    // A failure inside the window closes it and is thrown again here.
    void run();

    EditorController& controller() { return m_controller; }
    EditorTextEdit* textArea() const { return m_text; }
    // The menu entry with this index of the editor menu.
    QAction* menuAction(int index) const;
    // Stands in for the window's system menu (Alt+Space): its entry closes the editor as the close box does.
    QMenu* systemMenu() const { return m_systemMenu; }
    QAction* closeEntry() const { return m_closeEntry; }

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // EditorDialogs
    QString chooseFileToLoad(const QString& currentFile) override;
    QString chooseFileToSave(const QString& currentFile) override;
    void printText(const QByteArray& text) override;
    void runFindDialog() override;
    void runReplaceDialog() override;
    void showAbout() override;

    void buildMenu();
    void buildSystemMenu();
    void menuChosen(int index);
    void previewChosen();
    void closeRequested();
    void finishIfDone();
    void updateEditEntries();

    AppContext& m_context;
    EditorMemory& m_memory;
    TextPrinter m_printer;
    TextPrinter m_previewer;
    EditorTextEdit* m_text;
    EditorController m_controller;
    std::map<int, QAction*> m_actions;
    QMenu* m_systemMenu = nullptr;
    QAction* m_closeEntry = nullptr;
    QAction* m_previewEntry = nullptr;
    ModalGuard m_guard{*this};
};

} // namespace kardeno
