// The formula language: a table of named formulas (TVariables) that the built-in functions open,
// formulas parsed once into tokens in reverse Polish order, and their evaluation at a bar of the
// chart the table is bound to. A value that is not zero counts as true.
//
// Names are compared without regard to ASCII letter case. The parts of a formula file are kept
// under the byte 255, the file formula's name and their own name, so that only the later
// definitions of the same file see them.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/formulas/NameIndex.h"
#include "core/services/MessagePrompt.h"

namespace vx {

class TChart;
class THits;
class IFormulaStudies;
class TFormula;
class TFormulaEdit;
class TFormulaVar;
class TSeriesManager;
class TVariables;

// The longest definition of a formula file, the longest text of a formula list and of an alert
// file: a longer one is refused with a message naming its file and line.
constexpr size_t kMaxFormulaLength = 64 * 1024;

// The first byte of the name of a formula file's part.
constexpr char kPartPrefixChar = char(255);

// An offset in bars, kept within the 32-bit range.
inline int32_t ClampOffset(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < -INT32_MAX ? -INT32_MAX : int32_t(v);
}

// ---- Errors ----

// A definition that could not be parsed. what() is the definition as written; Rest is the
// space-free text that was not parsed yet when the error arose.
class EParseError : public EReportedError {
 public:
  EParseError(const std::string& definition, int code, std::string rest);
  int ErrorCode;
  std::string Rest;
  std::string Text;  // said in place of the code's text when not empty
};

// A call whose argument count is not the one its function requires: "MA needs 4 arguments:
// length, price, shift, bars back" (the arguments named when they are given).
class EParamsIncorrect : public std::runtime_error {
 public:
  EParamsIncorrect(const std::string& name, int required, const std::string& arguments = {});
};

// A read of a bar outside the chart: "Series Bar Number out of Range: -4". Bar is the bar it
// would have read, counted from 0 as the series manager counts them.
class EBarOutOfRange : public std::runtime_error {
 public:
  explicit EBarOutOfRange(int64_t bar);
  int64_t Bar;
};

// The text of a parse error code, each followed by "\r\n".
std::string ParseErrorText(int code);
// The error's text (Text, else the code's) followed by the definition with ">>" before the
// first character that was not parsed (at most 999 characters after the marker).
std::string ParseErrorMessage(const EParseError& error);
// Shows ParseErrorMessage in the message box.
void ShowParseError(const EParseError& error);

// Evaluation errors.
extern const char* const kTokenErrorText;       // "formula error: Formula Token Error."
extern const char* const kStackNotEmptyText;    // "formula error: Stack not empty."
extern const char* const kNestingTooDeepText;   // "formula error: Formula nesting too deep."
extern const char* const kTooLongText;          // "The formula takes too long: " N " steps"

// ---- Tokens ----

enum TTokenKind : uint8_t {
  tkOperator = 0,
  tkLiteral = 1,
  tkFormulaVar = 2,
  tkLeftParen = 3,
  tkRightParen = 4,
  tkNullToken = 5,
  tkEndParam = 6
};

class TCustomFormulaToken {
 public:
  TCustomFormulaToken(TTokenKind kind, double value) : Kind(kind), Value(value) {}
  virtual ~TCustomFormulaToken() = default;
  TCustomFormulaToken(const TCustomFormulaToken&) = delete;
  TCustomFormulaToken& operator=(const TCustomFormulaToken&) = delete;

  const TTokenKind Kind;
  double Value;
};

// The operators, as the evaluator dispatches them.
enum TOperatorCode : uint8_t {
  ocAdd, ocSubtract, ocMultiply, ocDivide, ocRaise, ocMod,
  ocEqual, ocNEQ, ocGT, ocLT, ocLTEQ, ocGTEQ, ocAnd, ocOr, ocXOr
};

// A two-operand operator of one of the two precedence levels.
class TOperator : public TCustomFormulaToken {
 public:
  TOperator(int precedence, TOperatorCode code)
      : TCustomFormulaToken(tkOperator, 0), Precedence(precedence), Code(code) {}
  // Throws for an arithmetic fault (division by zero, a result that is not a finite number).
  double Apply(double right, double left) const { return ApplyOperator(Code, right, left); }
  static double ApplyOperator(TOperatorCode code, double right, double left);
  const int Precedence;
  const TOperatorCode Code;
  const int OperandCount = 2;
};

class TLiteral : public TCustomFormulaToken {
 public:
  explicit TLiteral(double value) : TCustomFormulaToken(tkLiteral, value) {}
};

// A named constant ("Close", "Up", ...).
class TConstant : public TLiteral {
 public:
  using TLiteral::TLiteral;
};

class TLeftParen : public TCustomFormulaToken {
 public:
  TLeftParen() : TCustomFormulaToken(tkLeftParen, 0) {}
};
class TRightParen : public TCustomFormulaToken {
 public:
  TRightParen() : TCustomFormulaToken(tkRightParen, 0) {}
};
// "~": dropped by the conversion.
class TNullToken : public TCustomFormulaToken {
 public:
  TNullToken() : TCustomFormulaToken(tkNullToken, 0) {}
};
// ",".
class TEndParam : public TCustomFormulaToken {
 public:
  TEndParam() : TCustomFormulaToken(tkEndParam, 0) {}
};

// A reference to another formula: a named formula of the table, or a call or argument formula
// that belongs to the token. The token stands in the chain of its target's dependants.
class TFormulaVar : public TCustomFormulaToken {
 public:
  TFormulaVar(TFormula* owner, TFormula* target);
  TFormulaVar(TFormula* owner, std::unique_ptr<TFormula> ownedTarget);
  ~TFormulaVar() override;

