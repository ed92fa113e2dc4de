/* Pennix4: indicator computations over caller-owned arrays of 32-bit floats.
 *
 * Every series argument points to the first of Count floats owned by the caller.
 * Indexes are 0-based; Start is the first index to compute. Results: 0 success,
 * -1 unknown function code or rejected argument, -4 a work array could not be
 * obtained; MktIndicatorD kind 1 answers the number of matching bars instead.
 * No call raises, keeps state or writes anything when it answers -1 or -4 for a
 * rejected argument.
 */
#ifndef PENNIX4_H
#define PENNIX4_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PENNIX4_BUILD)
/* Keeps the functions exported even when the library is built with hidden symbols by default.
   Callers leave PENNIX4_BUILD undefined and get an empty macro. */
#define PENNIX4_API __attribute__((visibility("default")))
#else
#define PENNIX4_API
#endif

/* Failures are negative, which leaves positive results free for calls that answer a count. */
enum { MKT_OK = 0, MKT_ERROR = -1, MKT_MEM_ALLOC_FAILED = -4 };

/* TMktMAType */
enum {
  /* These numbers cross the C interface as plain ints, so renumbering them would silently change
     what callers already built ask for. averageTrueRange and priceAverage check the type first and
     answer -1 before writing anything. */
  MKT_MA_EXPONENTIAL = 0,
  MKT_MA_LSQ_FORECAST = 1,
  MKT_MA_SIMPLE = 2,
  MKT_MA_WEIGHTED = 3,
  MKT_MA_WILDER = 4
};

/* TMktOperatorAKind */
enum {
  MKT_OPA_ADD = 0,
  MKT_OPA_SCALE = 1,
  MKT_OPA_COPY = 2,
  MKT_OPA_SUBTRACT = 3,
  MKT_OPA_RATIO = 4,
  MKT_OPA_SUBTRACT_CHECKED = 5
};

/* TMktOperatorBKind */
enum { MKT_OPB_MAX = 0, MKT_OPB_MIN = 1, MKT_OPB_SUM = 2, MKT_OPB_STDDEV = 3 };

/* TMktFormFillKind */
enum { MKT_FF_INSIDE_BAR = 0, MKT_FF_NARROW_RANGE = 1, MKT_FF_BOTH = 2 };

/* TMktIndicatorAKind */
enum {
  MKT_IA_ROOT_MEAN_ABS_LOG_RETURN = 0,
  MKT_IA_DOUBLE_SMOOTHED_STOCH = 1,
  MKT_IA_WILDER_DOWN = 2,
  MKT_IA_SUM_DOWN = 3,
  MKT_IA_TREND_STATE = 4,
  MKT_IA_DIRECTION = 5,
  MKT_IA_EXPONENTIAL = 6,
  MKT_IA_HIST_VOLATILITY = 7,
  MKT_IA_MOVING_AVERAGE = 8,
  MKT_IA_MA_DIFFERENCE = 9,
  MKT_IA_MOMENTUM = 10,
  MKT_IA_RATE_OF_CHANGE = 11,
  MKT_IA_RSI = 12,
  MKT_IA_SIMPLE = 13,
  MKT_IA_STDDEV = 14,
  /* Places the value within its window's range: 10, 14, 12 over length 3 gives 100 * (12 - 10) /
     (14 - 10) = 50. A flat window gives 0, as do the entries before the first full window. */
  MKT_IA_RAW_STOCH = 15,
  MKT_IA_WILDER_UP = 16,
  MKT_IA_SUM_UP = 17
};

/* TMktIndicatorBKind */
enum { MKT_IB_ADAPTIVE = 0, MKT_IB_MIDPOINT = 1, MKT_IB_MACD = 2, MKT_IB_RSI_AVERAGE = 3 };

