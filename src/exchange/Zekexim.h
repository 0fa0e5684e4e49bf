#pragma once

#include <QString>

namespace kardeno {

// The separately supplied import/export program "ZEKEXIM.EXE". It is started, without waiting for it, when an
// executable file of that name is in the directory (the current directory by default). False when it is not
// there or cannot be started: the caller then shows message 50.
bool startZekexim(const QString& directory = {});

} // namespace kardeno
