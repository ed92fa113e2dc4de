/*
 * Runs the set-up studies: option values come from the ini when the study is made, then Evaluate
 * tests one bar or Scan a range. Both call Prepare first and then the derived class's Test, which
 * reports through HighSide, LowSide and Fit. Evaluate turns that state into a result, while Scan
 * turns it into hits. Because the state lives in the study object, it has to be reset before each
 * test.
 */
#include "studies/setups/SetupStudy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/chart/Charts.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

// Option values stay within this bound either way, so no bar arithmetic with them overflows.
constexpr int32_t kOptionBound = 100000000;

// Clamps in 64 bits before narrowing, so 5,000,000,000 becomes 100,000,000 instead of wrapping to
// some other number.
int32_t Bounded(long long v) {
  return static_cast<int32_t>(std::clamp<long long>(v, -kOptionBound, kOptionBound));
}

// A percent stored by hand may carry its sign or blanks; anything else unreadable is the
// default.
int32_t PercentOf(const std::string& text, int32_t fallback) {
  // "25 %" is reduced to "25" and gives 25; "2x5" stops at the x and gives the fallback.
  std::string digits;
  for (char c : text)
    if (c != '%' && c != ' ') digits += c;
  char* end = nullptr;
  const long long v = std::strtoll(digits.c_str(), &end, 10);
  // The empty text needs its own check: strtoll stops at its end at once, which would pass as a
  // valid 0.
  return digits.empty() || *end ? fallback : Bounded(v);
}

}  // namespace

// Only the table's address is kept, so the table must outlive this object. A tenths default of 2
// becomes Single 0.2 with Integer 0; the other kinds fill both fields.
TStudyOptionValues::TStudyOptionValues(const std::vector<TStudyOptionRec>& table)
    : table_(&table) {
  for (const TStudyOptionRec& key : table)
    values_.push_back({key.Kind == okTenths ? 0 : key.Default,
                       key.Kind == okTenths ? static_cast<float>(key.Default / 10.0)
                                            : static_cast<float>(key.Default)});
}

void TStudyOptionValues::Load(TVxIniFile& ini) {
  // True when this call has to open the ini; only then does it close it again, so a caller's open
  // file stays open.
  const bool open = !ini.IsOpen();
  if (open) ini.Open();
  for (std::size_t i = 0; i < table_->size(); ++i) {
    const TStudyOptionRec& key = (*table_)[i];
    Value& v = values_[i];
    switch (key.Kind) {
      case okTenths:
        v.Single = ini.ReadFloat(key);
        // NaN needs the isfinite test, since its comparison with the bound is false and would let
        // it through.
        if (!std::isfinite(v.Single) || std::fabs(v.Single) > kOptionBound)
          v.Single = static_cast<float>(key.Default / 10.0);
        break;
      case okCheckBox:
        v.Integer = ini.ReadChecked(key) ? 1 : 0;
        break;
      case okPercent:
        v.Integer = PercentOf(ini.ReadValueText(key), key.Default);
        break;
      default:
        v.Integer = Bounded(ini.ReadInteger(key));
        break;
    }
    // Keeps Single in step with Integer, so either accessor works for kinds other than tenths.
    if (key.Kind != okTenths) v.Single = static_cast<float>(v.Integer);
  }
  if (open) ini.Close();
}

bool TStudyOptionValues::Set(const std::string& key, double value) {
  for (std::size_t i = 0; i < table_->size(); ++i) {
    if (key != (*table_)[i].Key) continue;
    if ((*table_)[i].Kind == okTenths) {
      values_[i].Single = static_cast<float>(value);
    } else {
      // The first clamp keeps a huge double within long long, where the cast is defined; Bounded
      // then applies the option limit. 7.9 becomes 7, and 1e12 becomes 100,000,000.
      values_[i].Integer = Bounded(static_cast<long long>(std::clamp(value, -1e10, 1e10)));
      values_[i].Single = static_cast<float>(values_[i].Integer);
    }
    return true;
  }
  return false;
}

TSetupStudy::TSetupStudy(const TSetupClassInfo& info, TVxIniFile* ini, TOptionsFormClass form)
    : TOptionStudy(ini, std::move(form), info.Name), Options(info.Options) {
  // Options must be constructed by now. During construction this call reaches TSetupStudy's own
  // LoadOptions, not an override in a derived class.
  LoadOptions();
}

void TSetupStudy::LoadOptions() {
  if (Ini) Options.Load(*Ini);
}

// The default suits tests that need nothing computed beforehand.
bool TSetupStudy::Prepare(const TChart&, int32_t) { return true; }

bool TSetupStudy::FitBySide(int32_t priceBar) {
  // The derived test sets the sides first; with neither held, Fit is left as it was.
  if (!HighSide && !LowSide) return false;
  Fit.PriceBar = priceBar;
  Fit.HitCode = GetHitCode();
  return true;
}

std::unique_ptr<TStudyResult> TSetupStudy::MakeResult(TChart& chart, int32_t) {
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  // BothPrices shows high and low whichever side was held.
  result->SetPrices(chart, Fit.PriceBar, HighSide || Fit.BothPrices, LowSide || Fit.BothPrices);
  result->HitCode = Fit.HitCode;
  return result;
}

std::unique_ptr<TStudyResult> TSetupStudy::Evaluate(TChart& chart, int32_t bar,
                                                    const TStudyResultCallback&) {
  PrepareEvaluate();
  Fit = TBarFit{bar, false, 0, std::nullopt};
  // The order matters: Test may rely on what Prepare built, and neither runs for a bar below 1.
  if (bar < 1 || !Prepare(chart, bar) || !Test(chart, bar)) return nullptr;
  auto result = MakeResult(chart, bar);
  if (result && Fit.OwnHit) result->Hit = std::make_unique<THit>(*Fit.OwnHit);
  return result;
}

int32_t TSetupStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  hits.Clear();
  firstBar = std::max(firstBar, 1);
  if (lastBar < firstBar) return 0;
  TIndicatorOperation operation;  // a failing indicator is said once per scan
  // Prepared once up to the last bar; the loop then tests earlier bars against the same data.
  if (!Prepare(chart, lastBar)) return 0;
  for (int32_t bar = firstBar; bar <= lastBar; ++bar) {
    // Without this reset, a side held at the previous bar would make FitBySide accept the next
    // one.
    HighSide = LowSide = false;
    Fit = TBarFit{bar, false, 0, std::nullopt};
    if (!Test(chart, bar)) continue;
    // The study's own hit, an earlier bar, is added ahead of the tested bar.
    if (Fit.OwnHit) hits.Add(Fit.OwnHit->BarIndex, Fit.OwnHit->Code);
    hits.Add(bar, Fit.HitCode);
  }
  return hits.Count();
}

}  // namespace vx