  TFormula* Target() const { return target_; }
  TFormula* const OwnerFormula;  // the formula the token stands in
  // Moves the token to another target's chain (nullptr: the target is gone).
  void Retarget(TFormula* target);
  TFormulaVar* NextDependant() const { return next_; }

 private:
  friend class TFormula;
  void Link(TFormula* target);
  void Unlink();
  TFormula* target_ = nullptr;
  std::unique_ptr<TFormula> owned_;
  TFormulaVar* prev_ = nullptr;
  TFormulaVar* next_ = nullptr;
};

// The keywords by their text: operators, "(", ")", "~" and ",".
class TKeyWords {
 public:
  struct TEntry {
    std::string Text;
    std::unique_ptr<TCustomFormulaToken> (*Make)();
    bool IsOperator;
    // What a token of the keyword is, without making one.
    TTokenKind Kind;
    TOperatorCode Code;  // operators
    int Precedence;      // operators
  };
  static const TKeyWords& Instance();
  // The keyword that begins the text, by the longest-prefix rule of names; nullptr when none.
  const TEntry* Match(std::string_view text) const;
  const std::vector<TEntry>& Entries() const { return entries_; }

 private:
  TKeyWords();
  std::vector<TEntry> entries_;  // sorted without regard to case, no duplicates
  TNameIndex index_;             // the entries' texts, ranked by their place
};

// ---- Formulas ----

// The code behind a built-in call or a defined series.
class TFormulaImplementation {
 public:
  virtual ~TFormulaImplementation() = default;
  virtual double Call(TFormula& call) = 0;
  // A defining call makes its series now, before its first evaluation, so that a text parsed
  // before then can read the series bars back ("X(1)"); false for every other call.
  virtual bool DefineSeries(TFormula& /*call*/) { return false; }
};

class TFuncClass;

class TFormula {
 public:
  enum : uint8_t { fkUser = 0, fkCall = 2 };

  TFormula(TVariables* owner, int index, uint8_t kind);
  ~TFormula();
  TFormula(const TFormula&) = delete;
  TFormula& operator=(const TFormula&) = delete;

  // The value at the table's evaluation position (always computed afresh).
  double Evaluate();

  // For call formulas: the number of arguments and the value of one (evaluated at the current
  // position); a missing argument throws the list-index error.
  int ArgumentCount() const { return int(Tokens.size()); }
  double Argument(int i);
  // Whether every argument is a number or a constant: its values never change.
  bool ArgumentsAreConstant() const;
  // The entry the formula stands in (itself for an entry).
  TFormula& RootFormula() { return Root ? *Root : *this; }
  // A formula of the table written in the language (no call, no series, no argument).
  bool IsNamedFormula() const { return !Root && !Implementation && !Function && Kind == fkUser; }

  int Index;
  TFormula* Root = nullptr;  // call and argument formulas: the entry they stand in
  // The references of the definition in reverse Polish order; a call's: its arguments. The
  // operators, numbers and constants are kept in the steps alone.
  std::vector<std::unique_ptr<TCustomFormulaToken>> Tokens;
  double Value = 0;
  bool NeedsRecalculation = false;
  uint64_t MarkPass = 0;  // the table's marking pass that last reached the formula
  std::shared_ptr<TFormulaImplementation> Implementation;
  // A built-in's function, called without the implementation object (set with it).
  double (*Function)(TFormula& call) = nullptr;
  uint8_t Kind;
  int ParseCount = 0;
  TVariables* const Owner;
  int32_t FirstValidBar = 1;
  bool Parsed = false;  // evaluates its tokens
  TFormulaVar* Dependants() const { return dependants_; }

  // A plain indicator call keeps its function object, and so its series, for as long as its
  // arguments and the table's binding stay the same.
  std::unique_ptr<TFuncClass> CachedCall;

