// The twelve exported calls: check the arguments, dispatch on the function code, run the
// kernels and answer. Nothing is written when an argument is rejected, and no exception
// leaves the library (a work array that cannot be obtained answers -4).
#include "indicatorlib/include/Pennix4.h"

#include "indicatorlib/src/BarIndicators.h"
#include "indicatorlib/src/Candles.h"
#include "indicatorlib/src/MovingAverages.h"
#include "indicatorlib/src/Operators.h"
#include "indicatorlib/src/Series.h"
#include "indicatorlib/src/Volatility.h"

#include <new>

using namespace vx::pennix;

namespace {

// Tells an export to go on to its kernel. It must stay different from MKT_OK and MKT_ERROR,
// because the exports hand every other answer of frame straight to their caller.
constexpr int Continue = 1;

// Lengths run from 1 (2 where a deviation or a line needs two points) to a bound that keeps
// every warm-up index (up to start + 3 x length) inside an int; so does the count bound.
constexpr int MaxLength = 1 << 28;
// With both bounds at their limit, start + 3 x length stays below 2^29 + 3 x 2^28 = 1342177280,
// which still fits a 32-bit int.
constexpr int MaxCount = 1 << 29;

// Runs the body of one export and turns whatever it throws into an answer code. The bodies capture
// by reference, which holds because they run before the export returns. Being noexcept, it would
// end the process if an exception got past the handlers, so the catch-all has to stay.
template <class F>
int guarded(F body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return MKT_MEM_ALLOC_FAILED;
  } catch (...) {
    // Anything but a failed allocation gets the same code as a rejected argument, so a caller
    // cannot tell the two apart.
    return MKT_ERROR;
  }
}

// Common checks: arguments (arrays present, lengths in range), count and start. Answers
// -1 for a rejected argument, 0 for an empty series, Continue otherwise.
int frame(bool argumentsOk, int count, int start) {
  if (!argumentsOk || count < 0 || count > MaxCount) return MKT_ERROR;
  // The place of this test matters: an empty series with a missing array has already been
  // rejected, while Count 0 with Start 5 answers MKT_OK, since no start could be in range.
  if (count == 0) return MKT_OK;
  // The last bar is the largest start allowed: with Count 10, Start 9 passes and Start 10 is
  // rejected.
  if (start < 0 || start >= count) return MKT_ERROR;
  return Continue;
}

bool len(int n, int least = 1) { return n >= least && n <= MaxLength; }

// The smallest length depends on the type of average, so the type is tested first and minMALength
// is asked only about a valid one.
bool maOk(int type, int length) { return validMAType(type) && len(length, minMALength(type)); }

}  // namespace

