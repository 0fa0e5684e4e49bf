#pragma once

#include <QString>

namespace kardeno {

// Builds the distribution directory that instkar installs from: instkar itself, the program files of the
// installer's list compressed under their distribution names (kardeno as karden_), and the forms and export
// definitions as they are. binDir holds the built program files and instkar, formsDir the forms.
// False with a German text in error.
bool buildDistribution(const QString& binDir, const QString& formsDir, const QString& distDir, QString* error);

} // namespace kardeno