  // The definition as the evaluator walks it, in reverse Polish order: sixteen bytes a token.
  enum TStepKind : uint8_t { skLiteral, skOperator, skReference, skBuiltIn };
  struct TStep {
    TStepKind Kind;
    TOperatorCode Code;  // skOperator
    union {
      double Value;       // skLiteral: a number, date, time or constant
      TFormulaVar* Var;   // skReference: one of Tokens
      TFormula* BuiltIn;  // skBuiltIn: a built-in entry named without arguments ("CL", "IB")
    };
  };
  // Takes the parser's steps (their references are in Tokens) and sizes the value stack.
  void SetSteps(std::vector<TStep> steps);
  // The steps, leaving none.
  std::vector<TStep> TakeSteps();
  // Whether the definition is one reference and nothing else.
  bool IsOneReference() const { return steps_.size() == 1 && steps_[0].Kind == skReference; }
  // Unlinks and frees the tokens.
  void ClearTokens();

 private:
  friend class TFormulaVar;
  double EvaluateTokens();
  TFormulaVar* dependants_ = nullptr;
  std::vector<TStep> steps_;
  std::vector<double> stack_;
  bool constant_ = false;  // a single literal: its value needs no stack
};

// ---- The evaluation position ----

class TPriceArray;

class TSeriesManager {
 public:
  void Bind(TChart* chart);
  void SetOffset(int32_t n) {
    Offset = n;
    NoValue = int64_t(CurrentBar) + n < 0;
  }
  void SetCurrentBar(int32_t i);
  // Back to the last bar of the bound chart, keeping the binding: what was calculated on the
  // chart stays valid as long as the chart is unchanged.
  void Rewind() {
    Offset = 0;
    FirstBar = 0;
    CurrentBar = LastBar;
    NoValue = false;
    BarMoved = false;
  }
  // The 1-based bar number of the current bar plus the offset; throws
  // "Series Bar Number out of Range: %d" (and sets no value) outside the chart.
  int32_t BarNumber() {
    const int64_t b = int64_t(CurrentBar) + Offset;
    if (b < FirstBar || b > LastBar) OutOfRange(b);
    return int32_t(b + 1);
  }
  // The price of bar BarNumber by price-type code (0 open ... 7 typical, 8 date-time, 9 time of
  // day to the millisecond); 0 for any other code.
  double PriceValue(int type);
  // A new series of the chart's real bar count in the first empty slot; its slot number.
  int AddSeries();
  void FreeSeries(int slot);
  TPriceArray& Series(int slot) { return *slots_[size_t(slot)]; }
  void ResetSeries();
  // (first valid index - 1) - last bar: the offset from the last bar of the first valid bar.
  int32_t FirstValidSpan() const { return (FirstValidIndex - 1) - LastBar; }

  TChart* Chart = nullptr;
  int32_t CurrentBar = 0;  // 0-based index into the real bars
  bool BarMoved = false;
  int32_t Offset = 0;
  int32_t LastBar = -1;
  int32_t FirstBar = 0;
  int32_t FirstValidIndex = 0;
  bool NoValue = false;
  uint64_t Binding = 0;  // counts the bindings

 private:
  [[noreturn]] void OutOfRange(int64_t b);
  std::vector<std::unique_ptr<TPriceArray>> slots_;
};

// ---- The table ----

struct TFormulaEntry {
  std::string Name;
  std::shared_ptr<TFormula> Formula;
  uint64_t Rank = 0;  // grows with every entry added: the entries are in its order
};

class TVariables {
 public:
  // The built-in functions and the constants; Studies (not owned) answers the bar tests and day
  // studies of the built-ins and must outlive the table.
  explicit TVariables(const IFormulaStudies& studies);
  ~TVariables();
  TVariables(const TVariables&) = delete;
  TVariables& operator=(const TVariables&) = delete;

  // "name = definition" (split at the first "=", spaces removed from the name).
  TFormula* DefineFormula(const std::string& text);
  // Defines or redefines a formula; a failed definition changes nothing (an existing formula
  // keeps its tokens, a new name is removed) and raises its error after showing it.
  TFormula* SetFormula(const std::string& name, const std::string& definition);
  // The two forms of the formula file loader: "name: definition".
  TFormula* DefineFileFormula(const std::string& text);
  TFormula* DefinePartFormula(const std::string& text, const std::string& fileFormulaName);

  void SetChart(TChart* chart);
  TChart* GetChart() const;
  bool WasBound() const { return series_ != nullptr; }
  TSeriesManager* SeriesManager() const { return series_.get(); }

  // Deletes the formula with its entries X, X( and X# and a formula file's parts; references to
  // it raise the token error from then on.
  void DeleteFormula(TFormula* formula);
  void ClearUserFormulas();

  TFormulaEdit& Loader() { return *loader_; }
  const IFormulaStudies& Studies() const { return *studies_; }

