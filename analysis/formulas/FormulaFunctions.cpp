#include "analysis/formulas/FormulaFunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "analysis/formulas/Formulas.h"
#include "analysis/formulas/FuncClasses.h"
#include "core/chart/Charts.h"
#include "core/chart/Prices.h"
#include "core/studies/FormulaStudies.h"
#include "core/text/ComUtils.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

using TFn = double (*)(TFormula& call);

// A built-in call: the function host has no data, each function reads its call.
class TFunction : public TFormulaImplementation {
 public:
  explicit TFunction(TFn fn) : fn_(fn) {}
  double Call(TFormula& call) override { return fn_(call); }
  TFn Fn() const { return fn_; }

 private:
  TFn fn_;
};

TSeriesManager& Position(TFormula& call) {
  TSeriesManager* sm = call.Owner->SeriesManager();
  if (!sm || !sm->Chart) throw std::runtime_error("Chart Assignment needed first");
  return *sm;
}

int32_t WholeAt(TFormula& call, int i) { return WholeArgument(call.Argument(i)); }

// Moves the position Back bars towards the start of the chart; the bar number there.
int32_t BarBack(TSeriesManager& sm, int64_t back) {
  sm.SetOffset(ClampOffset(-back));
  return sm.BarNumber();
}

int64_t BarsBackAt(TFormula& call, int i) {
  return i < call.ArgumentCount() ? WholeAt(call, i) : 0;
}

const IFormulaStudies& Studies(TFormula& call) { return call.Owner->Studies(); }

// ---- Prices and bars ----

template <int Type>
double Price(TFormula& call) {
  TSeriesManager& sm = Position(call);
  sm.SetOffset(ClampOffset(-BarsBackAt(call, 0)));
  return sm.PriceValue(Type);
}

double BarFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t type = WholeAt(call, 0);
  sm.SetOffset(ClampOffset(-BarsBackAt(call, 1)));
  return sm.PriceValue(type);
}

double SumFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t type = WholeAt(call, 0);
  const int64_t n = WholeAt(call, 1);
  const int64_t b = BarsBackAt(call, 2);
  const int64_t offset = 1 - n - b;
  if (offset < sm.FirstValidSpan()) {
    // The sum reaches back before the first valid bar: a run passes over it quietly.
    sm.NoValue = true;
    throw std::runtime_error("Offset out of range in Sum");
  }
  if (n <= 0) return 0;
  call.Owner->CountSteps(uint64_t(n));
  const int64_t first = int64_t(sm.CurrentBar) + offset;  // 0-based
  if (first >= sm.FirstBar && first + n - 1 <= sm.LastBar && type >= 0 && type <= 7) {
    // Every read lies on the chart: the bars are read straight, the position ends as the
    // reads one by one would leave it.
    const TBarList& bars = *sm.Chart->BarList;
    const int32_t from = int32_t(first + 1), to = int32_t(first + n);
    double sum = 0;
    if (type <= 5) {
      static constexpr float TBar::*kFields[] = {&TBar::Open,  &TBar::High,         &TBar::Low,
                                                 &TBar::Close, &TBar::OpenInterest, &TBar::Volume};
      const float TBar::*field = kFields[type];
      for (int32_t bar = from; bar <= to; ++bar) sum += bars.GetBar(bar).*field;
    } else {
      for (int32_t bar = from; bar <= to; ++bar) sum += PriceOfBar(*sm.Chart, bar, TPriceType(type));
    }
    sm.SetOffset(ClampOffset(offset + n - 1));
    return sum;
  }
  double sum = 0;
  for (int64_t k = 0; k < n; ++k) {
    sm.SetOffset(ClampOffset(offset + k));
    sum += sm.PriceValue(type);
  }
  return sum;
}

double RangeFn(TFormula& call) {
  const float x = float(call.Argument(0));
  const float lo = float(call.Argument(1));
  const float hi = float(call.Argument(2));
  return lo <= x && x <= hi ? 1 : 0;
}

