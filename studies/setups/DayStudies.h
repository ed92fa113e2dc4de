// Reversal days: a one-bar (the snap-back: two-bar) pattern that stands at the turn of a swing
// of the chart's automatic swings of one degree. Outside the set-up menu the formula language,
// the scanner and the end-of-wave scan evaluate them at single bars (CreateWithDegree).
#pragma once

#include <cstdint>
#include <memory>

#include "core/studies/FormulaStudies.h"
#include "studies/setups/SetupStudy.h"

namespace vx {

class TBar;


class TDayStudy : public TSetupStudy {
 public:
  TDayStudyKind Kind;
  // Set by the owner before each evaluation where the study has no ini (the end-of-wave scan).
  int32_t SwingDegree = 0;
  // "no manager" is said for a chart without swings: at most once per scan, and once for the
  // evaluations of a study between scans. The formula language, the scanner and the end-of-wave
  // scan turn it off; the bar is no hit either way.
  bool SayNoManager = true;

  void LoadOptions() override;
  // Reads the degree afresh before every evaluation (when the study has an ini).
  std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                         const TStudyResultCallback& onResult = {}) override;
  // Bars from the degree's last pivot on: 1 for a bullish, 2 for a bearish day.
  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

  virtual bool IsBullishPattern() const = 0;
  virtual bool IsBearishPattern() const = 0;
  // The same kind of study without an ini and with the degree given; it says nothing.
  virtual std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const = 0;

 protected:
  TDayStudy(TDayStudyKind kind, TVxIniFile* ini, TOptionsFormClass form);
  bool Test(const TChart& chart, int32_t bar) override;
  std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar) override;

  // The tested bar C, the bar before P and (for the snap-back) the one before that Q.
  const TBar* C = nullptr;
  const TBar* P = nullptr;
  const TBar* Q = nullptr;
  int32_t FirstBar = 2;
  int32_t Lookback = 1;

 private:
  void PrepareBars(const TChart& chart, int32_t bar);
  void SetFirstBar() { FirstBar = Kind == dskSBRD ? 3 : 2; }
  void SetLookback() { Lookback = Kind == dskSBRD ? 2 : Kind == dskRCD ? 4 : 1; }
  // The pivot before the bar and the swing's direction (0 the bar may turn a down swing, 2 an up
  // swing); false without swings or without a pivot before the bar.
  bool GetSwingContext(const TChart& chart, int32_t bar, int32_t& prevPivotBar, int& direction);
  bool ConfirmWithSwings(const TChart& chart, int direction, int32_t bar, int32_t prevPivotBar);
  void NoManager();
  bool noManagerSaid_ = false;
};

// The day studies that ask where in its range a bar opens and closes.
class TDayFractionStudy : public TDayStudy {
 public:
  float Fraction = 0.33333334f;
  float Complement = 1 - 0.33333334f;

 protected:
  using TDayStudy::TDayStudy;
  // Open in the lower part and close in the upper part of the range (both bounds inclusive).
  bool OpensLowClosesHigh(const TBar& bar) const;
  bool OpensHighClosesLow(const TBar& bar) const;
};

class TRDStudy : public TDayStudy {
 public:
  explicit TRDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

class TKRDStudy : public TDayStudy {
 public:
  explicit TKRDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

class TOSRDStudy : public TDayStudy {
 public:
  explicit TOSRDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

class TOSKRDStudy : public TDayStudy {
 public:
  explicit TOSKRDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

class TSBRDStudy : public TDayFractionStudy {
 public:
  explicit TSBRDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

class TSDStudy : public TDayFractionStudy {
 public:
  explicit TSDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

class TRCDStudy : public TDayStudy {
 public:
  explicit TRCDStudy(TVxIniFile* ini, TOptionsFormClass form = {});
  bool IsBullishPattern() const override;
  bool IsBearishPattern() const override;
  std::unique_ptr<TDayStudy> CreateWithDegree(int32_t degree) const override;
};

// A day study of the kind without an ini, with the degree given; it says nothing.
std::unique_ptr<TDayStudy> MakeDayStudy(TDayStudyKind kind, int32_t degree);

}  // namespace vx
