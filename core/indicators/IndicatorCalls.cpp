/*
 * Runs the indicator library calls along one path: the wrapper's first index becomes a 0-based
 * start, the result code goes through ReportIndicatorError, and only after a success are the
 * outputs scanned for values that are not finite. RegressionLine follows the same order with three
 * single values in place of series. The sink, the count of open operations and the failures
 * already reported are kept per thread, so installing a sink or opening an operation affects only
 * calls made on that same thread.
 */
#include "core/indicators/IndicatorCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>

#include "core/services/MessagePrompt.h"
#include "core/chart/Mkterr.h"
#include "indicatorlib/include/Pennix4.h"

namespace vx {

namespace {

// Reported gains entries only while Depth is above 0.
struct FailureState {
  TIndicatorFailureSink* Sink = nullptr;
  int Depth = 0;
  std::set<std::pair<std::string, int32_t>> Reported;
};

FailureState& State() {
  thread_local FailureState state;
  return state;
}

TIndicatorFailureSink& DefaultSink() {
  static TIndicatorFailureSink sink;
  return sink;
}

// Every entry First..Count-1 of each output is a finite number. The exponent bits are tested in
// blocks without a branch per entry, so the test costs little beside the computation.
bool FiniteFrom(std::initializer_list<float*> outputs, int32_t first, int32_t count) {
  // An exponent of all ones marks infinity and NaN alike, so one mask catches both.
  constexpr uint32_t kExponent = 0x7F800000u;
  for (auto it = outputs.begin(); it != outputs.end(); ++it) {
    const float* p = *it;
    // An output given twice is checked once.
    if (!p || std::find(outputs.begin(), it, p) != it) continue;
    // A bad entry ends the scan after its own block. When first is at or past count nothing is
    // read and the output passes.
    for (int32_t block = std::max(first, 0); block < count; block += 4096) {
      const int32_t end = std::min(count, block + 4096);
      uint32_t bad = 0;
      for (int32_t i = block; i < end; ++i) {
        uint32_t bits;
        std::memcpy(&bits, p + i, sizeof bits);
        bad |= (bits & kExponent) == kExponent;
      }
      if (bad) return false;
    }
  }
  return true;
}

// The library's answer, then the outputs' check: a failure is reported, a non-finite value is not.
bool Checked(int32_t result, const std::string& label, std::initializer_list<float*> outputs,
             int32_t start, int32_t count) {
  if (!ReportIndicatorError(result, label)) return false;
  return FiniteFrom(outputs, start, count);
}

}  // namespace

void TIndicatorFailureSink::Report(int32_t result, const std::string& label) {
  ShowMessageDialog(MktErrorText(result) + " called from " + label, mtError, mbOK);
}

// Only the pointer is kept, so the sink must live until it is replaced on this thread.
void SetIndicatorFailureSink(TIndicatorFailureSink* sink) { State().Sink = sink; }

TIndicatorOperation::TIndicatorOperation() { ++State().Depth; }

TIndicatorOperation::~TIndicatorOperation() {
  // Two nested operations take Depth through 2, 1 and 0; the pairs are forgotten only at 0, so the
  // inner one's end does not make an old failure report again.
  if (--State().Depth == 0) State().Reported.clear();
}

bool ReportIndicatorError(int32_t result, const std::string& label) {
  if (result >= 0) return true;
  FailureState& state = State();
  // A repeated pair is silent but still answers false; the same label with another result is
  // reported.
  if (state.Depth > 0 && !state.Reported.emplace(label, result).second) return false;
  (state.Sink ? *state.Sink : DefaultSink()).Report(result, label);
  return false;
}

bool CallIndicatorA(const float* in, float* out, int32_t count, TIndicatorKind8 kind,
                    int32_t length, int32_t p2, int32_t p3, int32_t firstIndex) {
  // A first index of 15 gives start 14: the scan covers entries 14 to count - 1 and leaves the
  // warm-up before them unread.
  const int32_t start = firstIndex - 1;
  const int32_t r = MktIndicatorA(in, out, count, kind, length, p2, p3, start);
  // The one-value volatility writes its first entry only.
  if (kind == MKT_IA_HIST_VOLATILITY) return Checked(r, "Indicator A", {out}, 0, 1);
  return Checked(r, "Indicator A", {out}, start, count);
}

bool CallIndicatorB(const float* a, float* b, float* c, int32_t count, TIndicatorKind8 kind,
                    int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t firstIndex) {
  const int32_t start = firstIndex - 1;
  const int32_t r = MktIndicatorB(a, b, c, count, kind, p1, p2, p3, p4, start);
  // Only the series listed for a kind are scanned, so a new kind that does not fill both b and c
  // needs its own case, or leftover values could fail the call.
  switch (kind) {
    case MKT_IB_ADAPTIVE:
      return Checked(r, "Indicator B", {b}, start, count);
    case MKT_IB_MIDPOINT:
      return Checked(r, "Indicator B", {c}, start, count);
    default:
      return Checked(r, "Indicator B", {b, c}, start, count);
  }
}

bool CallIndicatorC(const float* high, const float* low, const float* close, float* out,
                    int32_t count, TIndicatorKind8 kind, int32_t p1, int32_t p2, int32_t p3,
                    int32_t firstIndex) {
  const int32_t start = firstIndex - 1;
  const int32_t r = MktIndicatorC(high, low, close, out, count, kind, p1, p2, p3, start);
  return Checked(r, "Indicator C", {out}, start, count);
}

bool CallIndicatorD(float* s1, float* s2, float* s3, float* s4, float* s5, int32_t count,
                    TIndicatorKind8 kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                    int32_t firstIndex) {
  const int32_t start = firstIndex - 1;
  const int32_t r = MktIndicatorD(s1, s2, s3, s4, s5, count, kind, p1, p2, p3, p4, start);
  // The scanned pair moves with the kind: s2 and s3 for the envelope, s5 alone for the candles,
  // otherwise s4 and s5.
  switch (kind) {
    case MKT_ID_ENVELOPE:
      return Checked(r, "Indicator D", {s2, s3}, start, count);
    case MKT_ID_CANDLES:
      return Checked(r, "Indicator D", {s5}, start, count);
    default:
      return Checked(r, "Indicator D", {s4, s5}, start, count);
  }
}

bool CallOperatorA(const float* a, float* b, float* out, int32_t count, TIndicatorKind8 kind,
                   int32_t firstIndex) {
  const int32_t start = firstIndex - 1;
  const int32_t r = MktOperatorA(a, b, out, count, kind, start);
  // For a copy the result is looked for in b, and out is not scanned.
  return Checked(r, "OperatorA", {kind == MKT_OPA_COPY ? b : out}, start, count);
}

bool CallHVR(const float* in, float* out, int32_t count, int32_t shortLength, int32_t longLength,
             int32_t firstIndex) {
  const int32_t start = firstIndex - 1;
  const int32_t r = MktHVR(in, out, count, shortLength, longLength, start);
  return Checked(r, "HVR", {out}, start, count);
}

bool CallBollinger(const float* high, const float* low, const float* close, float* upper,
                   float* middle, float* lower, float* percentB, float* width, int32_t count,
                   bool useTypical, int32_t maType, int32_t maLength, float upMult, float downMult,
                   int32_t sdLength, int32_t firstIndex) {
  const int32_t start = firstIndex - 1;
  const int32_t r =
      MktBollinger(high, low, close, upper, middle, lower, percentB, width, count,
                   useTypical ? 1 : 0, maType, maLength, upMult, downMult, sdLength, start);
  // When %B and the width are one series, it is scanned once.
  return Checked(r, "Bollinger", {upper, middle, lower, percentB, width}, start, count);
}

bool RegressionLine(const TChart& chart, int32_t barA, int32_t barB, TPriceType priceType,
                    float& slope, float& intercept, float& stdError) {
  const int32_t first = std::min(barA, barB);
  // Both end bars count: bars 30 and 11 give first 11 and count 20, whichever is passed first.
  const int32_t count = std::max(barA, barB) - first + 1;
  TPriceArray prices(chart, count, first, priceType);
  // The library writes to locals, so the caller's values change only after both checks below have
  // passed.
  float s = 0, i = 0, e = 0;
  const int32_t r = MktRegression(prices.ValuePtr(1), count, 0, &s, &i, &e);
  if (!ReportIndicatorError(r, "Regression")) return false;
  if (!std::isfinite(s) || !std::isfinite(i) || !std::isfinite(e)) return false;
  slope = s;
  intercept = i;
  stdError = e;
  return true;
}

}  // namespace vx
