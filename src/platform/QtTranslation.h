#pragma once

class QCoreApplication;

namespace kardeno {

// Qt's own texts in German: the buttons and questions of the file, print and message dialogs and the texts of
// Qt's file errors, from the qtbase translation installed with the system's Qt. Both the desktop program and the
// batch mode load it right after creating their application object. False when the translation is missing; Qt
// then speaks English and nothing else changes.
bool loadGermanQtTexts(QCoreApplication& app);

} // namespace kardeno
