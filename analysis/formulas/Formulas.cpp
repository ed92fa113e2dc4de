/*
 * Turns formula definitions into step lists, evaluates them at a chart position, and keeps the
 * table that finds formulas by name. A definition passes from a Define method through DefineSplit
 * to SetFormula and the parser; Evaluate then runs the steps on a value stack and follows
 * references into other formulas. Evaluations through one table share its position (current bar,
 * offset, no-value mark), its step count and its values known in the run. SetChart must bind a
 * chart before a formula can run over bars, and RunFormulaOverChart starts from the first valid
 * bar that an earlier evaluation left. Failures are exceptions, and a definition that fails to
 * parse leaves the former one in force.
 */
#include "analysis/formulas/Formulas.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis/formulas/FormulaEdit.h"
#include "analysis/formulas/FormulaFunctions.h"
#include "analysis/formulas/FormulaParser.h"
#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/FuncClasses.h"
#include "core/chart/Charts.h"
#include "core/chart/Prices.h"
#include "core/dates/DateParts.h"
#include "core/indicators/IndicatorCalls.h"
#include "core/services/MessagePrompt.h"
#include "core/studies/FormulaStudies.h"
#include "core/studies/Studies.h"
#include "core/text/ComUtils.h"

namespace vx {

// Raised for a formula that was never parsed, a reference whose target is gone, or an operator
// that finds fewer than two values.
const char* const kTokenErrorText = "formula error: Formula Token Error.";
const char* const kStackNotEmptyText = "formula error: Stack not empty.";
const char* const kNestingTooDeepText = "formula error: Formula nesting too deep.";

namespace {

// The constants come after every entry in the search list.
constexpr uint64_t kConstantRank = uint64_t(1) << 62;
// Evaluations nest through references, calls and arguments; past this depth a formula is taken
// as runaway rather than overflowing the machine stack.
constexpr int kMaxEvaluationDepth = 4096;
// Calls nested in the arguments of calls.
constexpr int kMaxCallNesting = 256;
// Cuts only the part of a definition that follows the ">>" mark in a message; the text before the
// mark is shown in full.
constexpr int kMaxMarkedCharacters = 999;

// ---- Errors ----

[[noreturn]] void ThrowTokenError() { throw std::runtime_error(kTokenErrorText); }

}  // namespace

// The base class receives the definition itself as the message, because ParseErrorMessage reads
// what() back as the text in which to place its mark.
EParseError::EParseError(const std::string& definition, int code, std::string rest)
    : EReportedError(definition), ErrorCode(code), Rest(std::move(rest)) {}

// With one required argument and no argument text, a name F gives "F needs 1 argument"; with two
// and the text "a", it gives "F needs 2 arguments: a".
EParamsIncorrect::EParamsIncorrect(const std::string& name, int required,
                                   const std::string& arguments)
    : std::runtime_error(name + " needs " + std::to_string(required) +
                         (required == 1 ? " argument" : " arguments") +
                         (arguments.empty() ? std::string() : ": " + arguments)) {}

EBarOutOfRange::EBarOutOfRange(int64_t bar)
    : std::runtime_error("Series Bar Number out of Range: " + std::to_string(bar)), Bar(bar) {}

// The texts end with a line break because ParseErrorMessage appends the marked definition directly
// after them.
std::string ParseErrorText(int code) {
  switch (code) {
    case 1:
      return "An operator was expected.  See if a keyword or operator or ',' is missing\r\n";
    case 2:
      return "The next word or symbol was not recognized as an operator, keyword or variable\r\n";
    case 3:
      return "Parentheses don't match.  Try adding or removing a parenthesis.\r\n";
    case 4:
      return "A circular reference was found.  That is a variable defined by itself.\r\n";
    case 5:
      return "RPN Conversion failure.  This is a system error.  Please notify cusomer service.\r\n";
    case 6:
      return "Formula Execution failure.  This is a system error.  Please notify cusomer "
             "service.\r\n";
    case 7:
      return "Too many or too few parameters for function. Be sure to separate parameters with a "
             "','\r\n";
    case 8:
      return "A formula can't begin with an operator.\r\n";
    default:
      return "Undefined\r\n";
  }
}

// Puts ">>" where the parser stopped. The rest is measured in non-space characters, since the
// definition may still hold blanks that the rest lacks. For "Close + Foo Bar" and the rest
// "FooBar", six characters are counted back, the blank between them is stepped over, and the
// result is "Close + >>Foo Bar". An empty rest puts the mark at the very end.
std::string ParseErrorMessage(const EParseError& error) {
  const std::string definition = error.what();
  // Walk back from the end over as many non-space characters as the rest holds.
  size_t pos = definition.size();
  size_t left = error.Rest.size();
  while (left > 0 && pos > 0) {
    --pos;
    if (definition[pos] != ' ') --left;
  }
  std::string tail = definition.substr(pos);
  if (tail.size() > kMaxMarkedCharacters) tail.resize(kMaxMarkedCharacters);
  // A text carried by the error itself takes the place of the general text for its code.
  const std::string text = error.Text.empty() ? ParseErrorText(error.ErrorCode) : error.Text + "\r\n";
  return text + definition.substr(0, pos) + ">>" + tail;
}

void ShowParseError(const EParseError& error) { ShowMessageBox(ParseErrorMessage(error)); }

// ---- Tokens ----

namespace {

[[noreturn]] void ThrowNotFinite(double v) {
  throw std::runtime_error(std::isnan(v) ? "Invalid floating point operation"
                                         : "Floating point overflow");
}

// Keeps infinities and NaN out of the results of the arithmetic operators. Raising 10 to 400 is
// reported as an overflow, and raising -8 to 0.5, which gives NaN, as an invalid operation.
double Checked(double v) {
  if (!std::isfinite(v)) ThrowNotFinite(v);
  return v;
}

// trunc(v) as a 64-bit integer; values past its range are an error.
int64_t TruncTo64(double v) {
  const double t = std::trunc(v);
  // Both bounds are powers of two that a double holds exactly. The upper one is excluded because
  // 2^63 itself does not fit, and the negated test also rejects NaN, for which every comparison is
  // false.
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
    throw std::runtime_error("Integer overflow");
  return static_cast<int64_t>(t);
}

// trunc(L) mod trunc(R) with the sign of L.
double ModOf(double r, double l) {
  // Both sides are truncated before the division: -7.9 Mod 3.2 becomes -7 mod 3, which is -1. A
  // divisor between -1 and 1 truncates to 0 and so raises the division error.
  const int64_t a = TruncTo64(l), b = TruncTo64(r);
  if (b == 0) throw std::runtime_error("Division by zero");
  if (b == -1) return 0;  // also for the smallest integer, whose quotient would overflow
  return double(a % b);
}

// Fixes code and precedence at compile time, so that each operator is a type of its own that
// MakeToken can create without arguments. Comparisons and logical operators share precedence 1
// with + and -; *, /, ^ and Mod have 2.
template <TOperatorCode C, int P>
class TOperatorOf : public TOperator {
 public:
  TOperatorOf() : TOperator(P, C) {}
};
using TAdd = TOperatorOf<ocAdd, 1>;
using TSubtract = TOperatorOf<ocSubtract, 1>;
using TMultiply = TOperatorOf<ocMultiply, 2>;
using TDivide = TOperatorOf<ocDivide, 2>;
using TRaise = TOperatorOf<ocRaise, 2>;
using TMod = TOperatorOf<ocMod, 2>;
using TEqual = TOperatorOf<ocEqual, 1>;
using TNEQ = TOperatorOf<ocNEQ, 1>;
using TGT = TOperatorOf<ocGT, 1>;
using TLT = TOperatorOf<ocLT, 1>;
using TLTEQ = TOperatorOf<ocLTEQ, 1>;
using TGTEQ = TOperatorOf<ocGTEQ, 1>;
using TAnd = TOperatorOf<ocAnd, 1>;
using TOr = TOperatorOf<ocOr, 1>;
using TXOr = TOperatorOf<ocXOr, 1>;

// One plain function per token type, so that the keyword table can store how to create a token as
// a simple pointer.
template <class T>
std::unique_ptr<TCustomFormulaToken> MakeToken() {
  return std::make_unique<T>();
}

}  // namespace

// The right operand comes first, in the order in which values leave the stack. Comparisons and
// logical operators answer 1 or 0, and any value other than 0 counts as true.
double TOperator::ApplyOperator(TOperatorCode code, double r, double l) {
  switch (code) {
    case ocAdd: return Checked(l + r);
    case ocSubtract: return Checked(l - r);
    case ocMultiply: return Checked(l * r);
    case ocDivide:
      // Tested before dividing, so that a zero divisor has its own message; 0/0 would otherwise be
      // reported as an invalid operation and 1/0 as an overflow.
      if (r == 0) throw std::runtime_error("Floating point division by zero");
      return Checked(l / r);
    case ocRaise: return Checked(std::pow(l, r));
    case ocMod: return ModOf(r, l);
    case ocEqual: return l == r ? 1 : 0;
    case ocNEQ: return l != r ? 1 : 0;
    case ocGT: return l > r ? 1 : 0;
    case ocLT: return l < r ? 1 : 0;
    case ocLTEQ: return l <= r ? 1 : 0;
    case ocGTEQ: return l >= r ? 1 : 0;
    case ocAnd: return l != 0 && r != 0 ? 1 : 0;
    case ocOr: return l != 0 || r != 0 ? 1 : 0;
    case ocXOr: return (l != 0) != (r != 0) ? 1 : 0;
  }
  return 0;
}

// Refers to a formula that lives elsewhere; the reference enters itself in the target's list of
// dependants but does not own the target.
TFormulaVar::TFormulaVar(TFormula* owner, TFormula* target)
    : TCustomFormulaToken(tkFormulaVar, 0), OwnerFormula(owner) {
  Link(target);
}

TFormulaVar::TFormulaVar(TFormula* owner, std::unique_ptr<TFormula> ownedTarget)
    : TCustomFormulaToken(tkFormulaVar, 0), OwnerFormula(owner), owned_(std::move(ownedTarget)) {
  // Links through the member, since the parameter was emptied by the move.
  Link(owned_.get());
}

// The destructor body runs before the members are destroyed, so an owned target no longer lists
// this reference when it is freed in its turn.
TFormulaVar::~TFormulaVar() { Unlink(); }

// Puts the reference at the head of the target's doubly linked list of dependants. The links lie
// in the references themselves, so linking and unlinking take constant time. The reference must
// not be in a list already, or its old neighbours would keep pointing at it.
void TFormulaVar::Link(TFormula* target) {
  target_ = target;
  if (!target) return;
  prev_ = nullptr;
  next_ = target->dependants_;
  if (next_) next_->prev_ = this;
  target->dependants_ = this;
}

// A reference without a predecessor is the head of the list, so the target's head moves on
// instead. Clearing the target makes a second call do nothing.
void TFormulaVar::Unlink() {
  if (!target_) return;
  if (prev_)
    prev_->next_ = next_;
  else
    target_->dependants_ = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
  target_ = nullptr;
}

// With null the reference stays in its formula but leads nowhere, and evaluating it raises the
// token error.
void TFormulaVar::Retarget(TFormula* target) {
  Unlink();
  Link(target);
}

TKeyWords::TKeyWords() {
  const std::pair<const char*, std::unique_ptr<TCustomFormulaToken> (*)()> table[] = {
      {"+", &MakeToken<TAdd>},        {"-", &MakeToken<TSubtract>},
      {"*", &MakeToken<TMultiply>},   {"/", &MakeToken<TDivide>},
      {"^", &MakeToken<TRaise>},      {"Mod", &MakeToken<TMod>},
      {"=", &MakeToken<TEqual>},      {"EQ", &MakeToken<TEqual>},
      {"NEQ", &MakeToken<TNEQ>},      {"<>", &MakeToken<TNEQ>},
      {"GT", &MakeToken<TGT>},        {">", &MakeToken<TGT>},
      {"LT", &MakeToken<TLT>},        {"<", &MakeToken<TLT>},
      {"LTEQ", &MakeToken<TLTEQ>},    {"<=", &MakeToken<TLTEQ>},
      {"GTEQ", &MakeToken<TGTEQ>},    {">=", &MakeToken<TGTEQ>},
      {"AND", &MakeToken<TAnd>},      {"OR", &MakeToken<TOr>},
      {"XOR", &MakeToken<TXOr>},      {"(", &MakeToken<TLeftParen>},
      {")", &MakeToken<TRightParen>}, {"~", &MakeToken<TNullToken>},
      {",", &MakeToken<TEndParam>},
  };
  for (const auto& [text, make] : table) {
    // A token is created only to read its kind, code and precedence, so that the table above need
    // not repeat them; it is dropped at the end of the pass.
    const std::unique_ptr<TCustomFormulaToken> token = make();
    const bool isOperator = token->Kind == tkOperator;
    const auto* op = isOperator ? static_cast<const TOperator*>(token.get()) : nullptr;
    // For parentheses, the comma and "~" the code ocAdd is only a filler, so the operator flag has
    // to be checked before the code is used.
    entries_.push_back({text, make, isOperator, token->Kind, op ? op->Code : ocAdd,
                        op ? op->Precedence : 0});
  }
  // Sorting must come before the index is filled: the index stores positions in this list, and
  // Match uses them to reach the entries.
  std::sort(entries_.begin(), entries_.end(), [](const TEntry& a, const TEntry& b) {
    return CompareNoCase(a.Text, b.Text) < 0;
  });
  for (size_t i = 0; i < entries_.size(); ++i) index_.Insert(entries_[i].Text, i);
}

const TKeyWords& TKeyWords::Instance() {
  static const TKeyWords keywords;
  return keywords;
}

// The pointer returned leads into the keyword list, which stays unchanged once built; null means
// that no keyword matched.
const TKeyWords::TEntry* TKeyWords::Match(std::string_view text) const {
  size_t length = 0;
  const TNameIndex::TRank i = index_.LongestPrefix(std::string_view(), text, length);
  return i == TNameIndex::kNone ? nullptr : &entries_[size_t(i)];
}

// ---- Formulas ----

TFormula::TFormula(TVariables* owner, int index, uint8_t kind)
    : Index(index), Kind(kind), Owner(owner) {}

TFormula::~TFormula() {
  // References from elsewhere raise the token error from now on.
  while (dependants_) {
    // Unlinking moves the head of the list on to the next reference, which is what ends the loop.
    TFormulaVar* d = dependants_;
    d->Unlink();
  }
  ClearTokens();
}

void TFormula::ClearTokens() {
  // The steps go first because they hold plain pointers to references that are freed with the
  // tokens.
  steps_.clear();
  // Last first: argument formulas are freed before the call they belong to.
  while (!Tokens.empty()) Tokens.pop_back();
  stack_.clear();
  constant_ = false;
}

// Sizes the stack by playing the steps through: an operator takes two values and leaves one, any
// other step adds one. For the steps a b c * + the depth runs 1, 2, 3, 2, 1, so three places are
// reserved. EvaluateTokens relies on this size, as it writes through a bare pointer without
// checking the upper end.
void TFormula::SetSteps(std::vector<TStep> steps) {
  steps_ = std::move(steps);
  int depth = 0, most = 0;
  for (const TStep& step : steps_) {
    depth += step.Kind == skOperator ? -1 : 1;
    most = std::max(most, depth);
  }
  stack_.assign(size_t(std::max(most, 1)), 0.0);
  // Marks a formula that is a single literal, whose value can be given without running any step.
  constant_ = steps_.size() == 1 && steps_[0].Kind == skLiteral;
}

// Hands the steps over and leaves the formula without stack or constant mark; SetSteps rebuilds
// both from the same steps. The tokens have to be kept alive as long as the steps taken.
std::vector<TFormula::TStep> TFormula::TakeSteps() {
  std::vector<TStep> steps = std::move(steps_);
  steps_.clear();
  stack_.clear();
  constant_ = false;
  return steps;
}

// True also for a call without arguments. An argument that has an Implementation or a Function is
// computed by code, so a literal among its steps would prove nothing.
bool TFormula::ArgumentsAreConstant() const {
  for (const auto& t : Tokens) {
    if (t->Kind != tkFormulaVar) return false;
    const TFormula* a = static_cast<const TFormulaVar*>(t.get())->Target();
    if (!a || !a->constant_ || a->Implementation || a->Function) return false;
  }
  return true;
}

// Gives the value of the call's argument at a zero-based position. The tokens of a call are
// references to its argument formulas, so any other kind of token there is an error.
double TFormula::Argument(int i) {
  if (i < 0 || i >= int(Tokens.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  if (Tokens[size_t(i)]->Kind != tkFormulaVar) ThrowTokenError();
  auto* v = static_cast<TFormulaVar*>(Tokens[size_t(i)].get());
  TFormula* target = v->Target();
  if (!target) ThrowTokenError();
  if (target->constant_ && !target->Implementation) {
    // A number or constant argument: what its evaluation would do, without the stack.
    if (TSeriesManager* sm = Owner->SeriesManager()) sm->FirstValidIndex = 1;
    // The position and the formula are left as EvaluateTokens leaves them for a constant, so the
    // caller cannot tell which path was taken; only the step count and the depth are untouched.
    target->FirstValidBar = 1;
    target->NeedsRecalculation = false;
    return target->Value = target->steps_[0].Value;
  }
  return target->Evaluate();
}

double TFormula::Evaluate() {
  int& depth = Owner->EvaluationDepth;
  // Depth 0 means a call from outside, which starts a new run with a fresh step count and no known
  // values. Nested evaluations join that run and draw on the same budget.
  if (depth == 0) Owner->BeginRun();
  if (depth >= kMaxEvaluationDepth) throw std::runtime_error(kNestingTooDeepText);
  // May throw, so it stands before the depth is raised: from the increment on, the guard takes the
  // depth back on every way out.
  Owner->CountSteps(1);
  ++depth;
  struct TDepth {
    int& d;
    ~TDepth() { --d; }
  } guard{depth};
  // Function goes before Implementation, and both go before the tokens. When any of them throws,
  // Value and the recalculation mark keep their former state.
  const double v = Function         ? Function(*this)
                   : Implementation ? Implementation->Call(*this)
                                    : EvaluateTokens();
  Value = v;
  NeedsRecalculation = false;
  return v;
}

double TFormula::EvaluateTokens() {
  if (!Parsed) ThrowTokenError();
  TSeriesManager* sm = Owner->SeriesManager();
  if (sm) sm->FirstValidIndex = 1;
  if (constant_) {
    FirstValidBar = 1;
    return steps_[0].Value;
  }
  // Charges the whole list at once, besides the one step that Evaluate counts: three steps cost
  // four in all.
  Owner->CountSteps(steps_.size());
  double* const base = stack_.data();
  double* top = base;
  // Every read moves the position and so clears the mark of a read before it that had no
  // value: the mark is gathered over the operands, and the formula has no value when any of
  // them had none.
  bool missing = sm && sm->NoValue;
  // Runs the steps from left to right. For 12 10 - 4 / the stack holds 12 and 10, then 2, then 2
  // and 4, and finally 0.5.
  for (const TStep& step : steps_) {
    switch (step.Kind) {
      case skLiteral:
        *top++ = step.Value;
        break;
      // Calls the function directly instead of through Evaluate, so neither the depth nor the
      // built-in's Value changes here.
      case skBuiltIn:
        *top++ = step.BuiltIn->Function(*step.BuiltIn);
        missing = missing || (sm && sm->NoValue);
        break;
      case skReference: {
        TFormulaVar* v = step.Var;
        TFormula* target = v->Target();
        // The target is null once its formula was destroyed or the reference was retargeted to
        // nothing.
        if (!target) ThrowTokenError();
        if (target->Function) {
          // A built-in call: its arguments nest at most as deep as calls may be written, and
          // what they refer to counts its own depth.
          *top++ = target->Function(*target);
          missing = missing || (sm && sm->NoValue);
          break;
        }
        // A named formula is computed once at a position in a run: formulas that use the one
        // before more than once cost their length, not a power of it.
        double x = sm && target->IsNamedFormula() ? Owner->EvaluateOnce(*target, *sm)
                                                  : target->Evaluate();
        // A defined series met for the first time moves its references to the series.
        if (v->Target() != target) {
          // The first value belonged to the former target, so it is dropped and the new target is
          // evaluated.
          if (!v->Target()) ThrowTokenError();
          x = v->Target()->Evaluate();
        }
        *top++ = x;
        missing = missing || (sm && sm->NoValue);
        break;
      }
      case skOperator: {
        if (top - base < 2) ThrowTokenError();
        // The right operand was pushed last and is taken off; the left one stays in place and is
        // overwritten by the result.
        const double r = *--top;
        const double l = top[-1];
        double x;
        // Comparisons and logical operators cannot fail and are worked out on the spot; arithmetic
        // goes to ApplyOperator for its checks on zero divisors and non-finite results.
        switch (step.Code) {
          case ocGT: x = l > r; break;
          case ocLT: x = l < r; break;
          case ocGTEQ: x = l >= r; break;
          case ocLTEQ: x = l <= r; break;
          case ocEqual: x = l == r; break;
          case ocNEQ: x = l != r; break;
          case ocAnd: x = l != 0 && r != 0; break;
          case ocOr: x = l != 0 || r != 0; break;
          default: x = TOperator::ApplyOperator(step.Code, r, l);
        }
        top[-1] = x;
        break;
      }
      default:
        ThrowTokenError();
    }
  }
  // A complete formula leaves exactly one value. Two operands with no operator between them would
  // leave two.
  if (top - base != 1) throw std::runtime_error(kStackNotEmptyText);
  // Written back at the end, because reads within the loop may have cleared the mark that an
  // earlier operand set.
  if (sm) sm->NoValue = missing;
  FirstValidBar = std::max(sm ? sm->FirstValidIndex : 1, 1);
  return base[0];
}

// ---- The evaluation position ----

void TSeriesManager::Bind(TChart* chart) {
  Chart = chart;
  Offset = 0;
  FirstBar = 0;
  // Without a chart the last bar is -1, so the range from 0 is empty.
  LastBar = (chart ? chart->GetRealBarCount() : 0) - 1;
  CurrentBar = LastBar;
  NoValue = false;
  // Tells EvaluateOnce that values stored under the former binding no longer apply, even when the
  // same chart is bound again.
  ++Binding;
}

// A bar before the first one leaves the position where it was and sets the no-value mark, which a
// valid move clears again. The move is noted in both cases.
void TSeriesManager::SetCurrentBar(int32_t i) {
  if (i < FirstBar) {
    NoValue = true;
  } else {
    CurrentBar = i;
    NoValue = false;
  }
  BarMoved = true;
}

void TSeriesManager::OutOfRange(int64_t b) {
  // Set before the throw, because RunFormulaOverChart tells by this mark that a bar should be
  // passed over quietly rather than shown to the user as an error.
  NoValue = true;
  throw EBarOutOfRange(b);
}

// A type outside 0 to 9 gives 0 rather than an error. Types 6 and 7 are averages: low 9, high 12
// and close 12 give 10.5 and 11.
double TSeriesManager::PriceValue(int type) {
  const int32_t bar = BarNumber();
  if (type < 0 || type > 9) return 0;
  const TBar& b = Chart->BarList->GetBar(bar);
  switch (type) {
    case 0: return b.Open;
    case 1: return b.High;
    case 2: return b.Low;
    case 3: return b.Close;
    case 4: return b.OpenInterest;
    case 5: return b.Volume;
    case 6: return (b.Low + b.High) * 0.5f;
    case 7: return (b.Low + b.High + b.Close) / 3.0f;
    case 8: return b.Date;
    default: {
      // To the millisecond, as a time literal of the same clock time reads.
      int64_t ms = std::llround(TimePart(b.Date) * 86'400'000.0);
      // Rounding can reach the next midnight: 23:59:59.9996 becomes 86,400,000 ms, which is turned
      // to 0 so that the result stays below one day.
      if (ms >= 86'400'000) ms -= 86'400'000;
      return double(ms) / 86'400'000.0;
    }
  }
}

// Takes the first free slot before adding one, with an array sized to the chart's bars, or to none
// without a chart. The caller keeps the slot number and gives it back through FreeSeries.
int TSeriesManager::AddSeries() {
  const int32_t count = Chart ? Chart->GetRealBarCount() : 0;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i]) {
      slots_[i] = std::make_unique<TPriceArray>(count);
      return int(i);
    }
  slots_.push_back(std::make_unique<TPriceArray>(count));
  return int(slots_.size() - 1);
}

// Empties the slot without removing it, so that the numbers of the other slots stay valid. A
// number outside the list is ignored.
void TSeriesManager::FreeSeries(int slot) {
  if (slot >= 0 && size_t(slot) < slots_.size()) slots_[size_t(slot)].reset();
}

// Replaces the arrays but keeps their slot numbers, so holders of a number go on working while a
// pointer to an old array would dangle.
void TSeriesManager::ResetSeries() {
  const int32_t count = Chart ? Chart->GetRealBarCount() : 0;
  for (auto& s : slots_)
    if (s) s = std::make_unique<TPriceArray>(count);
}

// ---- The table ----

TVariables::TVariables(const IFormulaStudies& studies) : studies_(&studies) {
  // Several names share a number: High, Yesterday, Exponential and Up are all 1. What a number
  // means depends on where it is used.
  constants_ = {{"Open", 0},      {"High", 1},    {"Low", 2},          {"Close", 3},
                {"Volume", 4},    {"OpenInterest", 5}, {"O", 0},       {"H", 1},
                {"L", 2},         {"C", 3},       {"V", 4},            {"OPI", 5},
                {"HL", 6},        {"HLC", 7},     {"HLAvg", 6},        {"HLCAvg", 7},
                {"Date", 8},      {"Time", 9},    {"Today", 0},
                // Bars back: yesterday is one bar back, tomorrow one bar ahead.
                {"Yesterday", 1}, {"Tomorrow", -1}, {"Simple", 0},     {"Exponential", 1},
                {"SI", 0},        {"EX", 1},      {"Either", 0},       {"Up", 1},
                {"Dn", 2},        {"Signed", 3},  {"Raw", 0},          {"Avg1", 1},
                {"Avg2", 2}};
  for (size_t k = 0; k < constants_.size(); ++k)
    names_.Insert(constants_[k].Name, kConstantRank + k);
  RegisterBuiltIns(*this);
  // Taken directly after the registration: an entry whose place is below this count is treated as
  // built in from here on, and later entries are the user's.
  BuiltInCount = Count();
  loader_ = std::make_unique<TFormulaEdit>(*this);
}

TVariables::~TVariables() {
  // The loader was created with a reference to this table, so it goes while the table is still
  // whole.
  loader_.reset();
  // Formulas before the series: function objects give their series slots back.
  while (!entries_.empty()) entries_.pop_back();
  series_.reset();
}

// ---- The run ----

const char* const kTooLongText = "The formula takes too long: ";

size_t TVariables::TRunKeyHash::operator()(const TRunKey& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.Formula);
  h = h * 0x9E3779B97F4A7C15ull ^ uint32_t(k.Bar);
  // The two flags fill the lowest two bits and the offset is shifted past them, so they do not
  // overlap. The cast to 32 bits keeps a negative offset from filling the upper half with ones.
  h = h * 0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(k.Offset)) << 2 | k.Flags);
  return size_t(h ^ (h >> 29));
}