double NotFn(TFormula& call) { return call.Argument(0) == 0 ? 1 : 0; }
double AbsFn(TFormula& call) { return std::fabs(call.Argument(0)); }

double BarNumberFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  return sm.Chart->IndexOfDate(call.Argument(0));
}

double TimeValue(int32_t hour, int32_t minute) {
  const std::optional<TDateTime> t = TryEncodeTime(hour, minute, 0, 0);
  if (!t) throw EConvertError("Invalid argument to time encode");
  return *t;
}
double HoursFn(TFormula& call) { return TimeValue(WholeAt(call, 0), 0); }
double MinutesFn(TFormula& call) { return TimeValue(0, WholeAt(call, 0)); }

// A bar test at a bar that lacks the bars before it which the test compares it with (bar 1 for
// the inside and outside bar; N or fewer for the range tests, which the tests refuse): no value
// yet, 0 with the mark set.
bool LacksBarsBefore(TSeriesManager& sm, bool lacking) {
  if (lacking) sm.NoValue = true;
  return lacking;
}

double InsideBarFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t bar = BarBack(sm, BarsBackAt(call, 0));
  if (LacksBarsBefore(sm, bar < 2)) return 0;
  return Studies(call).IsInsideBar(*sm.Chart, bar) ? 1 : 0;
}
double OutsideBarFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t bar = BarBack(sm, BarsBackAt(call, 0));
  if (LacksBarsBefore(sm, bar < 2)) return 0;
  return Studies(call).IsOutsideBar(*sm.Chart, bar) ? 1 : 0;
}
double NarrowRangeFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t n = WholeAt(call, 0);
  const int32_t bar = BarBack(sm, BarsBackAt(call, 1));
  if (LacksBarsBefore(sm, n >= bar)) return 0;
  return Studies(call).IsNarrowRangeBar(*sm.Chart, bar, n) ? 1 : 0;
}
double WideRangeFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t n = WholeAt(call, 0);
  const int32_t bar = BarBack(sm, BarsBackAt(call, 1));
  if (LacksBarsBefore(sm, n >= bar)) return 0;
  return Studies(call).IsWideRangeBar(*sm.Chart, bar, n) ? 1 : 0;
}

// "HH(20,1) needs 21 bars; the chart has 5": the call as written, the bars it reads back to and
// the bars there are up to the evaluation position.
std::string BarsNeededText(const char* name, TFormula& call, int32_t n, int64_t back,
                           int64_t upTo, int32_t count) {
  std::string text = std::string(name) + "(" + std::to_string(n);
  if (call.ArgumentCount() > 1) text += "," + std::to_string(back);
  text += ") needs " + std::to_string(int64_t(n) + back) + " bars; ";
  if (upTo >= count) return text + "the chart has " + std::to_string(count);
  return text + "there are " + std::to_string(std::max<int64_t>(upTo, 0)) + " up to bar " +
         std::to_string(upTo);
}

template <float (IFormulaStudies::*Scan)(const TChart&, int32_t, int32_t, int32_t&) const,
          const char* Name>
double ExtremeFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t n = WholeAt(call, 0);
  const int64_t back = BarsBackAt(call, 1);
  const int32_t bar = BarBack(sm, back);
  if (n > 0) call.Owner->CountSteps(uint64_t(n));
  int32_t index = 0;
  const int64_t first = int64_t(bar) - n + 1;
  if (first < 1) {
    // Reaching before the first bar is a read outside the chart: a run passes over it quietly,
    // an evaluation at one bar says what the call needs.
    sm.NoValue = true;
    throw std::runtime_error(
        BarsNeededText(Name, call, n, back, int64_t(bar) + back, sm.Chart->GetRealBarCount()));
  }
  return (Studies(call).*Scan)(*sm.Chart, ClampOffset(first), n, index);
}

constexpr char kHH[] = "HH", kLL[] = "LL", kHC[] = "HC", kLC[] = "LC";

