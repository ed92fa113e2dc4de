// The indicator functions of the formula language: one object per defined series ("X =
// MA!(...)") or per plain call ("MA(...)"), holding up to three series of the table's series
// manager, computed through the chart series of the indicator library and then read by bar.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/studies/FormulaStudies.h"

namespace vx {

class TChart;
class TFormula;
class TPriceArray;
class TSeriesManager;
class TVariables;

// Whole-number and byte arguments: trunc(value), saturated to the 32-bit range (NaN gives 0);
// a byte is the low 8 bits of that.
int32_t WholeArgument(double v);
uint8_t ByteArgument(double v);

class TFuncClass {
 public:
  explicit TFuncClass(TVariables& table) : Table(table) {}
  virtual ~TFuncClass();
  TFuncClass(const TFuncClass&) = delete;
  TFuncClass& operator=(const TFuncClass&) = delete;

  // Computes the series from the arguments; throws the function's failure text.
  virtual void Calculate() = 0;
  // A reference to a defined series: bars back = the first argument; no count test.
  virtual double SeriesValue(TFormula& call);
  // Reads the arguments (defaults for missing ones) and records the call; a changed value makes
  // the series be computed again. Returns 0.
  virtual double ReadArguments(TFormula& call);
  // A plain call: exactly Count arguments, bars back = the last.
  virtual double CallValue(TFormula& call, int count);

  // The call whose arguments a defined series reads; nullptr once it is gone.
  TFormula* DefiningCall = nullptr;

 protected:
  enum TArgType : char { atWhole, atByte, atSingle };
  struct TArgSpec {
    TArgType Type;
    double Default;
  };
  virtual std::span<const TArgSpec> ArgSpecs() const = 0;
  // The argument checks of ReadArguments.
  virtual void CheckArguments() {}
  // The value at the position PrepareValue set: series 0 at BarNumber.
  virtual double PositionValue(TFormula& call);

  void PrepareValue(TFormula& call, int count, int barsBackArgument);
  // The value of series K at the bar, recording its first valid index; 0 with no value set
  // before it.
  float ValueAt(int k, int32_t bar);
  TPriceArray& Series(int k);
  double Arg(size_t i) const { return args_[i]; }
  int32_t Whole(size_t i) const { return int32_t(args_[i]); }
  float Single(size_t i) const { return float(args_[i]); }
  int32_t Count() const;
  // The name of the table entry the call stands in.
  std::string EntryName(TFormula& call) const;
  [[noreturn]] static void Fail(const char* text);

  TVariables& Table;
  TSeriesManager* Manager = nullptr;
  TChart* Chart = nullptr;

 private:
  void ReadValues(TFormula& call);
  std::array<double, 16> args_{};
  bool haveArgs_ = false;
  const TFormula* constantCall_ = nullptr;  // the call last read, when its arguments are constant
  bool dirty_ = true;
  uint64_t binding_ = 0;
  int slots_[3] = {-1, -1, -1};
};

// The makers of the built-in indicator functions by their base name ("MA", "BOLU", ...); nullptr
// for a name that has none.
using TFuncMaker = std::unique_ptr<TFuncClass> (*)(TVariables& table);
TFuncMaker FuncMakerOf(const std::string& baseName);
// The day study functions ("RD" ... "RCD").
std::unique_ptr<TFuncClass> MakeDayStudyFunc(TVariables& table, TDayStudyKind kind);

}  // namespace vx
