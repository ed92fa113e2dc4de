/*
 * Finds bars whose shape and place in a swing together make a signal. Test is the core: it points
 * C, P and Q at the bars, asks the kind's two pattern methods for a side, takes the surrounding
 * swing from the chart and lets ConfirmWithSwings keep or drop that side. HighSide stands for the
 * bullish pattern, LowSide for the bearish one. Scan runs Test over a range, and MakeResult reads
 * what Test left in the fields, so the order of these steps matters.
 */
#include "studies/setups/DayStudies.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "studies/setups/StudyAux.h"

namespace vx {

namespace {

// The kind is the index, so the names must stand in the order of the TDayStudyKind values.
const char* ClassOfKind(TDayStudyKind kind) {
  static const char* const names[] = {"TRDStudy",    "TKRDStudy", "TOSRDStudy", "TOSKRDStudy",
                                      "TSBRDStudy",  "TSDStudy",  "TRCDStudy"};
  return names[kind];
}

// RD: a lower low (higher high) that closes above (below) its open and the previous close.
bool RDBullish(const TBar& c, const TBar& p) {
  return c.Low < p.Low && c.Close > c.Open && c.Close > p.Close;
}
bool RDBearish(const TBar& c, const TBar& p) {
  return c.High > p.High && c.Close < c.Open && c.Close < p.Close;
}
bool OSRDBullish(const TBar& c, const TBar& p) { return RDBullish(c, p) && c.High > p.High; }
bool OSRDBearish(const TBar& c, const TBar& p) { return RDBearish(c, p) && c.Low < p.Low; }

// The study gets no ini, so LoadOptions leaves the degree set here alone. Its message is switched
// off because such studies also run inside another study's test.
template <class Study>
std::unique_ptr<TDayStudy> WithDegree(int32_t degree) {
  auto study = std::make_unique<Study>(nullptr);
  study->SwingDegree = degree;
  study->SayNoManager = false;
  return study;
}

}  // namespace

TDayStudy::TDayStudy(TDayStudyKind kind, TVxIniFile* ini, TOptionsFormClass form)
    : TSetupStudy(SetupClassInfo(ClassOfKind(kind)), ini, std::move(form)), Kind(kind) {
  HelpContext = SetupClassInfo(ClassOfKind(kind)).HelpContext;
  NeedsSwings = true;
  SwingDegree = ini ? Options.Integer(0) : 0;  // without an ini the owner sets it
}

void TDayStudy::LoadOptions() {
  if (!Ini) return;  // a study made with its degree keeps it
  TSetupStudy::LoadOptions();
  SwingDegree = Options.Integer(0);
}

// The pattern methods read these pointers, so this must run before them and for the same bar. Q is
// null except for dskSBRD, the one kind that looks two bars back. Test turns away bars below
// FirstBar before coming here.
void TDayStudy::PrepareBars(const TChart& chart, int32_t bar) {
  C = &chart.GetBar(bar);
  P = &chart.GetBar(bar - 1);
  Q = Kind == dskSBRD ? &chart.GetBar(bar - 2) : nullptr;
}

// Scan clears the flag at its start, so a scan over many bars shows the message at most once.
void TDayStudy::NoManager() {
  if (!SayNoManager || noManagerSaid_) return;
  noManagerSaid_ = true;
  ShowMessageBox("no manager");
}

bool TDayStudy::GetSwingContext(const TChart& chart, int32_t bar, int32_t& prevPivotBar,
                                int& direction) {
  if (!chart.HasSwings()) {
    NoManager();
    return false;
  }
  int32_t nextPivotBar = -1;
  prevPivotBar = -1;
  const bool up = chart.GetSwingAtBar(SwingDegree, bar, prevPivotBar, nextPivotBar);
  // A bar before the first pivot is given that pivot as the one before it: no swing to turn.
  if (prevPivotBar < 0 || prevPivotBar >= bar) return false;
  // dskRCD may sit in a swing that has no next pivot yet; the other kinds need that pivot to be
  // there.
  if (nextPivotBar < 0 && Kind != dskRCD) return false;
  // Direction 0 lets only the bullish side through, 2 only the bearish. dskRCD goes with the
  // swing, so an up swing gives 0; the other kinds go against it, so an up swing gives 2.
  direction = Kind == dskRCD ? (up ? 0 : 2) : (up ? 2 : 0);
  return true;
}

bool TDayStudy::ConfirmWithSwings(const TChart& chart, int direction, int32_t bar,
                                  int32_t prevPivotBar) {
  HighSide = HighSide && direction == 0;
  LowSide = LowSide && direction == 2;
  if (Kind != dskRCD) {
    // The bar (or, looking back two, the bar before it) holds the first extreme since the pivot.
    const int32_t count = bar - prevPivotBar + 1;
    int32_t index = 0;
    if (HighSide) {
      MinPrice(chart, prevPivotBar, count, index);
      // MinPrice gives the first of equal lows, so a bar that merely equals an earlier low fails.
      // For bar 15, Lookback 1 wants the low at 15, while Lookback 2 also accepts 14.
      HighSide = index >= bar - Lookback + 1;
    }
    if (LowSide) {
      MaxPrice(chart, prevPivotBar, count, index);
      LowSide = index >= bar - Lookback + 1;
    }
  } else if (HighSide || LowSide) {
    bool pivotWasADay = false;
    // The six patterns, in this order, at the pivot before the bar.
    for (TDayStudyKind kind : {dskRD, dskKRD, dskOSRD, dskOSKRD, dskSBRD, dskSD}) {
      // dskRCD is not in the list, so the nested Test cannot reach this branch again and the
      // nesting stops at one level.
      std::unique_ptr<TDayStudy> day = MakeDayStudy(kind, SwingDegree);
      day->HighSide = day->LowSide = false;
      if (day->Test(chart, prevPivotBar)) {
        pivotWasADay = true;
        break;
      }
    }
    // The pivot must lie one to four bars back and must not itself be one of those days. With the
    // pivot at 20, bars 21 to 24 can pass and bar 25 fails.
    if (pivotWasADay || prevPivotBar >= bar || prevPivotBar + 4 < bar)
      HighSide = LowSide = false;
  }
  return HighSide || LowSide;
}

bool TDayStudy::Test(const TChart& chart, int32_t bar) {
  SetFirstBar();
  if (bar < FirstBar) return false;
  PrepareBars(chart, bar);
  HighSide = IsBullishPattern();
  LowSide = IsBearishPattern();
  if (!HighSide && !LowSide) return false;
  int32_t prevPivotBar = -1;
  int direction = 0;
  if (!GetSwingContext(chart, bar, prevPivotBar, direction)) {
    HighSide = LowSide = false;
    return false;
  }
  SetLookback();
  if (!ConfirmWithSwings(chart, direction, bar, prevPivotBar)) return false;
  Fit.HitCode = HighSide ? 1 : 2;
  return true;
}

std::unique_ptr<TStudyResult> TDayStudy::MakeResult(TChart& chart, int32_t bar) {
  auto result = std::make_unique<TStudyResult>(chart.GetName(), Code);
  result->SetPricesFromClose(chart, bar, HighSide, LowSide);
  result->HitCode = Fit.HitCode;
  return result;
}

std::unique_ptr<TStudyResult> TDayStudy::Evaluate(TChart& chart, int32_t bar,
                                                  const TStudyResultCallback& onResult) {
  ReloadOptions = true;
  return TSetupStudy::Evaluate(chart, bar, onResult);
}

int32_t TDayStudy::Scan(TChart& chart, int32_t firstBar, int32_t lastBar, THits& hits) {
  PrepareEvaluate();
  hits.Clear();
  noManagerSaid_ = false;
  SetFirstBar();
  SetLookback();
  const int32_t start = std::max({firstBar, 1, chart.GetPivotBarNoFromEnd(SwingDegree, 0)});
  for (int32_t bar = start; bar <= lastBar; ++bar) {
    HighSide = LowSide = false;
    if (Test(chart, bar)) AddHit(hits, bar, HighSide ? 1 : 2);
  }
  return hits.Count();
}

// ---- the fraction days ----

bool TDayFractionStudy::OpensLowClosesHigh(const TBar& bar) const {
  // Both limits are shares of the bar's range, measured from its low. If Fraction were 0.25 and
  // Complement 0.75, a bar from 10 to 14 would need an open of at most 11 and a close of at least
  // 13. A bar without range passes this test and OpensHighClosesLow alike, as every term is zero.
  const float r = bar.High - bar.Low;
  return bar.Open - bar.Low <= r * Fraction && bar.Close - bar.Low >= r * Complement;
}

bool TDayFractionStudy::OpensHighClosesLow(const TBar& bar) const {
  const float r = bar.High - bar.Low;
  return bar.Open - bar.Low >= r * Complement && bar.Close - bar.Low <= r * Fraction;
}

// ---- the seven kinds ----

TRDStudy::TRDStudy(TVxIniFile* ini, TOptionsFormClass form) : TDayStudy(dskRD, ini, std::move(form)) {}
bool TRDStudy::IsBullishPattern() const { return RDBullish(*C, *P); }
bool TRDStudy::IsBearishPattern() const { return RDBearish(*C, *P); }
std::unique_ptr<TDayStudy> TRDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TRDStudy>(degree);
}

