/*
 * Turns named formula functions, such as averages, bands, oscillators and crossovers, into values
 * read from series that a TSeriesManager holds. ReadArguments must come first: it records the
 * defining call and stores its converted arguments. SeriesValue and CallValue then pass through
 * PrepareValue, which recalculates stale series and sets the offset, before PositionValue reads
 * the bar. A subclass supplies an argument table, a Calculate that fills its series slots and,
 * where one plain read is not enough, its own PositionValue. The changed-argument flag and the
 * manager's binding decide when Calculate runs again. FuncMakerOf finds the maker for a function
 * name.
 */
#include "analysis/formulas/FuncClasses.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/chart/Prices.h"
#include "core/indicators/ChartSeries.h"

namespace vx {

// Saturates instead of wrapping: 2.9 gives 2, -2.9 gives -2, 1e12 gives INT32_MAX and NaN gives 0.
// The range test comes first because casting a double outside the int32_t range is undefined.
int32_t WholeArgument(double v) {
  if (v > -2147483648.0 && v < 2147483648.0) return int32_t(v);  // the cast truncates
  if (std::isnan(v)) return 0;
  return v > 0 ? INT32_MAX : INT32_MIN;
}

// Keeps the low eight bits of the truncated number, so it wraps where WholeArgument saturates: 259
// gives 3 and -1 gives 255.
uint8_t ByteArgument(double v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(v);
  // Huge values and infinities are pinned to the int64_t limits first, since casting them directly
  // would be undefined.
  const int64_t w = t >= 9.2e18 ? INT64_MAX : t <= -9.2e18 ? INT64_MIN : int64_t(t);
  return uint8_t(uint64_t(w) & 0xFF);
}

// ---- The base ----

TFuncClass::~TFuncClass() {
  // The series belong to the manager, so they are handed back by slot number. Without a manager
  // there is nothing to return them to, and a negative slot was never allocated.
  if (TSeriesManager* sm = Table.SeriesManager())
    for (int s : slots_)
      if (s >= 0) sm->FreeSeries(s);
}

void TFuncClass::Fail(const char* text) { throw std::runtime_error(text); }

// Without a chart the count is 0, so callers need no null check of their own.
int32_t TFuncClass::Count() const { return Chart ? Chart->GetRealBarCount() : 0; }

std::string TFuncClass::EntryName(TFormula& call) const {
  return Table.NameOf(&call.RootFormula());
}

// Slots are filled on first use, so a function takes from the manager just the series it touches.
// Manager must already be set, which ReadArguments and PrepareValue both do.
TPriceArray& TFuncClass::Series(int k) {
  if (slots_[k] < 0) slots_[k] = Manager->AddSeries();
  return Manager->Series(slots_[k]);
}

// A bar outside the valid range yields 0 together with the NoValue mark. The 0 alone can't be told
// from a real value, so callers that combine reads must look at the mark.
float TFuncClass::ValueAt(int k, int32_t bar) {
  TPriceArray& s = Series(k);
  // Published before the range test, so it is set even when the bar has no value. After reads of
  // two series it holds the index of the second.
  Manager->FirstValidIndex = s.FirstValid;
  if (bar < s.FirstValid || bar > s.Count) {
    Manager->NoValue = true;
    return 0;
  }
  return s.GetValue(bar);
}

// Converts the call's arguments by the types in ArgSpecs, fills omitted ones with their defaults,
// and marks the series stale if a stored value differs from before.
void TFuncClass::ReadValues(TFormula& call) {
  // Numbers and constants read once give the same values ever after.
  if (haveArgs_ && constantCall_ == &call) return;
  const auto specs = ArgSpecs();
  // The first reading counts as a change even if the values happen to equal what args_ already
  // holds.
  bool changed = !haveArgs_;
  for (size_t i = 0; i < specs.size() && i < args_.size(); ++i) {
    double v = specs[i].Default;
    if (int(i) < call.ArgumentCount()) {
      const double x = call.Argument(int(i));
      switch (specs[i].Type) {
        case atWhole: v = WholeArgument(x); break;
        case atByte: v = ByteArgument(x); break;
        // NaN must not be stored: it compares unequal to itself, so the test below would report a
        // change at each reading and force a recalculation. Rounding to float first also keeps
        // differences too small for a float from counting as changes.
        case atSingle: v = std::isnan(x) ? 0.0 : double(float(x)); break;
      }
    }
    if (args_[i] != v) changed = true;
    args_[i] = v;
  }
  haveArgs_ = true;
  // The flag is raised here but not lowered, so a change noticed in an earlier reading survives
  // until PrepareValue has recalculated.
  if (changed) dirty_ = true;
  CheckArguments();
  // Set after the check has passed, so arguments that CheckArguments refuses do not get this call
  // remembered as constant. A call with varying arguments clears the shortcut.
  constantCall_ = call.ArgumentsAreConstant() ? &call : nullptr;
}

// Reads and checks the arguments but calculates nothing; the 0 is no indicator value. The series
// are filled when a value is first asked for.
double TFuncClass::ReadArguments(TFormula& call) {
  DefiningCall = &call;
  Manager = Table.SeriesManager();
  if (!Manager || !Manager->Chart) throw std::runtime_error("Chart Assignment needed first");
  Chart = Manager->Chart;
  ReadValues(call);
  return 0;
}

// Brings the series up to date and positions the manager. The manager and chart are fetched again
// at each call, because the table may hold another one than when the arguments were read.
void TFuncClass::PrepareValue(TFormula& call, int count, int barsBackArgument) {
  Manager = Table.SeriesManager();
  if (!Manager || !Manager->Chart) throw std::runtime_error("Chart Assignment needed first");
  Chart = Manager->Chart;
  // Any one of three reasons suffices: changed arguments, another binding of the manager, or a
  // call that demands recalculation.
  if (dirty_ || binding_ != Manager->Binding || call.NeedsRecalculation) {
    // A defined series reads its arguments afresh from the defining call.
    if (DefiningCall && DefiningCall != &call) ReadValues(*DefiningCall);
    Calculate();
    // Cleared after Calculate returns. If it throws, the series still count as stale and the next
    // request tries again instead of reading half-filled data.
    dirty_ = false;
    binding_ = Manager->Binding;
  }
  // A negative count switches the check off, as SeriesValue does.
  if (count >= 0 && call.ArgumentCount() != count) throw EParamsIncorrect(EntryName(call), count);
  int32_t back = 0;
  if (barsBackArgument >= 0 && barsBackArgument < call.ArgumentCount())
    back = WholeArgument(call.Argument(barsBackArgument));
  // Formulas give bars back as a positive number while offsets run the other way, so 5 becomes -5.
  // The negation is done in 64 bits because INT32_MIN has no positive counterpart in int32_t.
  Manager->SetOffset(ClampOffset(-int64_t(back)));
}

// Here the sole argument looked at is the first one, as bars back; if it is absent the offset is
// 0. The indicator's own arguments come from the defining call.
double TFuncClass::SeriesValue(TFormula& call) {
  PrepareValue(call, -1, 0);
  return PositionValue(call);
}

// The last of the expected arguments is the bars back. With a count of 0 its index becomes -1,
// which PrepareValue takes as none, leaving the offset at 0.
double TFuncClass::CallValue(TFormula& call, int count) {
  PrepareValue(call, count, count - 1);
  return PositionValue(call);
}

// Suits functions whose result lies in slot 0. Those with several lines or a derived result
// override it.
double TFuncClass::PositionValue(TFormula&) { return ValueAt(0, Manager->BarNumber()); }

namespace {

// Each pair gives the type and default of the argument at that position, and Whole(i) and
// Single(i) use the same positions. The table is static so that the returned span stays valid
// after the call.
#define VX_ARGS(...)                                                  \
  std::span<const TArgSpec> ArgSpecs() const override {               \
    static const TArgSpec specs[] = {__VA_ARGS__};                    \
    return specs;                                                     \
  }

constexpr double kClose = 3;

// Anything but midpoint and typical becomes close, so callers first refuse other price types
// through IsOscillatorPrice.
uint8_t OscillatorPrice(int32_t priceType) {
  return priceType == ptMidpoint ? opMidpoint : priceType == ptTypical ? opTypical : opClose;
}

// ---- Moving averages ----

class TMovingAverage : public TFuncClass {
 public:
  TMovingAverage(TVariables& t, uint8_t kind) : TFuncClass(t), Kind(kind) {}

