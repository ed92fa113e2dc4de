// Trend-filtered set-ups: a bar pattern taken only in the direction of the trend, which comes
// from ADX with DI against a reference level or from the trend filter's state (StudyAux). The
// scans compute the trend codes once for the chart and read them bar by bar.
#pragma once

#include "core/chart/Prices.h"
#include "studies/setups/SetupStudy.h"
#include "studies/setups/StudyAux.h"
#include "studies/setups/TrendCodes.h"

namespace vx {

// Gann pullback: a three-bar pullback against the trend (lower lows in an up trend, higher
// highs in a down trend; one bar without either is allowed once), with the trend over its last
// three bars.
class TGPStudy : public TSetupStudy {
 public:
  explicit TGPStudy(TVxIniFile* ini, TOptionsFormClass form = {});

  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

  // The trend roles of the keys: 0 ADX and DI (also for a stored kind other than 0 and 1), 1 the
  // trend filter; the length of the chosen indicator; ADX's reference; the filter's minimum and
  // scaler.
  int TrendKind() const;
  int32_t Length() const;
  int32_t Ref() const { return Options.Integer(2); }
  int32_t MinUpDn() const { return Options.Integer(4); }
  float Scaler() const { return Options.Single(5); }

  // The pullback test on a high/low series at index A (from 4): clears the sides that do not
  // hold; nothing changes below 4.
  static void PullbackTest(const THLArray& series, int32_t a, bool& highSide, bool& lowSide);

 protected:
  // The GP keys and the GP/StochRSI keys share their first six places.
  TGPStudy(const TSetupClassInfo& info, TVxIniFile* ini, TOptionsFormClass form);
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;
  // The trend codes of bars 1..Count; false when the indicator failed.
  bool FillTrend(const TChart& chart, TTrendArray& codes, int32_t count);
  // The scan's pullbacks into Hits (code 0); their number.
  int32_t ScanPullbacks(const TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits);

 private:
  TTrendCodes codes_;
};

// The Gann pullback where a stochastic RSI oscillator decides the side: below the lower band
// the high side, above the upper band the low side, whatever the trend.
class TGPStoRSIStudy : public TGPStudy {
 public:
  explicit TGPStoRSIStudy(TVxIniFile* ini, TOptionsFormClass form = {});

  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

 protected:
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  // The oscillator series of bars 1..Last; false when they could not be made.
  bool Oscillator(const TChart& chart, int32_t last);
  // The sides of the chosen series at the bar; false before the series have values.
  bool OscillatorSides(int32_t bar);
  TPriceArray stochRSI_{0}, average1_{0}, average2_{0};
  TPriceArray* chosen_ = nullptr;
  int32_t validFrom_ = 0;
};

// An outside bar (strictly higher high and lower low) with the trend filter's trend.
class TOSDTCStudy : public TSetupStudy {
 public:
  explicit TOSDTCStudy(TVxIniFile* ini, TOptionsFormClass form = {});

  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TTrendCodes codes_;
};

// An inside narrow-range bar with the trend filter's trend, priced from the bar before when
// IDTCPrevBar is set.
class TIBNRTCStudy : public TSetupStudy {
 public:
  explicit TIBNRTCStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TTrendCodes codes_;
};

// Boomers: two inside bars in a row, with the ADX trend (or both sides without the trend rule),
// priced from the first of the two.
class TBOOMERSStudy : public TSetupStudy {
 public:
  explicit TBOOMERSStudy(TVxIniFile* ini, TOptionsFormClass form = {});

  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TTrendCodes codes_;
};

}  // namespace vx