  int Count() const { return int(entries_.size()); }
  const std::string& Name(int i) const { return entries_[size_t(i)].Name; }
  TFormula* Formula(int i) const { return entries_[size_t(i)].Formula.get(); }
  // The entry of the name (compared without regard to case); -1 when there is none.
  int IndexOfName(std::string_view name) const;
  TFormula* Find(std::string_view name) const;
  // The first entry holding the formula; -1 when none does.
  int IndexOfFormula(const TFormula* formula) const;
  // The name of the first entry holding the formula; empty when none does.
  std::string NameOf(const TFormula* formula) const;
  // The name of the search list (the entries, then the constants) that Prefix followed by Text
  // begins with, by the longest-prefix rule (LongestPrefixMatch): its place in that list (at
  // Count() or above for a constant), -1 when none. Length is the name's length.
  int MatchName(std::string_view prefix, std::string_view text, size_t& length) const;

  int BuiltInCount = 0;
  std::string PartPrefix;
  char Separator = '=';
  // Whether a definition that does not parse shows its message at once; a reader of a file
  // turns it off while it defines, to say the error itself with the file and the place in it.
  bool ShowParseErrors = true;

  // ---- What the parser and the built-ins use ----
  struct TConstantEntry {
    std::string Name;
    double Value;
  };
  const std::vector<TConstantEntry>& Constants() const { return constants_; }
  int AddEntry(const std::string& name, std::shared_ptr<TFormula> formula);
  void RenameEntry(int i, const std::string& name);
  void RemoveEntry(int i);
  // Shows a message once per binding and per run over a chart.
  void ShowOnce(const std::string& text);
  void ForgetShownMessages() { shown_.clear(); }
  int EvaluationDepth = 0;  // nesting of formula evaluations now

  // ---- The run: one evaluation from outside, with what it evaluates in turn ----
  // The most steps (tokens read, formulas and bars visited) a run may take before it stops with
  // "The formula takes too long: N steps".
  uint64_t StepBudget = 10'000'000;
  // A new run: no steps taken, no values known. Evaluate begins one when called from outside.
  void BeginRun();
  // Takes N steps of the budget; throws past it.
  void CountSteps(uint64_t n);
  // The named formula at the position: computed at its first reference in the run, read back at
  // the others, leaving the position as its computation left it.
  double EvaluateOnce(TFormula& formula, TSeriesManager& sm);

 private:
  TFormula* DefineSplit(const std::string& text, char separator, const std::string& namePrefix);
  void Renumber(int from);
  void MarkForRecalculation(TFormula* formula);
  // The place of a rank in the search list.
  int PlaceOfRank(uint64_t rank) const;
  // Entry I no longer holds its formula.
  void ReleaseFormula(size_t i);

  std::vector<TFormulaEntry> entries_;
  // The names by prefix; the constants rank after every entry.
  TNameIndex names_;
  uint64_t nextRank_ = 0;
  // The ranks of the entries holding each formula (a defined series is held by two).
  std::unordered_map<const TFormula*, std::vector<uint64_t>> holders_;
  std::vector<TConstantEntry> constants_;
  std::unique_ptr<TSeriesManager> series_;
  std::unique_ptr<TFormulaEdit> loader_;
  const IFormulaStudies* studies_;
  std::vector<std::string> shown_;
  uint64_t markPass_ = 0;  // numbers the passes of SetChart's marking

  // The position a named formula was computed at, and what the computation gave and left.
  struct TRunKey {
    const TFormula* Formula;
    int32_t Bar;
    int32_t Offset;
    uint8_t Flags;  // 1 no value, 2 bar moved
    bool operator==(const TRunKey&) const = default;
  };
  struct TRunKeyHash {
    size_t operator()(const TRunKey& k) const;
  };
  struct TRunValue {
    double Value;
    int32_t CurrentBar, Offset, FirstValidIndex;
    bool NoValue, BarMoved;
  };
  static constexpr size_t kMaxRunValues = size_t(1) << 20;
  std::unordered_map<TRunKey, TRunValue, TRunKeyHash> runValues_;
  uint64_t runBinding_ = 0;  // the binding the values were computed under
  uint64_t steps_ = 0;
};

// Evaluates the formula on the chart's bars from the series manager's first valid index on and
// adds a hit (code 1, 1-based bar number) for each bar where it is not 0; true when there was
// at least one. An evaluation error at a bar asks whether to quit.
bool RunFormulaOverChart(TFormula& formula, THits& hits);
// The same; the question names the formula ("Name: error"), and Stopped tells whether the user
// ended the run at an error.
bool RunFormulaOverChart(TFormula& formula, THits& hits, const std::string& name, bool& stopped);

// Loads every formula file of the folder into the table; throws "Chart Assignment needed first"
// when the table was never bound.
void LoadFormulaFiles(TVariables& table, const std::string& folder);

}  // namespace vx