// Highest high or lowest low of the last N bars that are not inside bars.
template <bool High>
double NonInsideExtremeFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t n = WholeAt(call, 0);
  int32_t bar = BarBack(sm, BarsBackAt(call, 1));
  double value = High ? 0.0 : 1.7e308;
  int32_t counted = 0;
  const IFormulaStudies& studies = Studies(call);
  for (; bar >= 1 && counted < n; --bar) {
    if (studies.IsInsideBar(*sm.Chart, bar)) continue;
    const double v = High ? sm.Chart->GetHigh(bar) : sm.Chart->GetLow(bar);
    value = High ? std::max(value, v) : std::min(value, v);
    ++counted;
  }
  sm.BarMoved = false;
  if (counted < n) {
    // The scan passed the first bar before it found N bars: no value yet.
    sm.NoValue = true;
    return 0;
  }
  return value;
}

double PctRangeFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t type = WholeAt(call, 0);
  if (type != 0 && type != 3)
    throw std::runtime_error("Open and Close are the only acceptable parameters for PctRange.");
  const TBar& bar = sm.Chart->GetBar(BarBack(sm, BarsBackAt(call, 1)));
  const float range = bar.High - bar.Low;
  if (range == 0) throw std::runtime_error("Floating point division by zero");
  const float price = type == 0 ? bar.Open : bar.Close;
  return double(price - bar.Low) / double(range) * 100.0;
}

// Puts the current bar back after a function looked at other bars.
class TCurrentBarGuard {
 public:
  explicit TCurrentBarGuard(TSeriesManager& sm) : sm_(sm), bar_(sm.CurrentBar) {}
  ~TCurrentBarGuard() {
    sm_.SetCurrentBar(bar_);
    sm_.BarMoved = false;
  }
  TCurrentBarGuard(const TCurrentBarGuard&) = delete;
  TCurrentBarGuard& operator=(const TCurrentBarGuard&) = delete;

 private:
  TSeriesManager& sm_;
  int32_t bar_;
};

template <bool Highest>
double ExtremeOfFormulaFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int64_t b = BarsBackAt(call, 2);
  const int32_t bar = BarBack(sm, b);
  const int64_t valid = std::llabs(int64_t(sm.FirstValidSpan())) + 1;
  int64_t n = valid;
  if (call.ArgumentCount() > 1) {
    n = WholeAt(call, 1);
    if (n < 0) throw std::runtime_error("Function HST: BarsBack parameter must be a positive number");
    if (n > valid)
      throw std::runtime_error("Function HST: BarsBack parameter exceed valid bars in the file");
  }
  double value = Highest ? 4.9406564584124654e-324 : 1.7e308;
  bool anyValue = false;
  {
    TCurrentBarGuard restore(sm);
    for (int64_t k = 1; k <= n; ++k) {
      const int64_t index = int64_t(bar) - k;  // the 0-based index of bar number bar - k + 1
      if (index < sm.FirstBar) break;
      sm.SetCurrentBar(int32_t(index));
      const double x = call.Argument(0);
      if (sm.NoValue) continue;
      anyValue = true;
      value = Highest ? std::max(value, x) : std::min(value, x);
    }
  }
  // Bars without a value are passed over; when the formula had none on any bar, neither has
  // the extreme (the starting value is no price).
  if (n > 0 && !anyValue) {
    sm.NoValue = true;
    return 0;
  }
  return value;
}

template <bool Up>
double TurnFn(TFormula& call) {
  TSeriesManager& sm = Position(call);
  const int32_t bar = BarBack(sm, BarsBackAt(call, 1));
  const int32_t index = bar - 1;
  if (index - 2 < sm.FirstBar) {
    sm.NoValue = true;  // a turn needs the two bars before
    return 0;
  }
  float y[3];
  bool missing = false;
  {
    TCurrentBarGuard restore(sm);
    for (int k = 0; k < 3; ++k) {
      sm.SetCurrentBar(index - k);
      y[k] = float(call.Argument(0));
      missing = missing || sm.NoValue;
    }
  }
  if (missing) {
    // Putting the bar back cleared the mark: a turn of zeros read without a value is none.
    sm.NoValue = true;
    return 0;
  }
  return (Up ? (y[0] > y[1] && y[1] < y[2]) : (y[0] < y[1] && y[1] > y[2])) ? 1 : 0;
}

