/*
 * Plays a wave file through a library loaded at run time, and beeps when the file, the library or
 * the playing fails.
 */
#include "platform/sound/ui/WaveSound.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace vx {

namespace {

using PlayFunction = bool (*)(const char* path, QObject* parent);

// The module's entry, looked for once: beside the program, then where the build made it.
PlayFunction SoundModule() {
  // The static keeps the first result, null included, so a module missing at the first call is not
  // looked for again.
  static const PlayFunction play = [] () -> PlayFunction {
    const QString beside = QCoreApplication::applicationDirPath() + "/libvxsound.so";
    for (const QString& file : {beside, QStringLiteral(VX_SOUND_MODULE)}) {
      if (!QFileInfo(file).isFile()) continue;
      QLibrary library(file);
      // The entry outlives library, since QLibrary's destructor does not unload.
      if (auto f = reinterpret_cast<PlayFunction>(library.resolve("vx_play_wave"))) return f;
    }
    return nullptr;
  }();
  return play;
}

}  // namespace

// Asking loads the module if no sound has yet.
bool SoundServiceLoaded() { return SoundModule() != nullptr; }

void PlayWaveFile(const std::string& path, QObject* parent) {
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) {
    QApplication::beep();
    return;
  }
  const PlayFunction play = SoundModule();
  if (!play || !play(file.toUtf8().constData(), parent)) QApplication::beep();
}

}  // namespace vx