 protected:
  // The bars the value lies further back.
  virtual int32_t Shift() const { return Whole(2); }
  // Moves the offset PrepareValue has set further back by Shift: an offset of -2 with a shift of 3
  // reads at -5. The shift acts at reading time and is not passed to the averaging. A position
  // that throws is reported once and gives 0 instead of ending the formula.
  double PositionValue(TFormula& call) override {
    try {
      Manager->SetOffset(ClampOffset(int64_t(Manager->Offset) - Shift()));
      return ValueAt(0, Manager->BarNumber());
    } catch (const std::exception& e) {
      Table.ShowOnce(std::string(e.what()) + "\r\n" +
                     "Moving Average Offset or BarNumber out of range in " + EntryName(call));
      return 0;
    }
  }
  const uint8_t Kind;
};

class TMASimple : public TMovingAverage {
 public:
  explicit TMASimple(TVariables& t, uint8_t kind = makSimple) : TMovingAverage(t, kind) {}
  VX_ARGS({atWhole, 0}, {atByte, kClose}, {atWhole, 0})
  void Calculate() override {
    if (!MovingAverageSeries(*Chart, Series(0), Count(), Whole(0), TPriceType(Whole(1)), Kind))
      Fail("Moving average failed");
  }
};

class TMAExponential : public TMASimple {
 public:
  explicit TMAExponential(TVariables& t) : TMASimple(t, makExponential) {}
};

class TDblMA : public TMASimple {
 public:
  explicit TDblMA(TVariables& t, uint8_t kind = makSimple) : TMASimple(t, kind) {}
  VX_ARGS({atWhole, 0}, {atWhole, 0}, {atByte, kClose}, {atWhole, 0})
  void Calculate() override {
    if (!DoubleMovingAverageSeries(*Chart, Series(0), Count(), Whole(0), Whole(1),
                                   TPriceType(Whole(2)), Kind))
      Fail("Double Moving average failed");
  }

