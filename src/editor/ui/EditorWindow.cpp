/*
 * Shows the text area under the editor menu and carries out what the controller asks of the user
 * interface. Menu entries and close requests lead to the controller, and the window closes once
 * the controller reports that it is done. The controller calls back through the EditorDialogs
 * methods for file choice, searching, printing and the about box. Commands, close requests and
 * previews run inside m_guard, because an exception must not travel through Qt's event loop; run()
 * throws it again after the loop has ended.
 */
#include "editor/ui/EditorWindow.h"

#include "app/MenuTables.h"
#include "app/ui/AboutBoxes.h"
#include "editor/EditorMenu.h"
#include "editor/ui/EditorTextEdit.h"
#include "editor/ui/SearchDialogs.h"
#include "platform/ui/FileChoice.h"
#include "settings/AppContext.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace kardeno {
namespace {

// The filters as the dialog shows them; their patterns match regardless of case, and "*.*" every file.
const QStringList& textFilters()
{
    static const QStringList filters{
        qtNameFilter(QStringLiteral("Formulare (*.FOR)"), QStringLiteral("*.FOR")),
        qtNameFilter(QStringLiteral("Texte (*.TXT)"), QStringLiteral("*.TXT")),
        qtNameFilter(QStringLiteral("Anleitungen (*.DOC)"), QStringLiteral("*.DOC")),
        qtNameFilter(QStringLiteral("Export (*.EXP)"), QStringLiteral("*.EXP")),
        qtNameFilter(QStringLiteral("alle Dateien (*.*)"), QStringLiteral("*.*")),
    };
    return filters;
}

// The dialog opens in the folder of the current file (the program's folder when there is none) with the file
// name part of the current file as its name.
QString runFileDialog(QFileDialog& dialog, const QString& currentFile, const QString& programDir)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(textFilters());
    const QFileInfo current(currentFile);
    dialog.setDirectory(currentFile.isEmpty() ? programDir : current.absolutePath());
    if (!currentFile.isEmpty())
        dialog.selectFile(current.fileName());
    // Cancelling gives an empty string, which both file choosers return as it is.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// m_text is declared before m_controller, so it exists when the controller is given the reference
// to it.
EditorWindow::EditorWindow(AppContext& context, EditorMemory& memory, TextPrinter printer, QWidget* parent)
    : QDialog(parent), m_context(context), m_memory(memory), m_printer(std::move(printer)),
      m_text(new EditorTextEdit(this)), m_controller(*m_text, memory, context.alerts, *this)
{
    setObjectName(QStringLiteral("editorWindow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    buildMenu();
    buildSystemMenu();

    // Shown maximised; the normal size is the screen's usable area, 10 pixels in from the left.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // An area 1920 pixels wide gives a width of 1910; below 210 the width stays at 200.
        setGeometry(area.x() + 10, area.y(), std::max(area.width() - 10, 200), area.height());
    }
    connect(m_text, &QPlainTextEdit::selectionChanged, this, &EditorWindow::updateEditEntries);
    connect(m_text, &QPlainTextEdit::undoAvailable, this, &EditorWindow::updateEditEntries);
    setWindowTitle(m_controller.windowTitle());
    // The signals only report later changes, so the first state is set here; the menu has to be
    // built by then.
    updateEditEntries();
}

// The members go before QDialog deletes its child widgets, so m_text still exists while
// m_controller is destroyed.
EditorWindow::~EditorWindow() = default;

void EditorWindow::buildMenu()
{
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("editorMenu"));
    layout()->setMenuBar(menuBar);
    const QStringList& table = editorMenu();
    // The index in the table is also the key in m_actions and the number menuCommand() gets.
    // Separators get no key, but they do not shift the indexes after them.
    for (const MenuGroup& group : menuGroups(table)) {
        QMenu* menu = menuBar->addMenu(table.at(group.titleIndex));
        for (const int index : group.itemIndices) {
            if (table.at(index) == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            // The text after the tab is shown as the shortcut; the keys themselves belong to the text area.
            QAction* action = menu->addAction(table.at(index));
            action->setObjectName(QStringLiteral("editorMenu%1").arg(index));
            connect(action, &QAction::triggered, this, [this, index] { menuChosen(index); });
            m_actions[index] = action;
        }
    }
}

void EditorWindow::buildSystemMenu()
{
    m_systemMenu = new QMenu(this);
    m_systemMenu->setObjectName(QStringLiteral("systemMenu"));
    m_closeEntry = m_systemMenu->addAction(QStringLiteral("Sch&ließe ") + QString::fromUtf8(AppState::EditorTitle));
    m_closeEntry->setObjectName(QStringLiteral("systemMenuClose"));
    connect(m_closeEntry, &QAction::triggered, this, &EditorWindow::closeRequested);
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Space));
    connect(open, &QAction::triggered, this, [this] { m_systemMenu->popup(mapToGlobal(QPoint(0, 0))); });
    // Being the action's parent is not enough: the shortcut works only once the action is added to
    // the window.
    addAction(open);
}