// Resets the step count for each outermost evaluation and forgets the values known from the last
// one.
void TVariables::BeginRun() {
  steps_ = 0;
  if (runValues_.empty()) return;
  runValues_.clear();
  // A run that met many positions leaves no large table behind for the next one to clear.
  if (runValues_.bucket_count() > 4096) runValues_ = decltype(runValues_)();
}

// Bounds the work of one run. The budget itself may be used up in full: with a budget of 100 the
// 101st step throws.
void TVariables::CountSteps(uint64_t n) {
  steps_ += n;
  if (steps_ > StepBudget)
    throw std::runtime_error(kTooLongText + std::to_string(StepBudget) + " steps");
}

// Evaluates a named formula, or gives back the value it had at the same position in this run. The
// key is built before the evaluation, because evaluating may change the position it describes.
double TVariables::EvaluateOnce(TFormula& formula, TSeriesManager& sm) {
  // A binding made meanwhile (a message box's event loop may run other formulas on the table)
  // leaves nothing of the values known before it.
  if (sm.Binding != runBinding_) {
    runValues_.clear();
    runBinding_ = sm.Binding;
  }
  // What the formula reads of the position besides its bar: a formula that reads no bar leaves
  // the offset and the no-value mark as they came.
  const TRunKey key{&formula, sm.CurrentBar, sm.Offset,
                    uint8_t((sm.NoValue ? 1 : 0) | (sm.BarMoved ? 2 : 0))};
  if (const auto it = runValues_.find(key); it != runValues_.end()) {
    const TRunValue& r = it->second;
    CountSteps(1);
    // Besides the value, the position is set as the evaluation left it, so that the operands that
    // follow see the same state as after a real one.
    sm.CurrentBar = r.CurrentBar;
    sm.Offset = r.Offset;
    sm.FirstValidIndex = r.FirstValidIndex;
    sm.NoValue = r.NoValue;
    sm.BarMoved = r.BarMoved;
    formula.Value = r.Value;
    formula.NeedsRecalculation = false;
    return r.Value;
  }
  // A formula that throws stores nothing and is evaluated again when next met. Once the table is
  // full, further values are simply not kept, which costs time but changes no result.
  const double v = formula.Evaluate();
  if (runValues_.size() < kMaxRunValues)
    runValues_.emplace(key, TRunValue{v, sm.CurrentBar, sm.Offset, sm.FirstValidIndex,
                                      sm.NoValue, sm.BarMoved});
  return v;
}

