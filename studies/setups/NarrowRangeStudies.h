// Narrow-range and volatility set-ups: contraction before a breakout. The volatility test is
// IsLowVolatilityRatio: the historical volatility of the closes over the short length below a
// percent of that over the long length.
#pragma once

#include "core/chart/Prices.h"
#include "studies/setups/SetupStudy.h"
#include "studies/setups/TrendCodes.h"

namespace vx {

// The narrowest range of NRLength bars; the label is the Code, a blank and NRLength.
class TNRStudy : public TSetupStudy {
 public:
  explicit TNRStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
  std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar) override;
};

// An inside bar that is also the narrowest of IBNRLength bars, priced from its mother bar.
class TIBNRStudy : public TSetupStudy {
 public:
  explicit TIBNRStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Test(const TChart& chart, int32_t bar) override;
};

// The volatilities over both short lengths below HVRPct % of that over HVRLong; the result
// carries no prices.
class THVRStudy : public TSetupStudy {
 public:
  explicit THVRStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;
  std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar) override;

 private:
  TPriceArray closes_{0};
};

// An inside or narrow-range bar with low volatility, priced from the mother bar after an
// inside bar.
class THVRIBNRStudy : public TSetupStudy {
 public:
  explicit THVRIBNRStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TPriceArray closes_{0};
};

// A wide-range bar with low volatility.
class THVRWRStudy : public TSetupStudy {
 public:
  explicit THVRWRStudy(TVxIniFile* ini, TOptionsFormClass form = {});

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  TPriceArray closes_{0};
};

// Low volatility while ADX and DI show a trend: the high in an up trend, the low in a down
// trend. The scan computes the trend codes once and marks 2 up, 1 down, from the bar after the
// first that has a code.
class THVRTBOStudy : public TSetupStudy {
 public:
  explicit THVRTBOStudy(TVxIniFile* ini, TOptionsFormClass form = {});

  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

 protected:
  bool Prepare(const TChart& chart, int32_t last) override;
  bool Test(const TChart& chart, int32_t bar) override;

 private:
  bool LowVolatility(int32_t bar);
  TPriceArray closes_{0};
  TTrendCodes codes_;
};

}  // namespace vx