TKRDStudy::TKRDStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TDayStudy(dskKRD, ini, std::move(form)) {}
bool TKRDStudy::IsBullishPattern() const { return RDBullish(*C, *P) && C->Open > P->Open; }
bool TKRDStudy::IsBearishPattern() const { return RDBearish(*C, *P) && C->Open < P->Open; }
std::unique_ptr<TDayStudy> TKRDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TKRDStudy>(degree);
}

TOSRDStudy::TOSRDStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TDayStudy(dskOSRD, ini, std::move(form)) {}
bool TOSRDStudy::IsBullishPattern() const { return OSRDBullish(*C, *P); }
bool TOSRDStudy::IsBearishPattern() const { return OSRDBearish(*C, *P); }
std::unique_ptr<TDayStudy> TOSRDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TOSRDStudy>(degree);
}

TOSKRDStudy::TOSKRDStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TDayStudy(dskOSKRD, ini, std::move(form)) {}
bool TOSKRDStudy::IsBullishPattern() const { return OSRDBullish(*C, *P) && C->Open > P->Open; }
bool TOSKRDStudy::IsBearishPattern() const { return OSRDBearish(*C, *P) && C->Open < P->Open; }
std::unique_ptr<TDayStudy> TOSKRDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TOSKRDStudy>(degree);
}