// ---- The names ----

int TVariables::PlaceOfRank(uint64_t rank) const {
  // Turns a lasting rank into a present place. Ranks only rise and entries are added at the end,
  // so the list stays sorted by rank even with gaps: with ranks 0, 1 and 3 left, rank 3 is at
  // place 2. Constants follow the entries, the fifth of them at Count() + 4. The rank must belong
  // to a present entry, or the place of the next one results.
  if (rank >= kConstantRank) return Count() + int(rank - kConstantRank);
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), rank,
                                   [](const TFormulaEntry& e, uint64_t r) { return e.Rank < r; });
  return int(at - entries_.begin());
}

// Find uses the answer directly as a position in the entries, so it has to be the place of an
// entry and not of a constant.
int TVariables::IndexOfName(std::string_view name) const {
  const uint64_t rank = names_.Exact(name, kConstantRank);
  return rank == TNameIndex::kNone ? -1 : PlaceOfRank(rank);
}

TFormula* TVariables::Find(std::string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? nullptr : entries_[size_t(i)].Formula.get();
}

// The answer can be Count() or more, which stands for a constant; a caller has to tell the two
// apart before reaching into the entries.
int TVariables::MatchName(std::string_view prefix, std::string_view text, size_t& length) const {
  const uint64_t rank = names_.LongestPrefix(prefix, text, length);
  return rank == TNameIndex::kNone ? -1 : PlaceOfRank(rank);
}

