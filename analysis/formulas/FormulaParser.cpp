#include "analysis/formulas/FormulaParser.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/Formulas.h"
#include "core/text/ComUtils.h"
#include "platform/datetime/TwoDigitYear.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

constexpr int kMaxCallNesting = 256;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of a group; -1 when the group is empty or too long.
int GroupValue(std::string_view g) {
  if (g.empty() || g.size() > 4) return -1;
  int v = 0;
  for (char c : g) v = v * 10 + (c - '0');
  return v;
}

std::vector<std::string_view> Groups(std::string_view run, char separator) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    const size_t at = run.find(separator, from);
    out.push_back(run.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

}  // namespace

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::optional<double> ReadDateTimeLiteral(std::string_view text, size_t& length,
                                          int referenceYear) {
  // No literal is longer than 10 characters: a longer run is read no further, so that a long
  // run of digits and separators costs its length once, not once per number in it.
  constexpr size_t kLongest = 10;
  size_t n = 0;
  while (n <= kLongest && n < text.size() &&
         (IsDigit(text[n]) || text[n] == '/' || text[n] == ':'))
    ++n;
  if (n > kLongest) return std::nullopt;
  const std::string_view run = text.substr(0, n);
  const auto slashes = std::count(run.begin(), run.end(), '/');
  const auto colons = std::count(run.begin(), run.end(), ':');
  if (slashes == 2 && colons == 0 && n >= 5 && n <= 10) {
    const auto g = Groups(run, '/');
    if (g[2].size() != 2 && g[2].size() != 4) return std::nullopt;
    const int month = GroupValue(g[0]), day = GroupValue(g[1]);
    int year = GroupValue(g[2]);
    std::optional<TDateTime> date;
    if (month >= 0 && day >= 0 && year >= 0) {
      if (g[2].size() == 2)
        year = WidenTwoDigitYear(year, referenceYear);
      date = TryEncodeDate(year, month, day);
    }
    if (!date) throw EConvertError("'" + std::string(run) + "' is not a valid date");
    length = n;
    return *date;
  }
  if ((colons == 1 || colons == 2) && slashes == 0 && n >= 4 && n <= 8) {
    const auto g = Groups(run, ':');
    if (g.back().size() != 2) return std::nullopt;
    size_t len = n;
    int pm = -1;  // -1 no AM/PM, 0 AM, 1 PM
    if (text.size() >= n + 2 && FoldCase(text[n + 1]) == 'M') {
      const char c = FoldCase(text[n]);
      if (c == 'A' || c == 'P') {
        pm = c == 'P';
        len += 2;
      }
    }
    int hour = GroupValue(g[0]);
    const int minute = GroupValue(g[1]);
    const int second = g.size() > 2 ? GroupValue(g[2]) : 0;
    bool ok = hour >= 0 && minute >= 0 && second >= 0;
    if (ok && pm >= 0) {
      ok = hour >= 1 && hour <= 12;
      hour = hour % 12 + (pm ? 12 : 0);
    }
    std::optional<TDateTime> time;
    if (ok) time = TryEncodeTime(hour, minute, second, 0);
    if (!time) throw EConvertError("'" + std::string(text.substr(0, len)) + "' is not a valid time");
    length = len;
    return *time;
  }
  return std::nullopt;
}

std::optional<double> ReadNumberLiteral(std::string_view text, size_t& length) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  std::string digits;
  if ((text[0] == '+' || text[0] == '-') && text.size() > 1 &&
      (IsDigit(text[1]) || text[1] == '.')) {
    if (text[0] == '-') digits += '-';
    i = 1;
  } else if (!IsDigit(text[0]) && text[0] != '.') {
    return std::nullopt;
  }
  bool dot = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] != '.') {
      digits += text[i];
    } else if (!dot) {
      if (digits.empty() || digits == "-") digits += '0';
      digits += '.';
      dot = true;
    }
  }
  length = i;
  if (digits.empty() || digits == "-") return 0.0;
  if (digits.back() == '.') digits += '0';
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return double(float(value));
}

