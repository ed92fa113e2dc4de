/*
 * Decides from the latest pivots of a swing set whether a given wave can have just ended. The
 * pivots are copied newest first into parallel arrays, so index 0 is the supposed end of the wave
 * and higher indexes go back in time. TestWave checks their number, then their order, and then
 * measures the last swing against earlier ones with Ratio. The percentages come from a table that
 * pairs key names with members of TWaveBounds; reading and listing the keys both walk this table,
 * so they stay in step.
 */
#include "studies/swinganalysis/WaveTests.h"

#include <cmath>
#include <stdexcept>

#include "core/swings/SwingsManager.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// Where HighIsKey is false the upper bound is open: only the Low key is read and listed, and High
// keeps its default.
struct TBoundKey {
  const char* Name;  // "W2PRange1": the keys are Name + "Low" and Name + "High"
  TRatioBound TWaveBounds::*Bound;
  bool HighIsKey;
};

constexpr TBoundKey kBoundKeys[] = {
    {"W2PRange1", &TWaveBounds::W2P1, true}, {"W2TRange1", &TWaveBounds::W2T1, true},
    {"W3PRange1", &TWaveBounds::W3P1, true}, {"W3PRange2", &TWaveBounds::W3P2, true},
    {"W3TRange1", &TWaveBounds::W3T1, true}, {"W4PRange1", &TWaveBounds::W4P1, true},
    {"W4PRange2", &TWaveBounds::W4P2, true}, {"W4TRange1", &TWaveBounds::W4T1, true},
    {"W4TRange2", &TWaveBounds::W4T2, true}, {"W5PRange1", &TWaveBounds::W5P1, true},
    {"W5PRange2", &TWaveBounds::W5P2, true}, {"W5PRange3", &TWaveBounds::W5P3, false},
    {"W5TRange1", &TWaveBounds::W5T1, true}, {"W5TRange2", &TWaveBounds::W5T2, true},
    {"W5TRange3", &TWaveBounds::W5T3, false}, {"WCPRange1", &TWaveBounds::WCP1, true},
    {"WCPRange2", &TWaveBounds::WCP2, false}, {"WCTRange1", &TWaveBounds::WCT1, true},
};

constexpr const char* kSection = "WaveScan";

// |V(a) - V(b)| within the bound's share of |V(c) - V(d)|, both ends included.
template <class Values>
bool Ratio(const Values& v, int a, int b, const TRatioBound& bound, int c, int d) {
  // With bounds of 47 to 80 and a reference of 20, swings from 9.4 to 16 pass. With a reference of
  // 0 only a swing of 0 passes.
  const double swing = std::fabs(double(v[a]) - double(v[b]));
  const double reference = std::fabs(double(v[c]) - double(v[d]));
  return swing >= bound.Low / 100 * reference && swing <= bound.High / 100 * reference;
}

}  // namespace

TWaveBounds ReadWaveBounds(const IniFile& ini) {
  TWaveBounds bounds;
  for (const TBoundKey& k : kBoundKeys) {
    TRatioBound& b = bounds.*k.Bound;
    b.Low = ini.ReadInteger(kSection, std::string(k.Name) + "Low", int32_t(b.Low));
    if (k.HighIsKey) b.High = ini.ReadInteger(kSection, std::string(k.Name) + "High", int32_t(b.High));
  }
  return bounds;
}

std::vector<std::string> WaveBoundKeys() {
  std::vector<std::string> keys;
  for (const TBoundKey& k : kBoundKeys) {
    keys.push_back(std::string(k.Name) + "Low");
    if (k.HighIsKey) keys.push_back(std::string(k.Name) + "High");
  }
  return keys;
}

TWavePivots TWavePivots::FromSwings(TSwingsManager& swings, int32_t degree, int32_t depth) {
  TWavePivots p;
  const int32_t last = swings.GetLastPivotIndex(degree);
  // The empty result fails every wave in TestWave, because its count is 0.
  if (last < 1) return p;
  const int32_t first = swings.GetFirstPivotIndex(degree);
  // Ends at the degree's first pivot or after depth entries: first 1, last 5 and depth 8 give five
  // pivots, n = 0 to 4.
  for (int32_t n = 0; n < depth && last - n >= first; ++n) {
    TPivotRef ref;
    swings.Pivots().GetPivotFromEnd(degree, n, ref);
    p.Price.push_back(ref.Price);
    p.Bar.push_back(ref.BarNo);
    p.Kind.push_back(ref.Kind);
  }
  return p;
}