 protected:
  // The second length pushes the shift from argument 2 to argument 3. Without this override the
  // price type would be used as the shift.
  int32_t Shift() const override { return Whole(3); }
};

class TDblEMA : public TDblMA {
 public:
  explicit TDblEMA(TVariables& t) : TDblMA(t, makExponential) {}
};

// ---- Directional movement ----

class TADX : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atWhole, 0})
  void Calculate() override {
    // The single argument fills two parameters of ADXSeries.
    if (!ADXSeries(*Chart, Series(0), Count(), Whole(0), Whole(0))) Fail("ADX failed");
  }
};

// Yields a flag, not a level: 1 when the line in slot 0 lies above (sign 1) or below (sign -1) the
// line in slot 1. Equal lines give 0 for both signs.
class TDI : public TFuncClass {
 public:
  TDI(TVariables& t, int sign) : TFuncClass(t), sign_(sign) {}
  VX_ARGS({atWhole, 0})
  void Calculate() override {
    if (!DISeries(*Chart, Series(0), Series(1), Count(), Whole(0)))
      Fail("DIUp or DIDown failed");
  }

 protected:
  double PositionValue(TFormula&) override {
    const int32_t bar = Manager->BarNumber();
    // Both reads follow one positioning, so a NoValue mark set by either one stands. The
    // comparison may then rest on a substituted 0, and the mark tells the caller so.
    const float plus = ValueAt(0, bar);
    const float minus = ValueAt(1, bar);
    const float d = plus - minus;
    return (sign_ > 0 ? d > 0 : d < 0) ? 1 : 0;
  }

 private:
  int sign_;
};
class TDIUp : public TDI {
 public:
  explicit TDIUp(TVariables& t) : TDI(t, 1) {}
};
class TDIDown : public TDI {
 public:
  explicit TDIDown(TVariables& t) : TDI(t, -1) {}
};

// ---- Trend filter ----

class TVxMA : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atWhole, 0}, {atSingle, 0.25})
  void Calculate() override {
    if (!TrendStateFilterSeries(*Chart, Series(0), Series(1), Count(), Whole(0), Persistence(),
                                Single(1)))
      Fail("VxMa, VXFUp or VXFDown failed");
  }

 protected:
  // Fixed at 2 here, while TVXFUp takes it from a third argument.
  virtual int32_t Persistence() const { return 2; }
};

class TVXFUp : public TVxMA {
 public:
  explicit TVXFUp(TVariables& t, int state = 1) : TVxMA(t), state_(state) {}
  VX_ARGS({atWhole, 0}, {atSingle, 0.25}, {atWhole, 1})

 protected:
  int32_t Persistence() const override { return Whole(2); }
  // Reads the state in slot 1 instead of the filter line in slot 0. The exact float comparison
  // works because 1 and -1 have exact float forms, and the 0 of a missing value matches neither.
  double PositionValue(TFormula&) override {
    return ValueAt(1, Manager->BarNumber()) == float(state_) ? 1 : 0;
  }

 private:
  int state_;
};

class TVXFDown : public TVXFUp {
 public:
  explicit TVXFDown(TVariables& t) : TVXFUp(t, -1) {}
};

// ---- Bands ----

class TKATR : public TFuncClass {
 public:
  TKATR(TVariables& t, int band) : TFuncClass(t), band_(band) {}
  VX_ARGS({atWhole, 0}, {atWhole, 0}, {atByte, 0}, {atSingle, 2.0})
  void Calculate() override {
    // The centre line is needed just during the calculation, so it stays local and takes no slot
    // in the manager. Both bands are filled whichever one band_ selects.
    TPriceArray average(Count());
    if (!KeltnerBandsSeries(*Chart, average, Series(0), Series(1), Count(), Whole(0), Whole(1),
                            Whole(2), Single(3), Single(3)))
      Fail("KATR failed");
  }

 protected:
  double PositionValue(TFormula&) override { return ValueAt(band_, Manager->BarNumber()); }