namespace {

// The space-free text of a definition, shared by the parses of its call arguments, with the
// place of the ")" that closes each "(": every argument list is found in one step, however deep
// calls nest.
struct TParseText {
  explicit TParseText(std::string text) : Text(std::move(text)) {
    std::vector<size_t> open;  // into Parens
    for (size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] == '(') {
        open.push_back(Parens.size());
        Parens.push_back({i, std::string::npos});
      } else if (Text[i] == ')' && !open.empty()) {
        Parens[open.back()].second = i;
        open.pop_back();
      }
    }
  }
  // The ")" that closes the "(" at At; npos when none does.
  size_t CloseOf(size_t at) const {
    const auto it = std::lower_bound(Parens.begin(), Parens.end(), std::make_pair(at, size_t(0)));
    return it != Parens.end() && it->first == at ? it->second : std::string::npos;
  }
  std::string Text;
  std::vector<std::pair<size_t, size_t>> Parens;  // "(" and its ")", in the order of the "("
};

// Where a parse gathers its steps: buffers kept from one parse to the next (a parse in progress
// holds its own, so that one started meanwhile, for an argument or a series, takes another), so
// that a definition's steps cost one allocation of their exact size, however many definitions
// a file or an alert list holds.
class TStepBuffer {
 public:
  TStepBuffer() {
    if (!Pool().empty()) {
      steps_ = std::move(Pool().back());
      Pool().pop_back();
    }
  }
  ~TStepBuffer() {
    steps_.clear();
    // A buffer of a long definition is not kept past its parse.
    if (Keeps(steps_)) Pool().push_back(std::move(steps_));
  }
  static bool Keeps(const std::vector<TFormula::TStep>& steps) { return steps.capacity() <= kKept; }
  TStepBuffer(const TStepBuffer&) = delete;
  TStepBuffer& operator=(const TStepBuffer&) = delete;
  std::vector<TFormula::TStep>& operator*() { return steps_; }

 private:
  static constexpr size_t kKept = 4096;
  static std::vector<std::vector<TFormula::TStep>>& Pool() {
    thread_local std::vector<std::vector<TFormula::TStep>> pool;
    return pool;
  }
  std::vector<TFormula::TStep> steps_;
};

// The definition is read from left to right and put in reverse Polish order as it is read (two
// precedence levels, operators of a level taken from left to right): the steps and the reference
// tokens are all it leaves.
class TParser {
 public:
  // Parses Source.Text[Begin, End); Definition is the text as written, for the messages.
  TParser(TVariables& table, TFormula& formula, std::string_view definition,
          const TParseText& source, size_t begin, size_t end, int nesting)
      : table_(table),
        formula_(formula),
        definition_(definition),
        source_(source),
        begin_(begin),
        text_(std::string_view(source.Text).substr(begin, end - begin)),
        nesting_(nesting) {}

  void Run() {
    // Every token takes at least one character: the steps never outgrow the text.
    if (steps_.capacity() <= text_.size()) steps_.reserve(text_.size() + 1);
    pos_ = 0;
    bool expectOperand = true;
    int balance = 0;
    bool wentNegative = false;
    while (pos_ < text_.size()) {
      const std::string_view rest = text_.substr(pos_);
      if (expectOperand) {
        if (Name(rest) || Literal(rest)) {
          expectOperand = false;
          continue;
        }
        const TKeyWords::TEntry* k = TKeyWords::Instance().Match(rest);
        if (!k) Fail(2, rest);
        const bool opens = k->Kind == tkLeftParen;
        if (!opens && k->Kind != tkNullToken) Fail(k->IsOperator && pieces_ == 0 ? 8 : 2, rest);
        Keyword(*k);
        if (opens) ++balance;
        pos_ += k->Text.size();
      } else {
        const TKeyWords::TEntry* k = TKeyWords::Instance().Match(rest);
        if (!k) Fail(1, rest);
        Keyword(*k);
        pos_ += k->Text.size();
        if (k->Kind == tkLeftParen) {
          ++balance;
          expectOperand = true;
        } else if (k->Kind == tkRightParen) {
          if (--balance < 0) wentNegative = true;
        } else {
          expectOperand = true;
        }
      }
      if (pieces_ == 1 && firstIsOperator_) Fail(8, rest);
    }
    if (expectOperand) Fail(2, std::string_view());
    if (balance != 0 || wentNegative) Fail(3, std::string_view());
    if (ReachesItself()) Fail(4, std::string_view());
    while (!ops_.empty()) {
      if (ops_.back().Kind == tkOperator) steps_.push_back(OperatorStep(ops_.back().Code));
      ops_.pop_back();
    }
    formula_.Tokens = std::move(references_);
    if (!TStepBuffer::Keeps(steps_)) {
      // A long definition's steps are handed over as they are, unless most was never taken.
      if (steps_.capacity() - steps_.size() > steps_.size()) steps_.shrink_to_fit();
      formula_.SetSteps(std::move(steps_));
    } else {
      formula_.SetSteps(std::vector<TStep>(steps_.begin(), steps_.end()));
    }
  }

