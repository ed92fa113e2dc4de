// Range-expansion and reversal-bar set-ups: one bar against a short look-back. B is the tested
// bar; H, L, O, Cl its high, low, open and close; R its range; "the previous n bars" are B-1
// down to B-n.
#pragma once

#include "core/chart/Prices.h"
#include "studies/setups/SetupStudy.h"

namespace vx {

// Wide range reversal: a range wider than each of the previous WRRLength - 1 bars' that makes
// their lowest low and closes in its top WRRPct % (bullish, "WRR-NL"), else the mirror at the
// high (bearish, "WRR-NH").
class TWRRStudy : public TSetupStudy {
 public:
  explicit TWRRStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
  std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar) override;
};

// Expansion breakout: no range of the previous EBRange - 1 bars above the bar's, and a high
// (low) beyond those of the previous EBLength - 1 bars.
class TEBStudy : public TSetupStudy {
 public:
  explicit TEBStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
};

// Expansion pivot: a range at least the widest of the previous EPRange - 1 bars that straddles
// the simple average of EPLength closes (or follows a bar that straddled its own); the side is
// where the close lies against the average.
class TEPStudy : public TSetupStudy {
 public:
  explicit TEPStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TPriceArray average_{0};
};

// Gap reversal: an open beyond the previous bar's extreme, the first extreme of GILength bars
// and a close in the other GIPct % of the range.
class TGIStudy : public TSetupStudy {
 public:
  explicit TGIStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
};

// Lizards: open and close in one end LIZPct % of the range, the other end a new extreme of
// LIZLength bars.
class TLIZStudy : public TSetupStudy {
 public:
  explicit TLIZStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
};

// 80/20s: opens in the top and closes in the bottom part of a wide-range bar (bullish), or the
// reverse (bearish). The result shows the bar's low for a bullish and its high for a bearish hit.
class TIR8020Study : public TSetupStudy {
 public:
  explicit TIR8020Study(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
  std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar) override;
};

// 180s: a close in the top (bottom) of the range after a close in the bottom (top) of the
// previous bar, above (below) both simple averages, optionally at a new high (low).
class T180sStudy : public TSetupStudy {
 public:
  explicit T180sStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TPriceArray long_{0}, short_{0};
};

// Turtle soup plus one: a new low (high) of SOUPLength bars that closes back at or above
// (at or below) the earlier extreme, at least SOUPMinBars bars after it. The earlier extreme
// gets a hit of its own (3 under the low, 4 over the high) and its price is the result's.
class TSOUPStudy : public TSetupStudy {
 public:
  explicit TSOUPStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
  std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar) override;

 private:
  float extreme_ = 0;
};

// Slingshots: the bar after a new low (high) of SLINGLength bars takes out that bar's high
// (low); the result is priced from the bar that made the new extreme.
class TSlingStudy : public TSetupStudy {
 public:
  explicit TSlingStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
};

}  // namespace vx