// Gives null for a separator or an index the table does not have.
QAction* EditorWindow::menuAction(int index) const
{
    const auto it = m_actions.find(index);
    return it == m_actions.end() ? nullptr : it->second;
}

void EditorWindow::run()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    const bool opened = m_guard.run([this] { m_controller.open(); });
    setWindowTitle(m_controller.windowTitle());
    updateEditEntries();
    m_text->setFocus();
    if (opened)
        exec();
    // Called whether or not exec() ran, and before rethrow(), which may throw and skip what
    // follows.
    m_controller.leave();
    m_guard.rethrow();
}

// Title and edit entries are refreshed after the command, since it may have changed the file or
// the text. Closing comes last, when the focus has been put back and nothing more is to be done to
// the window.
void EditorWindow::menuChosen(int index)
{
    m_guard.run([&] {
        m_controller.menuCommand(index);
        setWindowTitle(m_controller.windowTitle());
        updateEditEntries();
        // The text area has the focus again after every entry, also after a dialog.
        activateWindow();
        m_text->setFocus();
        finishIfDone();
    });
}

// A second call only swaps the function: the entry is added once, and not before a previewer that
// can be called is given. The method relies on buildMenu() having made the print entry, whose
// parent is the menu to extend.
void EditorWindow::setPreviewer(TextPrinter previewer)
{
    m_previewer = std::move(previewer);
    if (m_previewEntry || !m_previewer)
        return;
    QAction* print = menuAction(EditorMenuIndex::Print);
    auto* menu = qobject_cast<QMenu*>(print->parent());
    const QList<QAction*> entries = menu->actions();
    // value() gives null when the print entry is the last one, and insertAction() then appends.
    QAction* next = entries.value(entries.indexOf(print) + 1);
    m_previewEntry = new QAction(QStringLiteral("&Vorschau..."), menu);
    m_previewEntry->setObjectName(QStringLiteral("editorMenuPreview"));
    menu->insertAction(next, m_previewEntry);
    connect(m_previewEntry, &QAction::triggered, this, &EditorWindow::previewChosen);
}

void EditorWindow::previewChosen()
{
    m_guard.run([this] {
        // The text comes straight from the text area, so unsaved changes are in the preview. The
        // check covers a previewer that was set empty after the entry was made.
        if (m_previewer)
            m_previewer(m_text->text(), this);
        activateWindow();
        m_text->setFocus();
    });
}

void EditorWindow::closeRequested()
{
    m_guard.run([this] {
        m_controller.closeRequest();
        finishIfDone();
    });
}

void EditorWindow::finishIfDone()
{
    // QDialog::done() does not pass through reject(), which would send another close request to
    // the controller.
    if (m_controller.done())
        done(QDialog::Accepted);
}

// The close box: QDialog turns it into reject(), which here asks before closing.
void EditorWindow::reject()
{
    closeRequested();
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Swallowed here because QDialog would turn the key into reject().
    if (event->key() == Qt::Key_Escape) // a text editor does not close on Esc
        return;
    QDialog::keyPressEvent(event);
}

void EditorWindow::updateEditEntries()
{
    // The null checks cover a menu table without these entries.
    if (QAction* undo = menuAction(EditorMenuIndex::Undo))
        undo->setEnabled(m_controller.undoEnabled());
    const bool selection = m_controller.selectionCommandsEnabled();
    for (const int index : {EditorMenuIndex::Cut, EditorMenuIndex::Copy, EditorMenuIndex::Delete})
        if (QAction* action = menuAction(index))
            action->setEnabled(selection);
}

QString EditorWindow::chooseFileToLoad(const QString& currentFile)
{
    QFileDialog dialog(this, QStringLiteral("Text laden"));
    dialog.setObjectName(QStringLiteral("loadTextDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, currentFile, m_context.state.programDir);
}

QString EditorWindow::chooseFileToSave(const QString& currentFile)
{
    QFileDialog dialog(this, QStringLiteral("Text speichern"));
    dialog.setObjectName(QStringLiteral("saveTextDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets this one, so REPORT is returned as REPORT.ACS.
    dialog.setDefaultSuffix(QStringLiteral("ACS"));
    return runFileDialog(dialog, currentFile, m_context.state.programDir);
}

void EditorWindow::printText(const QByteArray& text)
{
    if (m_printer)
        m_printer(text, this);
}

void EditorWindow::runFindDialog()
{
    // The dialog works on the text area and m_memory directly, so the search text carries over to
    // the next find or replace dialog.
    FindDialog dialog(*m_text, m_memory, this);
    dialog.run();
}

void EditorWindow::runReplaceDialog()
{
    ReplaceDialog dialog(*m_text, m_memory, this);
    dialog.run();
}

void EditorWindow::showAbout()
{
    showEditorAbout(this);
}

} // namespace kardeno
