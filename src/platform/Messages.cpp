#include "platform/Alerts.h"

namespace kardeno {

QString buttonSetCaptions(int buttonSet)
{
    switch (buttonSet) {
    case 0: return QStringLiteral(" &Abbruch ");
    case 1: return QStringLiteral(" &OK ");
    case 2: return QStringLiteral(" &Ja | &Nein ");
    case 3: return QStringLiteral(" &Ja | &Nein | &Abbruch ");
    default: return {};
    }
}

} // namespace kardeno
