// Wave files played without waiting for them.
#pragma once

#include <string>

class QObject;

namespace vx {

// Starts the wave file and returns; the sound belongs to Parent while it plays. A file that is
// not there, or a machine that cannot play it, sounds the default beep.
void PlayWaveFile(const std::string& path, QObject* parent);
// Whether the sound service could be loaded (it is looked for once).
bool SoundServiceLoaded();

}  // namespace vx