 private:
  int band_;
};
class TKATRUpper : public TKATR {
 public:
  explicit TKATRUpper(TVariables& t) : TKATR(t, 0) {}
};
class TKATRLower : public TKATR {
 public:
  explicit TKATRLower(TVariables& t) : TKATR(t, 1) {}
};

class TBollinger : public TFuncClass {
 public:
  TBollinger(TVariables& t, int band) : TFuncClass(t), band_(band) {}
  // An omitted price type becomes kClose before CheckArguments sees it, because ReadValues fills
  // in the defaults first.
  VX_ARGS({atWhole, 0}, {atSingle, 0}, {atByte, kClose}, {atByte, 0})
  void CheckArguments() override {
    if (Whole(2) != ptClose && Whole(2) != ptTypical)
      Fail("Close and HLC are the only valid price types for the Bollinger indicator.");
  }
  void Calculate() override {
    const int32_t n = Count();
    TPriceArray middle(n), percentB(n), width(n);
    // The price type shrinks to a yes or no for typical, which is enough since CheckArguments lets
    // just close and typical through. The length and the deviation factor each fill two
    // parameters.
    if (!BollingerSeries(*Chart, Series(0), middle, Series(1), percentB, width, n, Whole(0),
                         Whole(0), Whole(2) == ptTypical, Whole(3), Single(1), Single(1)))
      Fail("Bollinger failed");
  }

 protected:
  double PositionValue(TFormula&) override { return ValueAt(band_, Manager->BarNumber()); }

 private:
  int band_;
};
// The upper band (series 0) and the lower band (series 1).
class TBOLU : public TBollinger {
 public:
  explicit TBOLU(TVariables& t) : TBollinger(t, 0) {}
};
class TBOLL : public TBollinger {
 public:
  explicit TBOLL(TVariables& t) : TBollinger(t, 1) {}
};

class TMaPct : public TFuncClass {
 public:
  TMaPct(TVariables& t, int band) : TFuncClass(t), band_(band) {}
  VX_ARGS({atWhole, 0}, {atSingle, 0}, {atByte, kClose}, {atByte, 0})
  void Calculate() override {
    TPriceArray average(Count());
    // The argument is a percentage: 2.5 gives a fraction of 0.025, so the bands get the factors
    // 1.025 and 0.975.
    const float fraction = Single(1) / 100.0f;
    if (!MAPercentBandsSeries(*Chart, average, Series(0), Series(1), Count(), Whole(0),
                              TPriceType(Whole(2)), Whole(3), 1 + fraction, 1 - fraction))
      Fail("MaPctU or MaPctL failed");
  }

 protected:
  double PositionValue(TFormula&) override { return ValueAt(band_, Manager->BarNumber()); }

 private:
  int band_;
};
class TMaPctU : public TMaPct {
 public:
  explicit TMaPctU(TVariables& t) : TMaPct(t, 0) {}
};
class TMaPctL : public TMaPct {
 public:
  explicit TMaPctL(TVariables& t) : TMaPct(t, 1) {}
};

// ---- Oscillators ----

class THVR : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atWhole, 0}, {atWhole, 0})
  void Calculate() override {
    // The two lengths go to HVRSeries in the reverse of the order in which the formula gives them.
    if (!HVRSeries(*Chart, Series(0), Count(), Whole(1), Whole(0))) Fail("HVR failed");
  }
};

bool IsOscillatorPrice(int32_t p) { return p == ptClose || p == ptMidpoint || p == ptTypical; }

class TMACDHisto : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atByte, 0}, {atWhole, 1}, {atWhole, 1}, {atWhole, 1}, {atByte, 0})
  void CheckArguments() override {
    if (!IsOscillatorPrice(Whole(0)))
      Fail("Close, C, HL, and HLC are the only valid types for the MACDHisto indicator.");
  }
  void Calculate() override {
    // The formula's order differs from that of the series function: argument 4 goes first, and
    // argument 2 goes ahead of argument 1. Keep the table and this call in step.
    if (!MACDHistogramSeries(*Chart, Series(0), Count(), Whole(4), OscillatorPrice(Whole(0)),
                             Whole(2), Whole(1), Whole(3)))
      Fail("MACDHisto failed");
  }
};

class TMAOSC : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atByte, 0}, {atWhole, 0}, {atWhole, 0}, {atByte, 0})
  void CheckArguments() override {
    if (!IsOscillatorPrice(Whole(0)))
      Fail("Close, C, HL, and HLC are the only valid types for the MAOsc indicator.");
  }
  void Calculate() override {
    TPriceArray signal(Count());
    // The signal line is an output the function requires but nothing here reads, so it goes to a
    // local array. Argument 1 is passed twice, the second time as the last parameter.
    if (!MAOscillatorSeries(*Chart, Series(0), signal, Count(), Whole(3),
                            OscillatorPrice(Whole(0)), Whole(2), Whole(1), Whole(1)))
      Fail("MAOSC failed");
  }
};