 private:
  using TStep = TFormula::TStep;
  struct TPending {
    TTokenKind Kind;  // tkOperator or tkLeftParen
    TOperatorCode Code;
    int Precedence;
  };

  [[noreturn]] void Fail(int code, std::string_view rest, std::string text = {}) {
    EParseError e(std::string(definition_), code, std::string(rest));
    e.Text = std::move(text);
    if (table_.ShowParseErrors) ShowParseError(e);
    throw e;
  }

  static TStep OperatorStep(TOperatorCode code) {
    TStep step{TFormula::skOperator, code, {}};
    step.Value = 0;
    return step;
  }

  void Operand(const TStep& step) {
    ++pieces_;
    steps_.push_back(step);
  }
  void Literal(double value) {
    TStep step{TFormula::skLiteral, ocAdd, {}};
    step.Value = value;
    Operand(step);
  }
  // A reference token: kept by the formula, walked through its step.
  TFormulaVar& Reference(std::unique_ptr<TFormulaVar> token) {
    TStep step{TFormula::skReference, ocAdd, {}};
    step.Var = token.get();
    references_.push_back(std::move(token));
    Operand(step);
    return *step.Var;
  }

  void PopUntilParen() {
    while (!ops_.empty() && ops_.back().Kind != tkLeftParen) {
      steps_.push_back(OperatorStep(ops_.back().Code));
      ops_.pop_back();
    }
  }

  void Keyword(const TKeyWords::TEntry& k) {
    if (pieces_++ == 0) firstIsOperator_ = k.IsOperator;
    switch (k.Kind) {
      case tkOperator:
        while (!ops_.empty() && ops_.back().Kind == tkOperator &&
               ops_.back().Precedence >= k.Precedence) {
          steps_.push_back(OperatorStep(ops_.back().Code));
          ops_.pop_back();
        }
        ops_.push_back({tkOperator, k.Code, k.Precedence});
        break;
      case tkLeftParen:
        ops_.push_back({tkLeftParen, ocAdd, 0});
        break;
      case tkRightParen:
        PopUntilParen();
        if (!ops_.empty()) ops_.pop_back();
        break;
      case tkEndParam:
        PopUntilParen();
        break;
      default:  // "~" is dropped
        break;
    }
  }

  // (a) a name of the table or a constant.
  bool Name(std::string_view rest) {
    const int entries = table_.Count();
    size_t length = 0;
    int match = -1;
    size_t consumed = 0;
    if (!table_.PartPrefix.empty()) {
      match = table_.MatchName(table_.PartPrefix, rest, length);
      if (match >= 0 && length > table_.PartPrefix.size())
        consumed = length - table_.PartPrefix.size();
      else
        match = -1;
    }
    if (match < 0) {
      match = table_.MatchName(std::string_view(), rest, length);
      consumed = length;
    }
    if (match < 0) return false;
    if (match >= entries) {
      Literal(table_.Constants()[size_t(match - entries)].Value);
      pos_ += consumed;
      return true;
    }
    const std::string& name = table_.Name(match);
    TFormula* entry = table_.Formula(match);
    if (!entry) return false;
    const bool call = (!name.empty() && name.back() == '(') ||
                      (match < table_.BuiltInCount && entry->Implementation);
    if (!call && match >= table_.BuiltInCount && entry != &formula_ &&
        pos_ + consumed < text_.size() && text_[pos_ + consumed] == '(' && DefineSeries(*entry))
      return Name(rest);  // "X(" exists now
    if (!call) {
      Reference(std::make_unique<TFormulaVar>(&formula_, entry));
      pos_ += consumed;
      return true;
    }
    if (name.back() != '(' && entry->Function && entry->Tokens.empty()) {
      // A built-in named without "(" takes no arguments and keeps nothing of a call: the
      // entry is called for it (a long formula of prices costs its steps alone).
      TStep step{TFormula::skBuiltIn, ocAdd, {}};
      step.BuiltIn = entry;
      Operand(step);
      pos_ += consumed;
      return true;
    }
    auto callFormula = std::make_unique<TFormula>(&table_, formula_.Index, TFormula::fkCall);
    callFormula->Root = &formula_.RootFormula();
    callFormula->Implementation = entry->Implementation;
    callFormula->Function = entry->Function;
    callFormula->ParseCount = entry->ParseCount;
    callFormula->Parsed = true;
    // The token joins the chains before the arguments are read, so that a failure frees all.
    TFormula& c = *Reference(std::make_unique<TFormulaVar>(&formula_, std::move(callFormula)))
                       .Target();
    pos_ += consumed;
    if (name.back() == '(') Arguments(c);
    return true;
  }