// Several entries may hold the same formula. The lowest rank is the one that comes first in the
// list.
int TVariables::IndexOfFormula(const TFormula* formula) const {
  const auto it = holders_.find(formula);
  if (it == holders_.end() || it->second.empty()) return -1;
  return PlaceOfRank(*std::min_element(it->second.begin(), it->second.end()));
}

std::string TVariables::NameOf(const TFormula* formula) const {
  const int i = IndexOfFormula(formula);
  return i < 0 ? std::string() : entries_[size_t(i)].Name;
}

// Records the entry in both lookups, by formula and by name, which must stay in step with the
// list. The formula's Index is not set here, so SetFormula creates the formula with the count
// before the addition.
int TVariables::AddEntry(const std::string& name, std::shared_ptr<TFormula> formula) {
  const uint64_t rank = nextRank_++;
  if (formula) holders_[formula.get()].push_back(rank);
  entries_.push_back({name, std::move(formula), rank});
  names_.Insert(name, rank);
  return int(entries_.size() - 1);
}

void TVariables::RenameEntry(int i, const std::string& name) {
  TFormulaEntry& e = entries_[size_t(i)];
  // Has to come before the new name is stored, as the index finds the old record by its name and
  // rank. The rank, and with it the place, stays the same.
  names_.Erase(e.Name, e.Rank);
  e.Name = name;
  names_.Insert(e.Name, e.Rank);
}

