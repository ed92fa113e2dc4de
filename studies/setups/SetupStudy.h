// The base of the set-up studies with options: the option values of the class's key table (the
// defaults until an ini is read), read again after the options dialog was closed with OK, and
// the test of one bar shared by Evaluate and Scan.
//
// Evaluate prepares what the test reads over bars 1..Bar; Scan prepares it once over bars
// 1..Last and tests every bar against it. The indicators used here run forward, so a value at a
// bar does not depend on the bars after it and both roads give the same hits, the scan without
// recomputing anything per bar.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/studies/Studies.h"
#include "studies/setups/SetupClasses.h"

namespace vx {

class TChart;

// The values of a key table: integers (check boxes as 1 and 0, percents without the sign) and
// tenths read as singles. Whatever a file holds, a value stays within +-100,000,000.
class TStudyOptionValues {
 public:
  explicit TStudyOptionValues(const std::vector<TStudyOptionRec>& table);

  // Every key of the table with its default when missing; the ini is opened for the reads when
  // it is not open already.
  void Load(TVxIniFile& ini);
  int32_t Integer(int index) const { return values_[std::size_t(index)].Integer; }
  float Single(int index) const { return values_[std::size_t(index)].Single; }
  bool Checked(int index) const { return Integer(index) != 0; }
  // Sets the key's value (a tenths key takes the single; others its integer part); false for a
  // key not in the table.
  bool Set(const std::string& key, double value);
  const std::vector<TStudyOptionRec>& Table() const { return *table_; }

 private:
  struct Value {
    int32_t Integer;
    float Single;
  };
  const std::vector<TStudyOptionRec>* table_;
  std::vector<Value> values_;
};

// What the test of a fitting bar tells the result and the scan: the bar whose prices the result
// shows (its high and low by side, or both), the hit code of the tested bar and the study's own
// hit (SOUP's earlier extreme).
struct TBarFit {
  int32_t PriceBar = 0;
  bool BothPrices = false;
  THitCode HitCode = 0;
  std::optional<THit> OwnHit;
};

class TSetupStudy : public TOptionStudy {
 public:
  // Ini may be nullptr (the options stay the defaults); Form makes the options dialog.
  TSetupStudy(const TSetupClassInfo& info, TVxIniFile* ini, TOptionsFormClass form);

  TStudyOptionValues Options;

  // Without an ini nothing is read and the values stay as they are.
  void LoadOptions() override;
  std::unique_ptr<TStudyResult> Evaluate(TChart& chart, int32_t bar,
                                         const TStudyResultCallback& onResult = {}) override;
  int32_t Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) override;

 protected:
  // Builds what the test reads over bars 1..Last; false when that failed (no bar fits then).
  virtual bool Prepare(const TChart& chart, int32_t last);
  // Sets HighSide and LowSide and fills Fit for a bar that fits.
  virtual bool Test(const TChart& chart, int32_t bar) = 0;
  // The result of a fitting bar: chart name and Code, the prices of Fit's bar, its hit code.
  virtual std::unique_ptr<TStudyResult> MakeResult(TChart& chart, int32_t bar);
  // For a fit on the side held: the bar, HitCode 2 for the high side, else 1.
  bool FitBySide(int32_t priceBar);

  TBarFit Fit;
};

}  // namespace vx