const char* WaveName(TWave wave) {
  static constexpr const char* kNames[] = {"W2", "W3", "W4", "W5", "WC"};
  return kNames[int(wave)];
}

bool TestWave(TWave wave, const TWavePivots& pv, const TWaveBounds& b, bool price, bool time) {
  // In the order of TWave, one more than the highest index the wave's case reads. The count must
  // be checked before Kind[1] or any price is touched. FromSwings' default depth of 8 covers the
  // largest need.
  static constexpr int kNeeded[] = {5, 6, 7, 8, 6};
  if (pv.Count() < kNeeded[int(wave)]) return false;
  const auto& P = pv.Price;
  const auto& B = pv.Bar;
  // "Above" as a top leads into the pivot before the last; mirrored after a bottom.
  const bool up = pv.Kind[1] == 'H';
  auto above = [up](double x, double y) { return up ? x > y : x < y; };
  auto below = [up](double x, double y) { return up ? x < y : x > y; };
  switch (wave) {
    case wvW2:
      // Wave 1 is P[2] to P[1] and wave 2 is P[1] to P[0]. From 100 to 120 and back to 108 is 12
      // of 20, or 60 %, inside the default 47 to 80.
      if (!above(P[4], P[2])) return false;
      if (price && !Ratio(P, 0, 1, b.W2P1, 1, 2)) return false;
      if (time && !Ratio(B, 0, 1, b.W2T1, 1, 2)) return false;
      return true;
    case wvW3:
      // Wave 1 starts at P[3], which must be more extreme than the like pivots on both sides of
      // it, P[5] and P[1].
      if (!above(P[3], P[1]) || !below(P[5], P[3])) return false;
      if (price && (!Ratio(P, 0, 1, b.W3P1, 2, 3) || !Ratio(P, 0, 1, b.W3P2, 1, 2))) return false;
      if (time && !Ratio(B, 0, 1, b.W3T1, 2, 3)) return false;
      return true;
    case wvW4: {
      if (!below(P[3], P[1]) || !below(P[4], P[2]) || !above(P[6], P[4])) return false;
      // Wave 4 may not run into wave 1's territory by more than 5 % of wave 1.
      const double e = 0.05 * std::fabs(P[3] - P[4]);
      // If wave 1 ran from 100 to 120, e is 1 and wave 4 may fall to 119 but no lower.
      if (up ? P[0] < P[3] - e : P[0] > P[3] + e) return false;
      if (price && (!Ratio(P, 0, 1, b.W4P1, 1, 2) || !Ratio(P, 0, 1, b.W4P2, 2, 3))) return false;
      if (time && (!Ratio(B, 0, 1, b.W4T1, 1, 2) || !Ratio(B, 0, 1, b.W4T2, 2, 3))) return false;
      return true;
    }
    case wvW5: {
      if (!below(P[2], P[4]) || !below(P[7], P[5]) || !below(P[3], P[5])) return false;
      const double e = 0.05 * std::fabs(P[4] - P[5]);
      // Wave 4 ends at P[1] here, so the top or bottom before it is P[2], and Kind[2] gives the
      // direction.
      if (pv.Kind[2] == 'H' ? P[1] < P[4] - e : P[1] > P[4] + e) return false;
      // The references are wave 1, the whole way from its start to the end of wave 3, and wave 4.
      // For pivots 100, 120, 110, 150, 135 the defaults allow a last swing of 18.3 to 26.6.
      if (price && (!Ratio(P, 0, 1, b.W5P1, 5, 4) || !Ratio(P, 0, 1, b.W5P2, 5, 2) ||
                    !Ratio(P, 0, 1, b.W5P3, 1, 2)))
        return false;
      if (time && (!Ratio(B, 0, 1, b.W5T1, 5, 4) || !Ratio(B, 0, 1, b.W5T2, 5, 2) ||
                   !Ratio(B, 0, 1, b.W5T3, 1, 2)))
        return false;
      return true;
    }
    case wvWC:
      // The same order test as for wave 3, so without ratios both waves can pass on the same
      // pivots. The default price bounds part them: C takes up to 143 % of the swing P[3] to P[2],
      // wave 3 starts at 144 %.
      if (!above(P[3], P[1]) || !below(P[5], P[3])) return false;
      if (price && (!Ratio(P, 0, 1, b.WCP1, 3, 2) || !Ratio(P, 0, 1, b.WCP2, 2, 1))) return false;
      if (time && !Ratio(B, 0, 1, b.WCT1, 3, 2)) return false;
      return true;
  }
  return false;
}

}  // namespace vx
