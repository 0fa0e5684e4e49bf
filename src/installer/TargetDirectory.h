#pragma once

#include <QString>

namespace kardeno {

// The directory the installer offers: the Windows directory's stand-in (the user's data directory) + "/KARDENO".
QString defaultTargetDirectory(const QString& windowsDir);

// The installation directory for the text of the target field: blanks around it removed, a leading "~" read as
// the home directory, one trailing "/" removed. A text that names no directory of its own (the root, or nothing
// at all) gets the default directory name "KARDENO" below it: "/" gives "/KARDENO", "" gives "KARDENO" in the
// current directory.
QString normaliseTargetDirectory(const QString& text, const QString& homeDir);

} // namespace kardeno
