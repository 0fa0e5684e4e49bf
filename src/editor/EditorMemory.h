#pragma once

#include <QByteArray>
#include <QString>

namespace kardeno {

// What the editor keeps for the whole program run, beyond the closing of its window.
struct EditorMemory {
    QString editorFile;        // the current file; the next opening loads it again
    QByteArray lastSearchText; // shared by the find and the replace dialog (Windows-1252)
};

} // namespace kardeno