class TATR : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atWhole, 0})
  void Calculate() override {
    if (!AverageTrueRangeSeries(*Chart, Series(0), Count(), Whole(0))) Fail("ATR failed");
  }
};

class TRSI : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atWhole, 0})
  void Calculate() override {
    if (!RSISeries(*Chart, Series(0), Count(), Whole(0))) Fail("RSI failed");
  }
};

class TRSIMA : public TFuncClass {
 public:
  using TFuncClass::TFuncClass;
  VX_ARGS({atWhole, 0}, {atWhole, 0})
  void Calculate() override {
    // The outputs are swapped on purpose of the slots: the second one lands in slot 0, where the
    // inherited PositionValue reads. TRSIMACrossover passes them in plain order because it reads
    // both.
    if (!RSIWithSimpleAverageSeries(*Chart, Series(1), Series(0), Count(), Whole(0), Whole(1)))
      Fail("RSI failed");
  }
};

class TStochK : public TFuncClass {
 public:
  explicit TStochK(TVariables& t, int line = 0) : TFuncClass(t), line_(line) {}
  VX_ARGS({atWhole, 0}, {atWhole, 0}, {atWhole, 0})
  void Calculate() override {
    // The three arguments are passed in reverse order. Both lines are filled, and line_ picks the
    // one to read.
    if (!SlowStochasticSeries(*Chart, Series(0), Series(1), Count(), Whole(2), Whole(1),
                              Whole(0)))
      Fail("StochK failed");
  }

 protected:
  double PositionValue(TFormula&) override { return ValueAt(line_, Manager->BarNumber()); }

 private:
  int line_;
};
class TStochD : public TStochK {
 public:
  explicit TStochD(TVariables& t) : TStochK(t, 1) {}
};

class TVXOSC : public TFuncClass {
 public:
  explicit TVXOSC(TVariables& t, int line = 0) : TFuncClass(t), line_(line) {}
  VX_ARGS({atWhole, 0}, {atWhole, 0}, {atWhole, 0}, {atWhole, 0})
  void Calculate() override {
    if (!StochRSIOscillatorSeries(*Chart, Series(0), Series(1), Series(2), Count(), Whole(0),
                                  Whole(1), Whole(2), Whole(3)))
      Fail("VXOSC failed");
  }

 protected:
  double PositionValue(TFormula&) override { return ValueAt(line_, Manager->BarNumber()); }
  // Slot to read, from 0 to 2 for the three oscillator lines. Protected so that derived classes
  // share it.
  int line_;
};
class TVXOSCMA1 : public TVXOSC {
 public:
  explicit TVXOSCMA1(TVariables& t) : TVXOSC(t, 1) {}
};
class TVXOSCMA2 : public TVXOSC {
 public:
  explicit TVXOSCMA2(TVariables& t) : TVXOSC(t, 2) {}
};

// Borrows the line selection of TVXOSC but fills slots 0 and 1 alone, so line_ must not be 2 here.
class TVXSTOCK : public TVXOSC {
 public:
  explicit TVXSTOCK(TVariables& t, int line = 0) : TVXOSC(t, line) {}
  VX_ARGS({atWhole, 0}, {atWhole, 0}, {atWhole, 0}, {atWhole, 0})
  void Calculate() override {
    if (!DoubleSmoothedStochasticSeries(*Chart, Series(0), Series(1), Count(), Whole(2),
                                        Whole(1), Whole(0), Whole(3)))
      Fail("VXSTOC(K or D) failed");
  }
};
class TVXSTOCD : public TVXSTOCK {
 public:
  explicit TVXSTOCD(TVariables& t) : TVXSTOCK(t, 1) {}
};

// ---- Day studies ----

class TDayStudyFunc : public TFuncClass {
 public:
  TDayStudyFunc(TVariables& t, TDayStudyKind kind) : TFuncClass(t), kind_(kind) {}
  VX_ARGS({atWhole, 1})
  void Calculate() override {}

 protected:
  // Asks the table's studies at reading time, which is why Calculate is empty and no series is
  // allocated. An empty answer is marked as no value, to keep it apart from a plain miss, which is
  // a valid 0.
  double PositionValue(TFormula&) override {
    const std::optional<bool> hit =
        Table.Studies().IsDayStudyHit(*Chart, kind_, Whole(0), Manager->BarNumber());
    if (!hit) {
      Manager->NoValue = true;
      return 0;
    }
    return *hit ? 1 : 0;
  }

 private:
  TDayStudyKind kind_;
};

// ---- Crossovers ----