extern "C" {

int MktBollinger(const float* High, const float* Low, const float* Close, float* Upper,
                 float* Middle, float* Lower, float* PercentB, float* Width, int Count,
                 int UseTypical, int MAType, int MALength, float UpMult, float DownMult,
                 int SDLength, int Start) {
  return guarded([&]() -> int {
    // Only the value 1 selects the typical price. With any other value High and Low may be null,
    // as the check below asks for them only when typical is set.
    const bool typical = UseTypical == 1;
    const bool ok = Close && Upper && Middle && Lower && PercentB && Width &&
                    (!typical || (High && Low)) && maOk(MAType, MALength) && len(SDLength);
    if (const int r = frame(ok, Count, Start); r != Continue) return r;
    return bollinger(High, Low, Close, {Upper, Middle, Lower, PercentB, Width}, Count, typical,
                     MAType, MALength, UpMult, DownMult, SDLength, Start);
  });
}

// Start has no effect: it is unnamed and the common check gets 0 in its place, so no value of it
// is rejected.
int MktHVR(const float* In, float* Out, int Count, int ShortLength, int LongLength, int /*Start*/) {
  return guarded([&]() -> int {
    const bool ok = In && Out && len(ShortLength, 2) && len(LongLength, 2);
    if (const int r = frame(ok, Count, 0); r != Continue) return r;
    historicalVolatilityRatio(Out, In, Count, ShortLength, LongLength);
    return MKT_OK;
  });
}

// Count is the number of points in the fit, not the length of In, so In must hold Start + Count
// entries: Start 10 with Count 5 fits entries 10 to 14. The common check is not used, and fewer
// than two points, an empty series included, answer MKT_ERROR.
int MktRegression(const float* In, int Count, int Start, float* Slope, float* Intercept,
                  float* StdError) {
  return guarded([&]() -> int {
    if (!In || !Slope || !Intercept || !StdError || Start < 0 || Count < 2) return MKT_ERROR;
    RegressionLine line;
    // The fit goes into a local line first, so a failure leaves all three outputs as they were.
    if (leastSquares(In + Start, Count, line) != 0) return MKT_ERROR;
    *Slope = static_cast<float>(line.slope);
    *Intercept = static_cast<float>(line.intercept);
    *StdError = static_cast<float>(line.stdError);
    return MKT_OK;
  });
}

// The role of B changes with Kind: a second series for add, ratio and subtract, a single factor in
// B[0] for scale, and the destination for copy.
int MktOperatorA(const float* A, float* B, float* Out, int Count, int Kind, int Start) {
  return guarded([&]() -> int {
    if (Kind < MKT_OPA_ADD || Kind > MKT_OPA_SUBTRACT_CHECKED) return MKT_ERROR;
    // A copy writes into B, so it is the one kind that may come without Out.
    const bool ok = A && B && (Kind == MKT_OPA_COPY || Out);
    if (const int r = frame(ok, Count, Start); r != Continue) return r;
    MktArray a(A, Count), b(B, Count), out(Out, Count);
    switch (Kind) {
      case MKT_OPA_ADD:
        return add(out.ptr(), a.ptr(), b.ptr(), Count, Start);
      case MKT_OPA_SCALE:
        // Only the first entry of B is used. The last argument is the number of entries from Start
        // on: Count 10 and Start 3 give 7.
        scale(out.ptr(), a.ptr(), b.get(0), Count, Start, Count - Start);
        break;
      case MKT_OPA_COPY:
        copy(b.ptr(), a.ptr(), Count, Start, Count - Start);
        break;
      case MKT_OPA_RATIO:
        ratio(out.ptr(), a.ptr(), b.ptr(), Count, Start);
        break;
      default:
        subtract(out.ptr(), a.ptr(), b.ptr(), Count, Start);
        break;
    }
    return MKT_OK;
  });
}

// Value receives the result and Index the position for maximum and minimum. A sum needs no Index
// and may pass null.
int MktOperatorB(const float* In, int Count, int Kind, int Start, float* Value, int* Index) {
  return guarded([&]() -> int {
    if (Kind < MKT_OPB_MAX || Kind > MKT_OPB_STDDEV) return MKT_ERROR;
    // Every kind needs at least one entry to answer a value: an empty series is rejected.
    if (!In || !Value || (Kind != MKT_OPB_SUM && !Index) || Count < 1 || Start < 0 ||
        Start >= Count)
      return MKT_ERROR;
    MktArray in(In, Count);
    switch (Kind) {
      case MKT_OPB_MAX:
        return maximumWithIndex(in.ptr(), Count, Start, *Value, *Index);
      case MKT_OPB_MIN:
        return minimumWithIndex(in.ptr(), Count, Start, *Value, *Index);
      case MKT_OPB_SUM:
        return sumFrom(in.ptr(), Count, Start, *Value);
      // Index is an input here: any nonzero value sets the last flag of the deviation, so the
      // caller must fill it before the call, and no position is stored in it.
      default:
        *Value = standardDeviation(in.ptr(), Count, Start, Count - 1, *Index != 0);
        return MKT_OK;
    }
  });
}

// Close is ignored, and Window matters only to the kinds that look at narrow ranges. Out is
// written from Start on; earlier entries keep their values.
int MktFormFill(const float* High, const float* Low, const float* /*Close*/, float* Out, int Count,
                int Kind, int Window, int Start) {
  return guarded([&]() -> int {
    if (Kind < MKT_FF_INSIDE_BAR || Kind > MKT_FF_BOTH) return MKT_ERROR;
    const bool ok = High && Low && Out && (Kind == MKT_FF_INSIDE_BAR || len(Window));
    if (const int r = frame(ok, Count, Start); r != Continue) return r;
    if (Kind == MKT_FF_INSIDE_BAR) {
      insideBarFlags(Out, High, Low, Count, Start);
    } else if (Kind == MKT_FF_NARROW_RANGE) {
      narrowRangeFlags(Out, High, Low, Count, Window, Start);
    } else {
      // The narrow-range flags get their own array because Out takes the inside-bar flags. This
      // allocation and the one within narrowRangeFlags both come before the first write to Out, so
      // running out of memory leaves Out untouched.
      Work<> narrow = work(Count);
      narrowRangeFlags(narrow.get(), High, Low, Count, Window, Start);
      insideBarFlags(Out, High, Low, Count, Start);
      // A bar needs both flags. With Start 0 and Window 4 the narrow flags of bars 0 to 2 are
      // zero, so those bars stay 0 even when they are inside bars; with Window 1 every narrow flag
      // is 1 and the inside-bar flags remain as they are.
      for (int i = Start; i < Count; ++i)
        Out[i] = (Out[i] == 1.0f && narrow[i] == 1.0f) ? 1.0f : 0.0f;
    }
    return MKT_OK;
  });
}

// The meaning of Length depends on Kind: for the moving average and the difference of averages it
// is the type of average, and the lengths come in P2 and P3. Otherwise it is a length.
int MktIndicatorA(const float* In, float* Out, int Count, int Kind, int Length, int P2, int P3,
                  int Start) {
  return guarded([&]() -> int {
    // Stands for the kinds whose only parameter is Length; the cases below replace it where the
    // parameters differ.
    bool lengths = len(Length);
    switch (Kind) {
      case MKT_IA_ROOT_MEAN_ABS_LOG_RETURN:
        lengths = len(Length, 2);
        break;
      case MKT_IA_DOUBLE_SMOOTHED_STOCH:
        lengths = len(Length) && len(P2) && len(P3);
        break;
      case MKT_IA_HIST_VOLATILITY:
        // The window is the first Length entries of In, so it may not be longer than the series.
        // This also makes an empty series an error for this kind, where others answer MKT_OK.
        // Length 5 ends at entry 4, and the one result goes to Out[0] whatever Start is.
        lengths = len(Length, 2) && Length <= Count;
        break;
      case MKT_IA_MOVING_AVERAGE:
        lengths = maOk(Length, P2);
        break;
      case MKT_IA_MA_DIFFERENCE:
        lengths = maOk(Length, P2) && maOk(Length, P3);
        break;
      default:
        if (Kind < 0 || Kind > MKT_IA_SUM_UP) return MKT_ERROR;
    }
    if (const int r = frame(In && Out && lengths, Count, Start); r != Continue) return r;
    const int s = Start, n = Length;
    switch (Kind) {
      case MKT_IA_ROOT_MEAN_ABS_LOG_RETURN:
        rootMeanAbsLogReturn(Out, In, Count, s, n);
        break;
      case MKT_IA_DOUBLE_SMOOTHED_STOCH:
        // The one series serves as high, low and close, so the range of a window is that of the
        // series itself.
        doubleSmoothedStochastic(Out, MktBars{In, In, In, Count}, n, P2, P3, s);
        break;
      case MKT_IA_WILDER_DOWN:
        downMoves(Out, In, Count, s, n, true);
        break;
      case MKT_IA_SUM_DOWN:
        downMoves(Out, In, Count, s, n, false);
        break;
      case MKT_IA_TREND_STATE:
        trendState(Out, In, Count, s, n);
        break;
      case MKT_IA_DIRECTION:
        direction(Out, In, Count, s, n);
        break;
      case MKT_IA_EXPONENTIAL:
        ema(Out, In, Count, s, n);
        break;
      case MKT_IA_HIST_VOLATILITY:
        // The first return reads the entry just before In, by the caller's contract.
        Out[0] = static_cast<float>(historicalVolatility(In, n - 1, n));
        break;
      case MKT_IA_MOVING_AVERAGE:
        return movingAverage(n, Out, In, Count, s, P2);
      case MKT_IA_MA_DIFFERENCE:
        // Here n is the type of average. P2 and P3 go on in the caller's order, whereas the MACD
        // kind of MktIndicatorB sorts its two lengths first.
        return maDifference(Out, In, Count, s, n, P2, P3);
      case MKT_IA_MOMENTUM:
        momentum(Out, In, Count, s, n);
        break;
      case MKT_IA_RATE_OF_CHANGE:
        rateOfChange(Out, In, Count, s, n);
        break;
      case MKT_IA_RSI:
        rsi(Out, In, Count, s, n);
        break;
      case MKT_IA_SIMPLE:
        sma(Out, In, Count, s, n);
        break;
      case MKT_IA_STDDEV:
        rollingStdDev(Out, In, Count, s, n);
        break;
      case MKT_IA_RAW_STOCH:
        rawStochastic(Out, In, Count, n, s);
        break;
      case MKT_IA_WILDER_UP:
        upMoves(Out, In, Count, s, n, true);
        break;
      case MKT_IA_SUM_UP:
        upMoves(Out, In, Count, s, n, false);
        break;
    }
    return MKT_OK;
  });
}

// B and C change roles with Kind. The midpoint reads A and B and writes C; MACD and the RSI
// average write their line to B and its average to C; the adaptive average writes B and takes a
// parameter from C[0].
int MktIndicatorB(const float* A, float* B, float* C, int Count, int Kind, int P1, int P2, int P3,
                  int P4, int Start) {
  return guarded([&]() -> int {
    bool lengths;
    switch (Kind) {
      case MKT_IB_ADAPTIVE:
        lengths = len(P1);
        break;
      case MKT_IB_MIDPOINT:
        lengths = true;
        break;
      case MKT_IB_MACD:
        lengths = maOk(P1, P2) && maOk(P1, P3) && maOk(P1, P4);
        break;
      case MKT_IB_RSI_AVERAGE:
        lengths = len(P1) && len(P2);
        break;
      default:
        return MKT_ERROR;
    }
    if (const int r = frame(A && B && C && lengths, Count, Start); r != Continue) return r;
    const int s = Start;
    switch (Kind) {
      case MKT_IB_ADAPTIVE:
        adaptiveAverage(B, A, Count, s, P1, C[0]);
        break;
      case MKT_IB_MIDPOINT:
        midpoint(C, A, B, Count, s);
        break;
      case MKT_IB_MACD: {
        // Sorting makes the order of P2 and P3 irrelevant: 26 and 12 give the same line as 12 and
        // 26.
        const int shorter = minInt(P2, P3), longer = maxInt(P2, P3);
        // The second average reads B, so the difference must be complete first; if it fails, its
        // code is returned and C is not written.
        if (const int r = maDifference(B, A, Count, s, P1, shorter, longer); r != 0) return r;
        return movingAverage(P1, C, B, Count, s, P4);
      }
      case MKT_IB_RSI_AVERAGE:
        rsi(B, A, Count, s, P1);
        // The average starts at the first RSI value; nothing before it is the caller's.
        clearRange(C, s, s + P1, Count);
        // With Start 0 and P1 14, C[0] to C[13] have been cleared and the average begins at entry
        // 14. It reads B, so the RSI has to run before it.
        ema(C, B, Count, s + P1, P2);
        break;
    }
    return MKT_OK;
  });
}

int MktIndicatorC(const float* High, const float* Low, const float* Close, float* Out, int Count,
                  int Kind, int P1, int P2, int P3, int Start) {
  return guarded([&]() -> int {
    bool lengths = true;
    switch (Kind) {
      case MKT_IC_ADX:
        lengths = len(P1) && len(P2);
        break;
      case MKT_IC_ATR:
        lengths = maOk(P1, P2);
        break;
      case MKT_IC_CCI:
        lengths = len(P1);
        break;
      case MKT_IC_DOUBLE_SMOOTHED_STOCH:
        lengths = len(P1) && len(P2) && len(P3);
        break;
      case MKT_IC_TYPICAL:
        break;
      case MKT_IC_NOTHING:
        // Returns ahead of the common check, so this kind answers MKT_OK even with null arrays or
        // a negative count.
        return MKT_OK;
      case MKT_IC_PRICE_AVERAGE:
        // P1 is a switch here, 1 for the typical price, and P2 and P3 are the type and length of
        // the average.
        lengths = (P1 == 0 || P1 == 1) && maOk(P2, P3);
        break;
      case MKT_IC_STOCH_K:
        lengths = len(P1);
        break;
      case MKT_IC_TRUE_RANGE:
        break;
      case MKT_IC_ULTIMATE:
        lengths = len(P1) && len(P2) && len(P3);
        break;
      default:
        return MKT_ERROR;
    }
    if (const int r = frame(High && Low && Close && Out && lengths, Count, Start); r != Continue)
      return r;
    const MktBars bars{High, Low, Close, Count};
    const int s = Start;
    switch (Kind) {
      case MKT_IC_ADX:
        adx(Out, bars, P1, P2, s);
        break;
      case MKT_IC_ATR:
        return averageTrueRange(Out, bars, P1, P2, s);
      case MKT_IC_CCI:
        cci(Out, bars, P1, s);
        break;
      case MKT_IC_DOUBLE_SMOOTHED_STOCH:
        doubleSmoothedStochastic(Out, bars, P1, P2, P3, s);
        break;
      case MKT_IC_TYPICAL:
        typicalPrice(Out, High, Low, Close, Count, s);
        break;
      case MKT_IC_PRICE_AVERAGE:
        return priceAverage(Out, bars, P1 == 1, P2, P3, s);
      case MKT_IC_STOCH_K:
        stochasticK(Out, bars, P1, s);
        break;
      case MKT_IC_TRUE_RANGE:
        trueRange(Out, bars, s);
        break;
      case MKT_IC_ULTIMATE:
        ultimateOscillator(Out, bars, P1, P2, P3, s);
        break;
    }
    return MKT_OK;
  });
}

// The arrays are not const because their roles depend on Kind. The candle scan reads open, high,
// low and close from S1 to S4 and flags into S5; the directional and stochastic kinds read high,
// low and close from S1 to S3 and write S4 and S5; the envelope takes one value each from S4[0]
// and S5[0].
int MktIndicatorD(float* S1, float* S2, float* S3, float* S4, float* S5, int Count, int Kind,
                  int P1, int P2, int P3, int P4, int Start) {
  return guarded([&]() -> int {
    bool ok;
    switch (Kind) {
      case MKT_ID_ENVELOPE:
        ok = true;
        break;
      case MKT_ID_CANDLES:
        ok = P1 >= MKT_CP_HAMMER && P1 <= MKT_CP_MORNING_STAR;
        break;
      case MKT_ID_DIRECTIONAL:
        ok = len(P1);
        break;
      case MKT_ID_MIDPOINT_STOCH:
      case MKT_ID_SLOW_STOCH:
        ok = len(P1) && len(P2) && len(P3);
        break;
      default:
        return MKT_ERROR;
    }
    if (const int r = frame(S1 && S2 && S3 && S4 && S5 && ok, Count, Start); r != Continue)
      return r;
    // Meant for the directional and stochastic kinds only; in a candle scan S1 holds the open, so
    // these roles would not fit.
    const MktBars bars{S1, S2, S3, Count};
    switch (Kind) {
      case MKT_ID_ENVELOPE:
        envelope(S1, S2, S3, Count, S4[0], S5[0], Start);
        break;
      case MKT_ID_CANDLES:
        // The answer is the number of flagged bars, so a positive value is success: three matches
        // answer 3, and 0 means no match. P2 to P4 are the long-shadow, medium-shadow and
        // small-body percents.
        return candleScan(S5, CandleBars{S1, S2, S3, S4, Count}, P1, P2, P3, P4, Start);
      case MKT_ID_DIRECTIONAL:
        directional(S4, S5, bars, P1, Start);
        break;
      case MKT_ID_MIDPOINT_STOCH:
        midpointStochastic(S4, S5, bars, P1, P2, P3, Start);
        break;
      case MKT_ID_SLOW_STOCH:
        // S4 receives the twice-smoothed line and S5 the once-smoothed one.
        slowStochastic(S4, S5, bars, P1, P2, P3, Start);
        break;
    }
    return MKT_OK;
  });
}

// P4 is the start index. S4 is needed by the composite only and may be null for the volatility
// flags, which read the measured series, high and low from S1 to S3.
int MktIndicatorE(const float* S1, const float* S2, const float* S3, const float* S4, float* S5,
                  float* S6, int Count, int Kind, int P1, int P2, int P3, int P4) {
  return guarded([&]() -> int {
    bool ok;
    switch (Kind) {
      case MKT_IE_COMPOSITE:
        ok = S4 && len(P1) && len(P2) && len(P3);
        break;
      case MKT_IE_VOLATILITY_FLAGS:
        ok = len(P1) && len(P2, 2) && len(P3, 2);
        break;
      default:
        return MKT_ERROR;
    }
    // For the volatility flags P4 bounds only the ratio in S5; the flags in S6 are written from
    // bar 0 on.
    if (const int r = frame(S1 && S2 && S3 && S5 && S6 && ok, Count, P4); r != Continue) return r;
    if (Kind == MKT_IE_COMPOSITE)
      compositeRatio(S1, S2, S3, S4, S5, S6, Count, P1, P2, P3, P4);
    else
      volatilityFlags(S1, S2, S3, S5, S6, Count, P1, P2, P3, P4);
    return MKT_OK;
  });
}

// Flag must be 0, and PriceSel accepts just 0 and 1, unlike UseTypical in MktBollinger, where
// other values pass.
int MktIndicatorG(const float* High, const float* Low, const float* Close, float* MA, float* Upper,
                  float* Lower, const float* UpPct, const float* DownPct, int Count, int Flag,
                  int MALength, int PriceSel, int MAType, int Start) {
  return guarded([&]() -> int {
    const bool typical = PriceSel == 1;
    const bool ok = Flag == 0 && (PriceSel == 0 || typical) && maOk(MAType, MALength) && Close &&
                    MA && Upper && Lower && UpPct && DownPct && (!typical || (High && Low));
    // UpPct and DownPct each point to a single value and are read only after this check, so a null
    // pointer or an empty series returns before either is dereferenced.
    if (const int r = frame(ok, Count, Start); r != Continue) return r;
    return maEnvelope(High, Low, Close, MA, Upper, Lower, *UpPct, *DownPct, Count, typical,
                      MALength, MAType, Start);
  });
}

}  // extern "C"