// Lets go of the formula but keeps the entry and its name. The holder record is removed before the
// pointer is reset, since it is keyed by an address that another formula may later receive.
void TVariables::ReleaseFormula(size_t i) {
  TFormulaEntry& e = entries_[i];
  if (!e.Formula) return;
  const auto it = holders_.find(e.Formula.get());
  if (it != holders_.end()) {
    std::erase(it->second, e.Rank);
    if (it->second.empty()) holders_.erase(it);
  }
  e.Formula.reset();
}

void TVariables::RemoveEntry(int i) {
  // Taken out of the list first, so that the formula's destruction sees a consistent table.
  std::shared_ptr<TFormula> f = entries_[size_t(i)].Formula;
  ReleaseFormula(size_t(i));
  names_.Erase(entries_[size_t(i)].Name, entries_[size_t(i)].Rank);
  entries_.erase(entries_.begin() + i);
  // Entries after the removed one have moved down by one, so their formulas need new Index values.
  Renumber(i);
  f.reset();
}

// For a formula held by several entries, the last of them decides its Index.
void TVariables::Renumber(int from) {
  for (size_t k = size_t(from); k < entries_.size(); ++k)
    if (entries_[k].Formula) entries_[k].Formula->Index = int(k);
}

void TVariables::ShowOnce(const std::string& text) {
  if (std::find(shown_.begin(), shown_.end(), text) != shown_.end()) return;
  // Remembered before it is shown, so that the same text raised again while the box is open is not
  // shown twice.
  shown_.push_back(text);
  ShowMessageBox(text);
}

