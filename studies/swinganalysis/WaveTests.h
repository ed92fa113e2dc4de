// The tests of the end-of-wave scan: whether the latest pivots of a swing set complete a wave
// 2, 3, 4, 5 or C, judged by their order and by price and time ratios between the swings. A
// bound is a percentage of a reference swing; the bounds are read from VX.INI [WaveScan].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class IniFile;
class TSwingsManager;

struct TRatioBound {
  double Low = 0, High = 0;  // percent of the reference swing, both ends included
};

struct TWaveBounds {
  TRatioBound W2P1{47, 80}, W2T1{33, 110};
  TRatioBound W3P1{144, 288}, W3P2{190, 310}, W3T1{67, 175};
  TRatioBound W4P1{33, 55}, W4P2{85, 115}, W4T1{33, 75}, W4T2{85, 115};
  TRatioBound W5P1{60, 133}, W5P2{33, 67}, W5P3{122, 2147483647};
  TRatioBound W5T1{60, 167}, W5T2{33, 67}, W5T3{57, 2147483647};
  TRatioBound WCP1{57, 143}, WCP2{122, 2147483647}, WCT1{57, 167};
};

// The defaults, then every key of [WaveScan] found ("W2PRange1Low", "W2PRange1High", ...; the
// three open upper bounds are no keys).
TWaveBounds ReadWaveBounds(const IniFile& ini);
// The 33 keys in the order they are read.
std::vector<std::string> WaveBoundKeys();

// The pivots of a swing set counted back from the last one: Price[n], Bar[n] and Kind[n] of the
// n-th pivot before the last (n = 0 the last).
struct TWavePivots {
  std::vector<double> Price;
  std::vector<int32_t> Bar;
  std::vector<char> Kind;
  int32_t Count() const { return int32_t(Price.size()); }
  // The degree's pivots as the swings manager gives them (at most the last Depth of them).
  static TWavePivots FromSwings(TSwingsManager& swings, int32_t degree, int32_t depth = 8);
};

enum TWave : int { wvW2 = 0, wvW3 = 1, wvW4 = 2, wvW5 = 3, wvWC = 4 };
constexpr int kWaveCount = 5;
// "W2", "W3", "W4", "W5", "WC".
const char* WaveName(TWave wave);

// The pivot order first (mirrored when the pivot before the last is a low), the overlap rule of
// waves 4 and 5 (5 % of the reference swing), then the price ratios when Price and the time
// ratios when Time; any failed step makes the test false. Too few pivots fail.
bool TestWave(TWave wave, const TWavePivots& pivots, const TWaveBounds& bounds, bool price,
              bool time);

}  // namespace vx
