#pragma once

#include <QString>

namespace kardeno {

// Plays a sound file (WAV) to its end through libcanberra, which is looked up at run time. Without the
// library or a sound device nothing is played and nothing is reported. Returns true when the sound was played.
bool playSoundFile(const QString& path);

} // namespace kardeno