/* TMktIndicatorCKind */
enum {
  /* The adx kernel writes zeros for the first Length entries from Start, because the directional
     sums begin only at Start + Length; its Wilder smoothing begins there. Where both directions
     are 0, DX is 0 and no division takes place. */
  MKT_IC_ADX = 0,
  MKT_IC_ATR = 1,
  /* Three windows are chained: extremes, average, mean deviation. The first value therefore falls
     at Start + 3n - 3, which is index 57 for n = 20 from 0, with zeros before it. No deviation
     gives 0. */
  MKT_IC_CCI = 2,
  MKT_IC_DOUBLE_SMOOTHED_STOCH = 3,
  MKT_IC_TYPICAL = 4,
  MKT_IC_NOTHING = 5,
  MKT_IC_PRICE_AVERAGE = 6,
  /* A bar whose window has equal high and low extremes gets 0. stochasticK leaves entries before
     the first full window unwritten, so callers should not read them as results. */
  MKT_IC_STOCH_K = 7,
  /* The bar at Start has only high minus low, as no earlier close is used. Later bars take the
     largest of three distances: high 12, low 10 after a close of 7 gives 5. */
  MKT_IC_TRUE_RANGE = 8,
  /* Each length's ratio is weighted by the third length over its own: 7, 14 and 28 give weights 4,
     2 and 1, and the sum is divided by 7. Lengths must not be 0. */
  MKT_IC_ULTIMATE = 9
};

/* TMktIndicatorDKind */
enum {
  MKT_ID_ENVELOPE = 0,
  MKT_ID_CANDLES = 1,
  MKT_ID_DIRECTIONAL = 2,
  MKT_ID_MIDPOINT_STOCH = 3,
  MKT_ID_SLOW_STOCH = 4
};

/* TMktIndicatorEKind */
enum { MKT_IE_COMPOSITE = 0, MKT_IE_VOLATILITY_FLAGS = 1 };

/* TCandlePattern */
enum {
  MKT_CP_HAMMER = 0,
  MKT_CP_HANGING_MAN = 1,
  MKT_CP_INVERTED_HAMMER = 2,
  MKT_CP_SHOOTING_STAR = 3,
  MKT_CP_EVENING_STAR = 4,
  MKT_CP_MORNING_STAR = 5
};

PENNIX4_API int MktBollinger(const float* High, const float* Low, const float* Close, float* Upper,
                             float* Middle, float* Lower, float* PercentB, float* Width, int Count,
                             int UseTypical, int MAType, int MALength, float UpMult, float DownMult,
                             int SDLength, int Start);
PENNIX4_API int MktHVR(const float* In, float* Out, int Count, int ShortLength, int LongLength,
                       int Start);
PENNIX4_API int MktRegression(const float* In, int Count, int Start, float* Slope, float* Intercept,
                              float* StdError);
PENNIX4_API int MktOperatorA(const float* A, float* B, float* Out, int Count, int Kind, int Start);
PENNIX4_API int MktOperatorB(const float* In, int Count, int Kind, int Start, float* Value,
                             int* Index);
PENNIX4_API int MktFormFill(const float* High, const float* Low, const float* Close, float* Out,
                            int Count, int Kind, int Window, int Start);
PENNIX4_API int MktIndicatorA(const float* In, float* Out, int Count, int Kind, int Length, int P2,
                              int P3, int Start);
PENNIX4_API int MktIndicatorB(const float* A, float* B, float* C, int Count, int Kind, int P1,
                              int P2, int P3, int P4, int Start);
PENNIX4_API int MktIndicatorC(const float* High, const float* Low, const float* Close, float* Out,
                              int Count, int Kind, int P1, int P2, int P3, int Start);
/* Test the answer for a negative value, not for nonzero: with kind 1 a positive answer is a count,
   not an error. */
PENNIX4_API int MktIndicatorD(float* S1, float* S2, float* S3, float* S4, float* S5, int Count,
                              int Kind, int P1, int P2, int P3, int P4, int Start);
PENNIX4_API int MktIndicatorE(const float* S1, const float* S2, const float* S3, const float* S4,
                              float* S5, float* S6, int Count, int Kind, int P1, int P2, int P3,
                              int P4);
PENNIX4_API int MktIndicatorG(const float* High, const float* Low, const float* Close, float* MA,
                              float* Upper, float* Lower, const float* UpPct, const float* DownPct,
                              int Count, int Flag, int MALength, int PriceSel, int MAType,
                              int Start);

#ifdef __cplusplus
}
#endif

#endif