TFormula* TVariables::DefineFormula(const std::string& text) {
  PartPrefix.clear();
  return DefineSplit(text, '=', std::string());
}

TFormula* TVariables::DefineSplit(const std::string& text, char separator,
                                  const std::string& namePrefix) {
  // The separator also names what a definition lacks in the messages.
  const char saved = Separator;
  // SetFormula reads the separator for its messages. The guard brings the former one back on a
  // throw as well.
  Separator = separator;
  struct TRestore {
    char& s;
    char v;
    ~TRestore() { s = v; }
  } restore{Separator, saved};
  // Splits at the first separator only: "A=B=C" defines A as "B=C".
  const size_t at = text.find(separator);
  if (at == std::string::npos) return SetFormula(std::string(), Trim(text));
  std::string name = RemoveChar(text.substr(0, at), ' ');
  // The prefix is left off an empty name, so that SetFormula still recognises that the name is
  // missing.
  if (!name.empty()) name = namePrefix + name;
  return SetFormula(name, Trim(text.substr(at + 1)));
}

TFormula* TVariables::DefineFileFormula(const std::string& text) {
  return DefineSplit(text, ':', std::string());
}

TFormula* TVariables::DefinePartFormula(const std::string& text,
                                        const std::string& fileFormulaName) {
  // Puts the file formula's name in front of the part's own; DeleteFormula later finds the parts
  // by this beginning.
  PartPrefix = std::string(1, kPartPrefixChar) + RemoveChar(fileFormulaName, ' ');
  return DefineSplit(text, ':', PartPrefix);
}