TSBRDStudy::TSBRDStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TDayFractionStudy(dskSBRD, ini, std::move(form)) {}
// P makes the new low and closes near it, then C opens near its own low and closes near its high.
// C's low is not compared with P's, so either bar may hold the extreme.
bool TSBRDStudy::IsBullishPattern() const {
  return P->Low < Q->Low && OpensHighClosesLow(*P) && OpensLowClosesHigh(*C);
}
bool TSBRDStudy::IsBearishPattern() const {
  return P->High > Q->High && OpensLowClosesHigh(*P) && OpensHighClosesLow(*C);
}
std::unique_ptr<TDayStudy> TSBRDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TSBRDStudy>(degree);
}

TSDStudy::TSDStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TDayFractionStudy(dskSD, ini, std::move(form)) {}
bool TSDStudy::IsBullishPattern() const {
  return C->Open < P->Close && C->Low < P->Low && OpensLowClosesHigh(*C);
}
bool TSDStudy::IsBearishPattern() const {
  return C->Open > P->Close && C->High > P->High && OpensHighClosesLow(*C);
}
std::unique_ptr<TDayStudy> TSDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TSDStudy>(degree);
}

TRCDStudy::TRCDStudy(TVxIniFile* ini, TOptionsFormClass form)
    : TDayStudy(dskRCD, ini, std::move(form)) {}
// No new low or high is asked for; the narrowing comes from the swing direction and the nearness
// of the pivot in ConfirmWithSwings.
bool TRCDStudy::IsBullishPattern() const { return C->Close > C->Open && C->Close > P->Close; }
bool TRCDStudy::IsBearishPattern() const { return C->Close < C->Open && C->Close < P->Close; }
std::unique_ptr<TDayStudy> TRCDStudy::CreateWithDegree(int32_t degree) const {
  return WithDegree<TRCDStudy>(degree);
}

std::unique_ptr<TDayStudy> MakeDayStudy(TDayStudyKind kind, int32_t degree) {
  switch (kind) {
    case dskRD:
      return WithDegree<TRDStudy>(degree);
    case dskKRD:
      return WithDegree<TKRDStudy>(degree);
    case dskOSRD:
      return WithDegree<TOSRDStudy>(degree);
    case dskOSKRD:
      return WithDegree<TOSKRDStudy>(degree);
    case dskSBRD:
      return WithDegree<TSBRDStudy>(degree);
    case dskSD:
      return WithDegree<TSDStudy>(degree);
    // Breaking out lets the final return serve this kind and also a value that no case names.
    case dskRCD:
      break;
  }
  return WithDegree<TRCDStudy>(degree);
}

}  // namespace vx
