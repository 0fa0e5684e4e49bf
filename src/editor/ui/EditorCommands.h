#pragma once

#include "app/CommandTable.h"
#include "editor/EditorMemory.h"

namespace kardeno {

// Main menu "&Formulareditor..." (F12): the editor window, until the user leaves it. The current file and the
// last search text outlive the window.
void runFormEditor(AppContext& context, EditorMemory& memory, QWidget* parent);

// "&Drucken..." of the editor: the print dialog of the standard printer, then the printout of the text with its
// progress window; a failing job is reported.
void printEditorTextOnStandardPrinter(AppContext& context, const EditorMemory& memory, const QByteArray& text,
                                      QWidget* parent);

// "&Vorschau..." of the editor: the pages "&Drucken..." prints (the text as it stands), on the standard printer's
// paper; their "&Drucken" goes on as "&Drucken..." does.
void previewEditorText(AppContext& context, const EditorMemory& memory, const QByteArray& text, QWidget* parent);

void registerEditorCommands(CommandTable& table);

} // namespace kardeno
