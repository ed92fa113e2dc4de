#include <gtest/gtest.h>

#include <fstream>

#include "platform/ini/IniFile.h"
#include "platform/testsupport/TempDir.h"
#include "studies/swinganalysis/WaveTests.h"

namespace vx {

namespace {

// Pivots listed from the oldest to the last; kinds alternate, the last one's kind given.
TWavePivots Pivots(std::vector<double> prices, char lastKind, std::vector<int32_t> bars = {}) {
  TWavePivots p;
  const int n = int(prices.size());
  for (int i = n - 1; i >= 0; --i) {
    p.Price.push_back(prices[std::size_t(i)]);
    p.Bar.push_back(bars.empty() ? 10 * i : bars[std::size_t(i)]);
    const bool sameAsLast = (n - 1 - i) % 2 == 0;
    p.Kind.push_back(sameAsLast ? lastKind : (lastKind == 'H' ? 'L' : 'H'));
  }
  return p;
}

const TWaveBounds kDefaults;

}  // namespace

TEST(WaveTests, OrderPriceAndTimeOfEachWave) {
  struct Case {
    const char* name;
    TWave wave;
    TWavePivots pivots;
    bool price, time, passes;
  } const cases[] = {
      // Wave 1 from a new low 90 up to 140; wave 2 back 60 % passes, 85 % fails.
      {"W2 60 %", wvW2, Pivots({100, 130, 90, 140, 110}, 'L'), true, false, true},
      {"W2 85 %", wvW2, Pivots({100, 130, 90, 140, 97.5}, 'L'), true, false, false},
      {"W2 80 % (bounds included)", wvW2, Pivots({100, 130, 90, 140, 100}, 'L'), true, false, true},
      {"W2 mirrored", wvW2, Pivots({200, 170, 210, 160, 190}, 'H'), true, false, true},
      {"W2 without a new low", wvW2, Pivots({80, 130, 90, 140, 110}, 'L'), true, false, false},
      {"W2 of four pivots", wvW2, Pivots({130, 90, 140, 110}, 'L'), false, false, false},
      // Wave 3 down: 60 is 150 % of wave 1 (40) and 300 % of wave 2 (20); 12 bars against 10.
      {"W3 price and time", wvW3,
       Pivots({180, 150, 200, 160, 180, 120}, 'L', {0, 5, 10, 20, 25, 37}), true, true, true},
      {"W3 too slow", wvW3, Pivots({180, 150, 200, 160, 180, 120}, 'L', {0, 5, 10, 20, 25, 45}),
       true, true, false},
      // Wave 4 from 270: 50 back is 42 % of wave 3 and 100 % of wave 2.
      {"W4 price", wvW4, Pivots({110, 150, 100, 200, 150, 270, 220}, 'L'), true, false, true},
      // Wave 1 runs 100 to 200: wave 4 may end 5 below its top, not 10.
      {"W4 overlap 10 %", wvW4, Pivots({110, 150, 100, 200, 150, 270, 190}, 'L'), false, false,
       false},
      {"W4 overlap 4 %", wvW4, Pivots({110, 150, 100, 200, 150, 270, 196}, 'L'), false, false,
       true},
      // A down impulse: wave 4's high 152 stays within 2.5 (5 % of wave 1, 200 to 150) of wave
      // 1's low.
      {"W5 order and overlap", wvW5, Pivots({180, 210, 200, 150, 165, 100, 152, 80}, 'L'), false,
       false, true},
      {"W5 overlap", wvW5, Pivots({180, 210, 200, 150, 165, 100, 160, 80}, 'L'), false, false,
       false},
      {"WC order", wvWC, Pivots({180, 150, 200, 160, 180, 120}, 'L'), false, false, true},
      {"WC out of order", wvWC, Pivots({210, 150, 200, 160, 180, 120}, 'L'), false, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TestWave(c.wave, c.pivots, kDefaults, c.price, c.time), c.passes) << c.name;
}

TEST(WaveTests, BoundsComeFromTheSettings) {
  TempDir dir;
  const std::string path = dir.File("VX.INI");
  std::ofstream(path) << "[wavescan]\nW2PRange1High=90\nW5PRange3Low=100\n";
  const TWaveBounds bounds = ReadWaveBounds(IniFile(path));
  EXPECT_EQ(bounds.W2P1.High, 90);
  EXPECT_EQ(bounds.W2P1.Low, 47);
  EXPECT_EQ(bounds.W5P3.Low, 100);
  EXPECT_EQ(bounds.W5P3.High, 2147483647);  // no key
  EXPECT_TRUE(TestWave(wvW2, Pivots({100, 130, 90, 140, 97.5}, 'L'), bounds, true, false));
  const std::vector<std::string> keys = WaveBoundKeys();
  EXPECT_EQ(keys.size(), 33u);
  EXPECT_EQ(keys.front(), "W2PRange1Low");
  EXPECT_EQ(keys.back(), "WCTRange1High");
}

}  // namespace vx