  // An entry that is a defining form not yet run ("X = MA!(...)") read bars back: its series
  // is made now, as its first evaluation would.
  static bool DefineSeries(TFormula& entry) {
    if (!entry.IsOneReference() || entry.Tokens.size() != 1) return false;
    TFormula* call = static_cast<TFormulaVar*>(entry.Tokens[0].get())->Target();
    return call && call->Implementation && call->Implementation->DefineSeries(*call);
  }

  // The text up to the matching ")" cut at every ","; each piece a formula of its own.
  void Arguments(TFormula& call) {
    // The "(" that ends the call's name; its ")" must lie within this text.
    const size_t close = source_.CloseOf(begin_ + pos_ - 1);
    if (close == std::string::npos || close >= begin_ + text_.size()) Fail(3, std::string_view());
    const std::string_view args = text_.substr(pos_, close - begin_ - pos_);
    if (!args.empty()) {
      if (nesting_ + 1 > kMaxCallNesting)
        Fail(2, text_.substr(pos_),
             "Nested too deeply (more than " + std::to_string(kMaxCallNesting) + " calls)");
      size_t from = 0;
      for (;;) {
        const size_t comma = args.find(',', from);
        const size_t to = comma == std::string_view::npos ? args.size() : comma;
        if (to == from) Fail(2, text_.substr(pos_ + from));
        auto argument = std::make_unique<TFormula>(&table_, formula_.Index, TFormula::fkUser);
        argument->Root = &formula_.RootFormula();
        const size_t at = begin_ + pos_ + from;
        TParser(table_, *argument, args.substr(from, to - from), source_, at, at + (to - from),
                nesting_ + 1)
            .Run();
        argument->Parsed = true;
        call.Tokens.push_back(std::make_unique<TFormulaVar>(&call, std::move(argument)));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
      }
    }
    pos_ = close - begin_ + 1;
    if (call.ParseCount > 0 && call.ArgumentCount() != call.ParseCount)
      Fail(7, text_.substr(pos_));
  }

  // (b) a date or time literal, (c) a number literal.
  bool Literal(std::string_view rest) {
    size_t length = 0;
    std::optional<double> v = ReadDateTimeLiteral(rest, length);
    if (!v) v = ReadNumberLiteral(rest, length);
    if (!v) return false;
    Literal(*v);
    pos_ += length;
    return true;
  }

  // Whether the formula is reached again when following the formulas that refer to it.
  bool ReachesItself() const {
    std::unordered_set<const TFormula*> seen;
    std::vector<const TFormula*> todo;
    auto follow = [&](const TFormula* f) {
      for (TFormulaVar* d = f->Dependants(); d; d = d->NextDependant()) todo.push_back(d->OwnerFormula);
    };
    follow(&formula_);
    while (!todo.empty()) {
      const TFormula* f = todo.back();
      todo.pop_back();
      if (f == &formula_) return true;
      if (!seen.insert(f).second) continue;
      follow(f);
    }
    return false;
  }

  TVariables& table_;
  TFormula& formula_;
  const std::string_view definition_;
  const TParseText& source_;
  const size_t begin_;  // where the text starts in the source
  const std::string_view text_;
  const int nesting_;
  size_t pos_ = 0;
  TStepBuffer buffer_;
  std::vector<TStep>& steps_ = *buffer_;                        // the output so far
  std::vector<TPending> ops_;                                   // operators and "(" waiting
  std::vector<std::unique_ptr<TCustomFormulaToken>> references_;  // what the steps refer to
  int pieces_ = 0;  // tokens read
  bool firstIsOperator_ = false;
};

}  // namespace

void ParseDefinition(TVariables& table, TFormula& formula, const std::string& definition,
                     int nesting) {
  const TParseText source(RemoveChar(definition, ' '));
  TParser(table, formula, definition, source, 0, source.Text.size(), nesting).Run();
}

}  // namespace vx