// ---- Indicator functions ----

// The implementation of a defined series: its references read the series.
class TSeriesValue : public TFormulaImplementation {
 public:
  explicit TSeriesValue(std::shared_ptr<TFuncClass> object) : object_(std::move(object)) {}
  double Call(TFormula& call) override { return object_->SeriesValue(call); }

 private:
  std::shared_ptr<TFuncClass> object_;
};

// The defining call once its series exists: it reads the arguments again and is 0.
class TReadArguments : public TFormulaImplementation {
 public:
  explicit TReadArguments(std::shared_ptr<TFuncClass> object) : object_(std::move(object)) {}
  ~TReadArguments() override { object_->DefiningCall = nullptr; }
  double Call(TFormula& call) override { return object_->ReadArguments(call); }

 private:
  std::shared_ptr<TFuncClass> object_;
};

// "X!(...)" in the formula X: at its first evaluation X becomes X#, and X( and X the series.
class TDefiningForm : public TFormulaImplementation {
 public:
  using TMake = std::function<std::unique_ptr<TFuncClass>(TVariables&)>;
  explicit TDefiningForm(TMake make) : make_(std::move(make)) {}

  double Call(TFormula& call) override {
    DefineSeries(call);  // frees this object: only the call is used after it
    return call.Implementation->Call(call);
  }

  bool DefineSeries(TFormula& call) override {
    TVariables& table = *call.Owner;
    TFormula& root = call.RootFormula();
    const int at = table.IndexOfFormula(&root);
    if (at < 0) throw std::runtime_error(kTokenErrorText);
    const std::string name = table.Name(at);
    std::shared_ptr<TFuncClass> object = make_(table);
    // The series reads its arguments from this call until the call itself has run.
    object->DefiningCall = &call;
    table.RenameEntry(at, name + "#");
    auto series = std::make_shared<TFormula>(&table, table.Count(), TFormula::fkCall);
    series->Implementation = std::make_shared<TSeriesValue>(object);
    series->ParseCount = call.ParseCount;
    series->NeedsRecalculation = true;
    series->Parsed = true;
    table.AddEntry(name + "(", series);
    table.AddEntry(name, series);
    // References parsed before now follow the name to the series.
    while (TFormulaVar* d = root.Dependants()) d->Retarget(series.get());
    call.Implementation = std::make_shared<TReadArguments>(std::move(object));
    return true;
  }

 private:
  TMake make_;
};

// A plain indicator call: its function object and series are kept while its arguments and the
// table's binding stay the same. A call with another number of arguments is refused before
// anything is computed, naming the function and its arguments.
class TPlainForm : public TFormulaImplementation {
 public:
  using TMake = std::function<std::unique_ptr<TFuncClass>(TVariables&)>;
  TPlainForm(TMake make, int count, std::string name, std::string arguments)
      : make_(std::move(make)), count_(count), name_(std::move(name)),
        arguments_(std::move(arguments)) {}
  double Call(TFormula& call) override {
    if (call.ArgumentCount() != count_) throw EParamsIncorrect(name_, count_, arguments_);
    if (!call.CachedCall) call.CachedCall = make_(*call.Owner);
    TFuncClass& f = *call.CachedCall;
    f.ReadArguments(call);
    return f.CallValue(call, count_);
  }

 private:
  TMake make_;
  int count_;
  std::string name_, arguments_;
};

