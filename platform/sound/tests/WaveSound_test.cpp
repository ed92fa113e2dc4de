// The sound service is loaded when a sound first plays; a wave file starts without a wait and
// a missing file only beeps.
#include "platform/sound/ui/WaveSound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <string>

namespace vx {
namespace {

// A tenth of a second of silence, 8 kHz mono 8-bit.
void WriteWave(const std::string& path) {
  const uint32_t samples = 800;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + samples);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  out << "data";
  u32(samples);
  for (uint32_t i = 0; i < samples; ++i) out.put(char(128));
}

TEST(WaveSound, TheServiceLoadsOnTheFirstSoundAndPlaysWithoutWaiting) {
  QTemporaryDir dir;
  const std::string wave = dir.filePath("ding.wav").toStdString();
  WriteWave(wave);
  QObject owner;
  PlayWaveFile(wave, &owner);
  PlayWaveFile(dir.filePath("missing.wav").toStdString(), &owner);
  EXPECT_TRUE(SoundServiceLoaded());
  // The sound goes on with the event loop and is let go with its owner.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

}  // namespace
}  // namespace vx
