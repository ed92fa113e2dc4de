// The sound service the programs load when they first play a sound.
#include <QApplication>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

// Starts the wave file, which the sound effect reads on its own; it is let go when it stops,
// and a file it cannot play sounds the default beep. False when nothing could be started.
extern "C" __attribute__((visibility("default"))) bool vx_play_wave(const char* path,
                                                                    QObject* parent) {
  if (!path) return false;
  auto* effect = new QSoundEffect(parent);
  QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
    if (!effect->isPlaying()) effect->deleteLater();
  });
  QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
    if (effect->status() == QSoundEffect::Error) {
      QApplication::beep();
      effect->deleteLater();
    } else if (effect->status() == QSoundEffect::Ready) {
      effect->play();
    }
  });
  effect->setSource(QUrl::fromLocalFile(QString::fromUtf8(path)));
  return true;
}