class TCrossover : public TFuncClass {
 public:
  TCrossover(TVariables& t, const char* name) : TFuncClass(t), name_(name) {}
  void CheckArguments() override {
    // Argument 0 is a byte in the crossover tables, so it can't be negative: -1 arrives as 255 and
    // is refused here.
    if (Whole(0) > 3)
      throw std::runtime_error(std::string(name_) + " result must be Either, Up, Dn or Signed");
  }

 protected:
  // Series slots of the two lines, their shifts, the levels and the window.
  int line1_ = 0, line2_ = 1;
  virtual int32_t Shift1() const { return 0; }
  virtual int32_t Shift2() const { return 0; }
  virtual float Upper() const { return 0; }
  virtual float Lower() const { return 0; }
  virtual int32_t Include() const { return 0; }

  static void CheckLine(int32_t line) {
    if (line > 2) throw std::runtime_error("ResultLine parameter must be: Raw, Avg1 or Avg2");
  }

  // Each read moves the position, which clears the mark of the read before: a read without a
  // value is remembered in Missing, so that no crossing is made of the zeros it gave.
  float Read(int slot, int64_t offset, bool& missing) {
    Manager->SetOffset(ClampOffset(offset));
    const float v = ValueAt(slot, Manager->BarNumber());
    missing = missing || Manager->NoValue;
    return v;
  }

  // Walks the window from its oldest bar to the newest and stops at the first crossing the levels
  // let through, so an older crossing wins over a later one.
  double PositionValue(TFormula& call) override {
    const int32_t a = Manager->Offset;
    // An Include of 3 gives k = 2, 1, 0, thus three bars; 0 and 1 both mean the current bar alone.
    int32_t k = std::max(Include() - 1, 0);
    const float upper = Upper(), lower = Lower();
    bool missing = false;
    try {
      for (;;) {
        // Offsets count from the saved one, since Read moves the manager's own. With a = -1, a
        // shift of 2 and k = 1 the line is read at -4, and its previous bar at -5.
        const int32_t s1 = ClampOffset(int64_t(a) - Shift1() - k);
        const int32_t s2 = ClampOffset(int64_t(a) - Shift2() - k);
        const float now1 = Read(line1_, s1, missing), prev1 = Read(line1_, s1 - 1, missing);
        const float now2 = Read(line2_, s2, missing), prev2 = Read(line2_, s2 - 1, missing);
        int crossing = 0;
        // Lines that touched on the previous bar count as crossing when they part: 50 and 50
        // followed by 52 and 51 is an upward crossing. Lines that merely meet on the current bar
        // do not count yet.
        if (now1 > now2 && prev1 <= prev2)
          crossing = 1;
        else if (now1 < now2 && prev1 >= prev2)
          crossing = -1;
        // A level of 0 means no limit. With an upper level of 80, an upward crossing is dropped if
        // either line was already above 80 on the previous bar; the lower level does the same for
        // downward ones. The search then goes on to newer bars.
        if (crossing == 1 && upper != 0 && (prev1 > upper || prev2 > upper)) crossing = 0;
        if (crossing == -1 && lower != 0 && (prev1 < lower || prev2 < lower)) crossing = 0;
        --k;
        if (k < 0 || crossing != 0) {
          // A crossing hidden in a bar of the window without a value could have decided.
          Manager->NoValue = missing;
          // The mark has to be set from the collected flag, because each later read cleared the
          // one before it.
          if (missing) return 0;
          // 0 reports either direction as 1, 1 just upward, 2 just downward, and 3 gives the sign
          // itself, so a downward crossing is -1.
          switch (Whole(0)) {
            case 0: return std::abs(crossing);
            case 1: return crossing == 1 ? 1 : 0;
            case 2: return crossing == -1 ? 1 : 0;
            default: return crossing;
          }
        }
      }
    } catch (const std::exception&) {
      // A failed position must not look like "no crossing", so the 0 carries the NoValue mark.
      Manager->NoValue = true;
      Table.ShowOnce("Crossover: Offset, Include or BarNumber out of range in " + EntryName(call));
      return 0;
    }
  }

 private:
  const char* name_;
};

class TMACrossover : public TCrossover {
 public:
  explicit TMACrossover(TVariables& t, uint8_t kind = makSimple)
      : TCrossover(t, "MaCrossover"), kind_(kind) {}
  // Argument 0 selects the result; 1 to 3 are length, price and shift of the first average, and 4
  // to 6 those of the second. Levels and window keep the base's zeros, so one bar is tested
  // without limits.
  VX_ARGS({atByte, 0}, {atWhole, 0}, {atByte, kClose}, {atWhole, 0}, {atWhole, 0},
          {atByte, kClose}, {atWhole, 0})
  void Calculate() override {
    if (!MovingAverageSeries(*Chart, Series(0), Count(), Whole(1), TPriceType(Whole(2)), kind_))
      Fail("Crossover: Short Moving average failed");
    if (!MovingAverageSeries(*Chart, Series(1), Count(), Whole(4), TPriceType(Whole(5)), kind_))
      Fail("Crossover: Long Moving average failed");
  }

