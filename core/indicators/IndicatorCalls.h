// The only road from the programs to the indicator library: one wrapper per library call. Each
// takes the program's 1-based first index, passes the library its 0-based start, and turns the
// result into an answer: a negative result goes to the failure sink (the library's error text,
// " called from " and the wrapper's label); a result whose outputs hold a value that is not a
// finite number (a division by zero inside the library) is a failure without a message.
#pragma once

#include <cstdint>
#include <string>

#include "core/chart/Prices.h"

namespace vx {

// Receives the library's failures; the default shows "<error text> called from <label>" in the
// program's message dialog with an OK button.
class TIndicatorFailureSink {
 public:
  virtual ~TIndicatorFailureSink() = default;
  virtual void Report(int32_t result, const std::string& label);
};

// Installs a sink (not owned); nullptr restores the default.
void SetIndicatorFailureSink(TIndicatorFailureSink* sink);

// One operation of the user (recalculating an analysis, a scan, a formula run): while one is
// open, each (label, result) pair reaches the sink once. Operations nest; the outermost decides.
// Without an open operation every failed call is reported.
class TIndicatorOperation {
 public:
  TIndicatorOperation();
  ~TIndicatorOperation();
  TIndicatorOperation(const TIndicatorOperation&) = delete;
  TIndicatorOperation& operator=(const TIndicatorOperation&) = delete;
};

// True when Result is 0 or more; otherwise the failure goes to the sink and the answer is false.
bool ReportIndicatorError(int32_t result, const std::string& label);

// Library kinds take a byte, as the programs pass them.
using TIndicatorKind8 = uint8_t;

bool CallIndicatorA(const float* in, float* out, int32_t count, TIndicatorKind8 kind,
                    int32_t length, int32_t p2, int32_t p3, int32_t firstIndex);
bool CallIndicatorB(const float* a, float* b, float* c, int32_t count, TIndicatorKind8 kind,
                    int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t firstIndex);
bool CallIndicatorC(const float* high, const float* low, const float* close, float* out,
                    int32_t count, TIndicatorKind8 kind, int32_t p1, int32_t p2, int32_t p3,
                    int32_t firstIndex);
bool CallIndicatorD(float* s1, float* s2, float* s3, float* s4, float* s5, int32_t count,
                    TIndicatorKind8 kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                    int32_t firstIndex);
bool CallOperatorA(const float* a, float* b, float* out, int32_t count, TIndicatorKind8 kind,
                   int32_t firstIndex);
bool CallHVR(const float* in, float* out, int32_t count, int32_t shortLength, int32_t longLength,
             int32_t firstIndex);
// Bands, %B and width of the bands (the library's band call; label "Bollinger").
bool CallBollinger(const float* high, const float* low, const float* close, float* upper,
                   float* middle, float* lower, float* percentB, float* width, int32_t count,
                   bool useTypical, int32_t maType, int32_t maLength, float upMult, float downMult,
                   int32_t sdLength, int32_t firstIndex);

// The least-squares line of the price type over the bars from the smaller of BarA and BarB to the
// larger (x = 1 at the earlier bar): slope, intercept (the line's value at x = 0) and standard
// error. On failure the outputs are left as they were.
bool RegressionLine(const TChart& chart, int32_t barA, int32_t barB, TPriceType priceType,
                    float& slope, float& intercept, float& stdError);

}  // namespace vx
