#pragma once

#include <QFont>

namespace kardeno {

// The "system fixed-pitch font" of the form windows: Liberation Mono at the user-interface size.
// cw and lh of the form grid come from its metrics.
QFont systemFixedFont();

} // namespace kardeno