TFormula* TVariables::SetFormula(const std::string& name, const std::string& definition) {
  // The comparison is unsigned so that bytes above 127 count as text and not as control
  // characters.
  const bool blank = std::all_of(definition.begin(), definition.end(),
                                 [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  if (blank || name.empty()) {
    const std::string what = Separator == ':' ? "a colon (:)" : "an equal sign";
    throw std::runtime_error("This formula lacks " + what +
                             (blank ? " or a definition" : " or a name"));
  }
  const int existing = IndexOfName(name);
  // A built-in keeps its meaning: its name cannot be given to a formula.
  if (existing >= 0 && existing < BuiltInCount)
    throw std::runtime_error(name + " is the name of a built-in function.");
  std::shared_ptr<TFormula> f;
  if (existing >= 0) {
    // The same formula object is kept and only its content replaced, so references to it from
    // other formulas remain linked.
    f = entries_[size_t(existing)].Formula;
  } else {
    f = std::make_shared<TFormula>(this, Count(), TFormula::fkUser);
    AddEntry(name, f);
  }
  // The old tokens are set aside rather than freed, both for the way back and because the old
  // steps point to them. The parser needs an empty token list to start with.
  std::vector<std::unique_ptr<TCustomFormulaToken>> old = std::move(f->Tokens);
  std::vector<TFormula::TStep> oldSteps = f->TakeSteps();
  const bool wasParsed = f->Parsed;
  f->Tokens.clear();
  try {
    ParseDefinition(*this, *f, definition);
  } catch (...) {
    // Nothing changes: the partial tokens go, the old ones come back, a new name is removed.
    f->ClearTokens();
    f->Tokens = std::move(old);
    f->Parsed = wasParsed;
    // Also rebuilds the stack and the constant mark, which TakeSteps had cleared.
    if (!oldSteps.empty()) f->SetSteps(std::move(oldSteps));
    if (existing < 0)
      for (int i = Count() - 1; i >= 0; --i)
        if (entries_[size_t(i)].Formula == f) {
          // Found by its formula, so the removal does not depend on the place the entry had before
          // the parse.
          RemoveEntry(i);
          break;
        }
    throw;
  }
  old.clear();
  if (existing >= BuiltInCount && f->Implementation) {
    // A defined series given a definition of its own becomes a plain formula again.
    f->Implementation.reset();
    // Must be cleared too, as Evaluate would otherwise call it instead of running the new tokens.
    f->Function = nullptr;
    f->Kind = TFormula::fkUser;
  }
  f->Parsed = true;
  f->NeedsRecalculation = true;
  return f.get();
}

void TVariables::MarkForRecalculation(TFormula* formula) {
  // The pass number, not a list of the formulas seen: a chart is bound many times a second
  // with thousands of formulas defined, and searching that list grew with their square.
  if (formula->MarkPass == markPass_) return;
  // Set before following the dependants, so that formulas that lead back to this one end the
  // recursion. The caller raises the pass number first, or formulas marked in the last pass would
  // be skipped.
  formula->MarkPass = markPass_;
  formula->NeedsRecalculation = true;
  for (TFormulaVar* d = formula->Dependants(); d; d = d->NextDependant())
    MarkForRecalculation(d->OwnerFormula);
}

void TVariables::SetChart(TChart* chart) {
  if (!series_) series_ = std::make_unique<TSeriesManager>();
  // Bound first, because the series are then sized by the new chart's bar count.
  series_->Bind(chart);
  series_->ResetSeries();
  series_->BarMoved = false;
  shown_.clear();
  ++markPass_;
  // Starts from the user's formulas only; a built-in is marked just when the chain of dependants
  // leads to it.
  for (size_t i = size_t(BuiltInCount); i < entries_.size(); ++i)
    if (entries_[i].Formula) MarkForRecalculation(entries_[i].Formula.get());
}

TChart* TVariables::GetChart() const { return series_ ? series_->Chart : nullptr; }

void TVariables::DeleteFormula(TFormula* formula) {
  const int at = IndexOfFormula(formula);
  if (at < 0) throw std::runtime_error("TVariables.DeleteFormula: index not found for deletion.");
  std::string name = entries_[size_t(at)].Name;
  // Reduces the name to its base, so that deleting "Foo(" also takes "Foo" and "Foo#" with it.
  if (!name.empty() && (name.back() == '(' || name.back() == '#')) name.pop_back();
  for (const std::string& n : {name, name + "(", name + "#"}) {
    const int j = IndexOfName(n);
    if (j < BuiltInCount) continue;  // missing, or a built-in, which stays
    // Holds the formula until the end of the pass, so that its references can still be detached
    // after its entries are gone.
    std::shared_ptr<TFormula> f = entries_[size_t(j)].Formula;
    if (f) {
      f->ClearTokens();
      // The entries before it that hold the same formula.
      if (const auto it = holders_.find(f.get()); it != holders_.end()) {
        std::vector<int> below;
        for (uint64_t rank : it->second)
          if (const int k = PlaceOfRank(rank); k < j) below.push_back(k);
        // The places were gathered first, because releasing a formula changes the holder list that
        // was being read.
        for (int k : below) ReleaseFormula(size_t(k));
      }
      // The parts of a formula file that belong to it, the last first.
      std::vector<int> parts;
      for (uint64_t rank : names_.WithPrefix(std::string(1, kPartPrefixChar) + n))
        if (rank < kConstantRank)
          if (const int k = PlaceOfRank(rank); k >= BuiltInCount) parts.push_back(k);
      // Removing from the highest place down leaves the places still to be removed unchanged.
      std::sort(parts.begin(), parts.end(), std::greater<int>());
      for (int k : parts) RemoveEntry(k);
    }
    // Looked up anew, since removing the parts may have moved the entry.
    const int again = IndexOfName(n);
    if (again >= BuiltInCount) {
      ReleaseFormula(size_t(again));
      RemoveEntry(again);
    }
    // References to it raise the token error from now on.
    if (f)
      while (TFormulaVar* d = f->Dependants()) d->Retarget(nullptr);
  }
}

// Runs from the end, so that a removal does not shift the entries still to come. Built-ins keep
// their entries but lose their tokens and the references to them.
void TVariables::ClearUserFormulas() {
  for (int i = Count() - 1; i >= 0; --i) {
    if (i < BuiltInCount) {
      if (TFormula* f = entries_[size_t(i)].Formula.get()) {
        while (TFormulaVar* d = f->Dependants()) d->Retarget(nullptr);
        f->ClearTokens();
      }
    } else {
      RemoveEntry(i);
    }
  }
}

// ---- Running over a chart ----

bool RunFormulaOverChart(TFormula& formula, THits& hits) {
  bool stopped = false;
  return RunFormulaOverChart(formula, hits, std::string(), stopped);
}

bool RunFormulaOverChart(TFormula& formula, THits& hits, const std::string& name, bool& stopped) {
  stopped = false;
  TVariables& table = *formula.Owner;
  TSeriesManager* sm = table.SeriesManager();
  if (!sm || !sm->Chart) return false;
  const int32_t n = sm->Chart->GetRealBarCount();
  // Taken from the last evaluation, so the caller evaluates the formula once beforehand, as
  // TFormulaStudy::Scan does. With 100 bars and a start of 20, bars 20 to 99 are tested.
  const int32_t start = sm->FirstValidIndex;
  bool found = false;
  if (start <= n - 1) {
    table.ForgetShownMessages();
    TIndicatorOperation operation;  // each library failure is reported once in the run
    for (int32_t i = start; i <= n - 1; ++i) {
      sm->SetCurrentBar(i);
      try {
        // An evaluation from outside any other begins a run of its own, so the step budget applies
        // to each bar and not to the whole chart.
        const double v = formula.Evaluate();
        if (v != 0 && !sm->NoValue) {
          // Positions count from 0 here, while hits are numbered from 1.
          AddHit(hits, i + 1, 1);
          found = true;
        }
      } catch (const std::exception& e) {
        if (sm->NoValue) continue;  // a read outside the chart
        const std::string error = name.empty() ? e.what() : name + ": " + e.what();
        // Any answer but yes goes on with the next bar; the bar that failed gets no hit, and hits
        // found before it stay in the list even when the user stops.
        if (ShowMessageDialog(error + "\r\n" + "Do you want to quit now?", mtWarning,
                              mbYes | mbNo) == mrYes) {
          stopped = true;
          break;
        }
      }
    }
  }
  sm->BarMoved = false;
  // EvaluateTokens starts from this mark, so one left by the last bar would make the next formula
  // seem to have no value.
  sm->NoValue = false;
  return found;
}

void LoadFormulaFiles(TVariables& table, const std::string& folder) {
  if (!table.WasBound()) throw std::runtime_error("Chart Assignment needed first");
  table.Loader().LoadFolder(folder);
}

}  // namespace vx