// The arguments of the plain forms as the messages name them, the bars back last.
const std::map<std::string, std::string>& PlainArguments() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m;
    auto set = [&m](std::initializer_list<const char*> functions, const std::string& arguments) {
      for (const char* f : functions) m[f] = arguments + ", bars back";
    };
    set({"RD", "KRD", "OSRD", "OSKRD", "SD", "SBRD", "RCD"}, "degree");
    set({"MA", "EMA"}, "length, price, shift");
    set({"DblMA", "DblEMA"}, "length1, length2, price, shift");
    set({"ADX", "DIUp", "DIDn", "ATR", "RSI"}, "length");
    set({"VxMA"}, "length, factor");
    set({"VXFUp", "VXFDn"}, "length, factor, trend");
    set({"KELTU", "KELTL"}, "ATR length, average length, method, multiplier");
    set({"BOLL", "BOLU"}, "length, deviations, price, method");
    set({"MAPCTU", "MAPCTL"}, "length, percent, price, method");
    set({"HVR"}, "length1, length2");
    set({"MACDHisto"}, "price, length1, length2, signal, method");
    set({"RSIMA"}, "RSI length, average length");
    set({"STOCHK", "STOCHD"}, "a, b, c");
    set({"VXOSC", "VXOSCMA1", "VXOSCMA2"},
        "RSI length, stochastic length, first average, second average");
    set({"VXSTOCK", "VXSTOCD"}, "a, b, c, D length");
    set({"MACrossover", "EMACrossover"},
        "result, length1, price1, shift1, length2, price2, shift2");
    set({"VXOSCCrossover2"},
        "result, RSI1, stoch1, avg1a, avg1b, line1, RSI2, stoch2, avg2a, avg2b, line2, upper "
        "level, lower level, include");
    set({"VXOSCCrossover1"},
        "result, RSI, stoch, avg a, avg b, line1, line2, upper level, lower level, include");
    set({"StocKDCrossover"}, "result, a, b, c, upper level, lower level, include");
    set({"VXStocKDCrossover"}, "result, a, b, c, D length, upper level, lower level, include");
    set({"RSIMaCrossover"}, "result, RSI length, average length, upper level, lower level, include");
    return m;
  }();
  return names;
}

// The named arguments of a plain form; they must be as many as the form requires.
std::string PlainArgumentsOf(const std::string& name, int count) {
  const auto& names = PlainArguments();
  const auto it = names.find(name);
  const std::string arguments = it == names.end() ? std::string() : it->second;
  if (1 + std::count(arguments.begin(), arguments.end(), ',') != count)
    throw std::logic_error("the arguments of " + name + " are not named");
  return arguments;
}

struct TRegistration {
  std::string Name;
  std::shared_ptr<TFormulaImplementation> Implementation;
  int ParseCount = 0;
};