 protected:
  int32_t Shift1() const override { return Whole(3); }
  int32_t Shift2() const override { return Whole(6); }

 private:
  uint8_t kind_;
};
class TEMACrossover : public TMACrossover {
 public:
  explicit TEMACrossover(TVariables& t) : TMACrossover(t, makExponential) {}
};

// Copies an output line of an oscillator into a series.
void CopyLine(const TPriceArray& from, TPriceArray& to) {
  to.Data = from.Data;
  // The first valid index must travel with the data, since ValueAt uses it to tell which bars have
  // a value.
  to.SetFirstValid(from.FirstValid);
}

class TVXOSCCrossover2 : public TCrossover {
 public:
  explicit TVXOSCCrossover2(TVariables& t) : TCrossover(t, "VXOSCCrossover2") {}
  // Arguments 1 to 5 describe the first oscillator and 6 to 10 the second, the fifth of each group
  // choosing its line. Then come the upper level, the lower level and the window.
  VX_ARGS({atByte, 0}, {atWhole, 1}, {atWhole, 1}, {atWhole, 0}, {atWhole, 0}, {atByte, 0},
          {atWhole, 1}, {atWhole, 1}, {atWhole, 0}, {atWhole, 0}, {atByte, 0}, {atSingle, 0},
          {atSingle, 0}, {atWhole, 1})
  void CheckArguments() override {
    TCrossover::CheckArguments();
    CheckLine(Whole(5));
    CheckLine(Whole(10));
  }
  void Calculate() override {
    if (!Oscillator(1, Series(0), Whole(5))) Fail("VXOSCCrossover2: First Series failed");
    if (!Oscillator(6, Series(1), Whole(10))) Fail("VXOSCCrossover2: Second Series failed");
  }

 protected:
  explicit TVXOSCCrossover2(TVariables& t, const char* name) : TCrossover(t, name) {}
  float Upper() const override { return Single(11); }
  float Lower() const override { return Single(12); }
  int32_t Include() const override { return Whole(13); }

 private:
  // Reads four settings starting at argument first, so 1 and 6 address the two groups. All three
  // lines are calculated into local arrays and the chosen one is copied out, leaving one slot per
  // oscillator for the comparison.
  bool Oscillator(size_t first, TPriceArray& out, int32_t line) {
    const int32_t n = Count();
    TPriceArray lines[3] = {TPriceArray(n), TPriceArray(n), TPriceArray(n)};
    if (!StochRSIOscillatorSeries(*Chart, lines[0], lines[1], lines[2], n, Whole(first),
                                  Whole(first + 1), Whole(first + 2), Whole(first + 3)))
      return false;
    CopyLine(lines[std::min(line, 2)], out);
    return true;
  }
};

// Its argument reading begins as that of VXOSCCrossover2, whose name its messages carry.
class TVXStocKDCrossover : public TVXOSCCrossover2 {
 public:
  explicit TVXStocKDCrossover(TVariables& t) : TVXOSCCrossover2(t, "VXOSCCrossover2") {}
  VX_ARGS({atByte, 0}, {atWhole, 1}, {atWhole, 0}, {atWhole, 0}, {atWhole, 0}, {atSingle, 0},
          {atSingle, 0}, {atWhole, 1})
  void CheckArguments() override { TCrossover::CheckArguments(); }
  void Calculate() override {
    if (!DoubleSmoothedStochasticSeries(*Chart, Series(0), Series(1), Count(), Whole(3),
                                        Whole(2), Whole(1), Whole(4)))
      Fail("VXStocKDCrossover failed");
  }

 protected:
  float Upper() const override { return Single(5); }
  float Lower() const override { return Single(6); }
  int32_t Include() const override { return Whole(7); }
};

class TVXOSCCrossover1 : public TCrossover {
 public:
  explicit TVXOSCCrossover1(TVariables& t) : TCrossover(t, "VXOSCCrossover1") {}
  VX_ARGS({atByte, 0}, {atWhole, 1}, {atWhole, 1}, {atWhole, 0}, {atWhole, 0}, {atByte, 0},
          {atByte, 0}, {atSingle, 0}, {atSingle, 0}, {atWhole, 1})
  void CheckArguments() override {
    TCrossover::CheckArguments();
    CheckLine(Whole(5));
    CheckLine(Whole(6));
    // The three lines stay in slots 0 to 2, so the choice of lines is simply a choice of slots.
    // Choosing the same line twice never gives a crossing, as neither strict comparison can hold.
    line1_ = Whole(5);
    line2_ = Whole(6);
  }
  void Calculate() override {
    if (!StochRSIOscillatorSeries(*Chart, Series(0), Series(1), Series(2), Count(), Whole(1),
                                  Whole(2), Whole(3), Whole(4)))
      Fail("VXOSCCrossover1 failed.");
  }