std::vector<TRegistration> Registrations() {
  std::vector<TRegistration> r;
  auto fn = [&](const char* name, TFn f, int parseCount = 0) {
    r.push_back({name, std::make_shared<TFunction>(f), parseCount});
  };
  fn("Sum(", &SumFn);
  fn("Range(", &RangeFn);
  fn("Not(", &NotFn);
  fn("Abs(", &AbsFn);
  fn("Bar(", &BarFn);
  fn("BARNUMBER(", &BarNumberFn);
  // Price-type codes: 0 open, 1 high, 2 low, 3 close, 5 volume, 4 open interest, 8, 9 date, time.
  const std::pair<const char*, TFn> prices[] = {
      {"OP", &Price<0>}, {"HI", &Price<1>}, {"LO", &Price<2>}, {"CL", &Price<3>},
      {"VO", &Price<5>}, {"OI", &Price<4>}, {"DT", &Price<8>}, {"TI", &Price<9>}};
  for (const auto& [name, f] : prices) fn((std::string(name) + "(").c_str(), f);
  for (const auto& [name, f] : prices) fn(name, f);
  fn("IB", &InsideBarFn);
  fn("OB", &OutsideBarFn);
  fn("IB(", &InsideBarFn);
  fn("OB(", &OutsideBarFn);
  const std::pair<const char*, TFn> ranges[] = {
      {"NR", &NarrowRangeFn},
      {"WR", &WideRangeFn},
      {"HH", &ExtremeFn<&IFormulaStudies::MaxPrice, kHH>},
      {"LL", &ExtremeFn<&IFormulaStudies::MinPrice, kLL>},
      {"HC", &ExtremeFn<&IFormulaStudies::MaxClose, kHC>},
      {"LC", &ExtremeFn<&IFormulaStudies::MinClose, kLC>}};
  for (const auto& [name, f] : ranges) fn((std::string(name) + "(").c_str(), f);
  fn("BH(", &NonInsideExtremeFn<true>, -1);
  fn("BL(", &NonInsideExtremeFn<false>, -1);
  // Without arguments they read a length they are not given: the list-index error.
  for (const auto& [name, f] : ranges) fn(name, f);
  fn("PCTRange(", &PctRangeFn);
  fn("Hours(", &HoursFn);
  fn("Minutes(", &MinutesFn);
  fn("LST(", &ExtremeOfFormulaFn<false>, -1);
  fn("HST(", &ExtremeOfFormulaFn<true>, -1);
  fn("TurnUp(", &TurnFn<true>, -1);
  fn("TurnDn(", &TurnFn<false>, -1);

  // The day studies, in the order of their function names.
  const std::pair<const char*, TDayStudyKind> days[] = {
      {"RD", dskRD},   {"KRD", dskKRD}, {"OSRD", dskOSRD}, {"OSKRD", dskOSKRD},
      {"SD", dskSD},   {"SBRD", dskSBRD}, {"RCD", dskRCD}};
  // The indicators with the argument count of their plain form (0: none).
  const std::pair<const char*, int> indicators[] = {
      {"MA", 4},         {"EMA", 4},           {"DblMA", 5},        {"DblEMA", 5},
      {"ADX", 2},        {"DIUp", 2},          {"DIDn", 2},         {"VxMA", 3},
      {"VXFUp", 4},      {"VXFDn", 4},         {"KELTU", 5},        {"KELTL", 5},
      {"BOLL", 5},       {"BOLU", 5},          {"MAPCTU", 5},       {"MAPCTL", 5},
      {"HVR", 3},        {"MACDHisto", 6},     {"MAOSC", 0},        {"ATR", 2},
      {"RSI", 2},        {"RSIMA", 3},         {"STOCHK", 4},       {"STOCHD", 4},
      {"VXOSC", 5},      {"VXOSCMA1", 5},      {"VXOSCMA2", 5},     {"VXSTOCK", 5},
      {"VXSTOCD", 5},    {"MACrossover", 8},   {"EMACrossover", 8}, {"VXOSCCrossover2", 15},
      {"VXOSCCrossover1", 11}, {"StocKDCrossover", 8}, {"VXStocKDCrossover", 9},
      {"RSIMaCrossover", 7}};
  auto dayMaker = [](TDayStudyKind kind) {
    return [kind](TVariables& t) { return MakeDayStudyFunc(t, kind); };
  };
  for (const auto& [name, kind] : days)
    r.push_back({std::string(name) + "!(", std::make_shared<TDefiningForm>(dayMaker(kind)), 0});
  for (const auto& [name, count] : indicators)
    r.push_back({std::string(name) + "!(",
                 std::make_shared<TDefiningForm>(FuncMakerOf(name)), 0});
  for (const auto& [name, kind] : days)
    r.push_back({std::string(name) + "(",
                 std::make_shared<TPlainForm>(dayMaker(kind), 2, name, PlainArgumentsOf(name, 2)),
                 0});
  for (const auto& [name, count] : indicators)
    if (count > 0)
      r.push_back({std::string(name) + "(",
                   std::make_shared<TPlainForm>(FuncMakerOf(name), count, name,
                                                PlainArgumentsOf(name, count)),
                   0});
  return r;
}

}  // namespace

const std::vector<std::string>& BuiltInNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const TRegistration& r : Registrations()) n.push_back(r.Name);
    return n;
  }();
  return names;
}

void RegisterBuiltIns(TVariables& table) {
  for (TRegistration& r : Registrations()) {
    auto f = std::make_shared<TFormula>(&table, table.Count(), TFormula::fkCall);
    if (auto* fn = dynamic_cast<TFunction*>(r.Implementation.get())) f->Function = fn->Fn();
    f->Implementation = std::move(r.Implementation);
    f->ParseCount = r.ParseCount;
    f->Parsed = true;
    table.AddEntry(r.Name, std::move(f));
  }
}

}  // namespace vx