 protected:
  float Upper() const override { return Single(7); }
  float Lower() const override { return Single(8); }
  int32_t Include() const override { return Whole(9); }
};

class TStocKDCrossover : public TCrossover {
 public:
  explicit TStocKDCrossover(TVariables& t) : TCrossover(t, "StocKDCrossover") {}
  VX_ARGS({atByte, 0}, {atWhole, 0}, {atWhole, 0}, {atWhole, 0}, {atSingle, 0}, {atSingle, 0},
          {atWhole, 1})
  void Calculate() override {
    // Same reversed order as in TStochK, moved up by one because argument 0 holds the result type.
    if (!SlowStochasticSeries(*Chart, Series(0), Series(1), Count(), Whole(3), Whole(2),
                              Whole(1)))
      Fail("StochKDCrossover failed");
  }

 protected:
  float Upper() const override { return Single(4); }
  float Lower() const override { return Single(5); }
  int32_t Include() const override { return Whole(6); }
};

class TRSIMACrossover : public TCrossover {
 public:
  explicit TRSIMACrossover(TVariables& t) : TCrossover(t, "RSIMaCrossover") {}
  VX_ARGS({atByte, 0}, {atWhole, 0}, {atWhole, 0}, {atSingle, 0}, {atSingle, 0}, {atWhole, 1})
  void Calculate() override {
    if (!RSIWithSimpleAverageSeries(*Chart, Series(0), Series(1), Count(), Whole(1), Whole(2)))
      Fail("RSIMa in Crossover failed");
  }

 protected:
  float Upper() const override { return Single(3); }
  float Lower() const override { return Single(4); }
  int32_t Include() const override { return Whole(5); }
};

#undef VX_ARGS

// Gives the classes one common function signature, so that its address can stand in the table
// below. T must be constructible from the TVariables alone, hence the small subclasses that fix a
// band, line or sign.
template <class T>
std::unique_ptr<TFuncClass> Make(TVariables& t) {
  return std::make_unique<T>(t);
}

}  // namespace

// Looks the name up exactly, including case, and returns nullptr for an unknown one, so the caller
// must test the result before calling it. The map is built once, at the first call.
TFuncMaker FuncMakerOf(const std::string& baseName) {
  static const std::map<std::string, TFuncMaker> makers = {
      {"MA", &Make<TMASimple>},
      {"EMA", &Make<TMAExponential>},
      {"DblMA", &Make<TDblMA>},
      {"DblEMA", &Make<TDblEMA>},
      {"ADX", &Make<TADX>},
      {"DIUp", &Make<TDIUp>},
      {"DIDn", &Make<TDIDown>},
      {"VxMA", &Make<TVxMA>},
      {"VXFUp", &Make<TVXFUp>},
      {"VXFDn", &Make<TVXFDown>},
      {"KELTU", &Make<TKATRUpper>},
      {"KELTL", &Make<TKATRLower>},
      {"BOLL", &Make<TBOLL>},
      {"BOLU", &Make<TBOLU>},
      {"MAPCTU", &Make<TMaPctU>},
      {"MAPCTL", &Make<TMaPctL>},
      {"HVR", &Make<THVR>},
      {"MACDHisto", &Make<TMACDHisto>},
      {"MAOSC", &Make<TMAOSC>},
      {"ATR", &Make<TATR>},
      {"RSI", &Make<TRSI>},
      {"RSIMA", &Make<TRSIMA>},
      {"STOCHK", &Make<TStochK>},
      {"STOCHD", &Make<TStochD>},
      {"VXOSC", &Make<TVXOSC>},
      {"VXOSCMA1", &Make<TVXOSCMA1>},
      {"VXOSCMA2", &Make<TVXOSCMA2>},
      {"VXSTOCK", &Make<TVXSTOCK>},
      {"VXSTOCD", &Make<TVXSTOCD>},
      {"MACrossover", &Make<TMACrossover>},
      {"EMACrossover", &Make<TEMACrossover>},
      {"VXOSCCrossover2", &Make<TVXOSCCrossover2>},
      {"VXOSCCrossover1", &Make<TVXOSCCrossover1>},
      {"StocKDCrossover", &Make<TStocKDCrossover>},
      {"VXStocKDCrossover", &Make<TVXStocKDCrossover>},
      {"RSIMaCrossover", &Make<TRSIMACrossover>},
  };
  const auto it = makers.find(baseName);
  return it == makers.end() ? nullptr : it->second;
}

// Separate from the name table because the kind is a run-time value, which Make has no way to pass
// on.
std::unique_ptr<TFuncClass> MakeDayStudyFunc(TVariables& table, TDayStudyKind kind) {
  return std::make_unique<TDayStudyFunc>(table, kind);
}

}  // namespace vx
