/*
 * Reads a template text into clauses, wraps them in TClauseControl objects and turns these into
 * formula text, a readable description or template text again. A clause has a one-character kind,
 * a value and an extra; the kinds with several parts pack them into the value, where they are
 * found by position. The methods switch on the kind and must agree on those positions. Reading
 * throws EConvertError on a bad date or price. For editing, EditorSetup describes the editor of a
 * part, and SetPart, SetPrice or SetDateTime stores the outcome.
 */
#include "core/services/ClauseTemplate.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/dates/DateParts.h"
#include "core/services/FormulaClauses.h"
#include "core/text/ComUtils.h"
#include "core/text/FileValues.h"
#include "core/text/PriceFormatting.h"
#include "core/text/TypedPrice.h"

namespace vx {

namespace {

const char* const kPriceTypes[] = {"open", "high", "low", "close"};
const char* const kCompares[] = {"<", "<=", ">", ">="};
// The order counts: an over/under clause stores the index as its value, 0 for either, 1 for up, 2
// for down.
const char* const kOverUnder[] = {"either", "up", "down"};

// Gives at least one part: an empty value gives one empty string, and a separator at the end gives
// an empty last part, so JoinValues restores the same text.
std::vector<std::string> SplitValues(const std::string& value) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = value.find(kClauseValueSeparator, from);
    out.push_back(value.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

std::string JoinValues(const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += kClauseValueSeparator;
    out += values[i];
  }
  return out;
}

// A missing part reads as empty text, so a value with too few parts is not read past its end.
std::string At(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); }

// Succeeds only when the number reaches to the end of the text: "12x" fails, as do an empty text,
// "+5" and a number that does not fit in 32 bits.
bool TryParseInt(const std::string& text, int32_t& value) {
  const std::string t = StripCharacter(' ', text);
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// A missing or unreadable format counts as 2.
int FormatCode(const std::string& text) {
  int32_t code = 0;
  return TryParseInt(text, code) ? code : 2;
}

// A date or date-time of a clause; EConvertError when it names none.
double ClauseDate(const std::string& text) {
  const std::optional<double> d = ParseFileDateTime(text);
  if (!d) throw EConvertError("'" + text + "' is not a valid date");
  return *d;
}

// The price of a text in the format, as a single; EConvertError naming it when it is no price a
// chart shows.
float ClausePrice(const std::string& text, int format) {
  const TTypedPrice price = ReadTypedPrice("Price", text, format);
  if (!price.Value) throw EConvertError(price.Refusal);
  return float(*price.Value);
}

// A price text of the format as the formula language reads numbers: '.' and no more digits
// than the single holds.
std::string PlainPrice(const std::string& text, int format) {
  return FloatToFileText(SingleAsDecimal(ClausePrice(text, format)));
}

// A number typed with '.' or ','; 0 when unreadable.
double RealValue(const std::string& text) {
  double v = 0;
  return TryStrToFloatAnySep(text, v) ? v : 0;
}

// The two replaced signs bring their own spaces, because ClausesFormulaText joins the clauses with
// nothing between them. Any other value comes back as it was, its spaces included.
std::string ComparisonFormula(const std::string& value) {
  const std::string t = StripCharacter(' ', value);
  if (t == ">=") return " GTEQ ";
  if (t == "<=") return " LTEQ ";
  return value;
}

// Any value but "0" and "1" reads as "down"; EditorSetup picks its item by the same rule.
std::string OverUnderLabel(const std::string& value) {
  return value == "0" ? "either" : value == "1" ? "up" : "down";
}

// A text that is not in the list gets the code of the first entry: with "high;h,low;l,close;c",
// "low" gives "l" and "mid" gives "h". The order of a list therefore sets its default.
std::string CodeOf(const std::vector<std::pair<std::string, std::string>>& list,
                   const std::string& value) {
  for (const auto& [display, code] : list)
    if (display == value) return code;
  return list.empty() ? std::string() : list.front().second;
}

// Compares the value without its spaces; -1 when no item matches.
int IndexOf(const std::vector<std::string>& items, const std::string& value) {
  const std::string t = StripCharacter(' ', value);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == t) return int(i);
  return -1;
}

std::vector<std::string> Displays(const std::vector<std::pair<std::string, std::string>>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.first);
  return out;
}

// The date of a clause as the date-time editor gives it back: "M/d/yyyy", with " hh:nn".
std::string EditedDate(double dateTime, bool withTime) {
  std::string text = DateTimeToFileText(double(DatePart(dateTime)));
  if (withTime) {
    // Seconds are left out, and an hour of 24 would be written as 00. A text such as " 09:35"
    // takes six characters and the terminator, which fits the buffer.
    const TDateParts p = DecodeDateTime(dateTime);
    char buf[8];
    std::snprintf(buf, sizeof buf, " %02d:%02d", p.Hour % 24, p.Minute);
    text += buf;
  }
  return text;
}

}  // namespace

// Text outside the clauses is skipped and an empty clause gives nothing. A clause nested in
// another is not read on its own: its marks and text stay in the body of the outer one. A clause
// that is never closed runs to the end of the template.
std::vector<TClause> ReadClauses(std::string_view tmpl) {
  std::vector<TClause> out;
  size_t i = 0;
  while (i < tmpl.size()) {
    while (i < tmpl.size() && tmpl[i] != kClauseStart) ++i;
    if (i >= tmpl.size()) break;
    ++i;
    std::string body;
    int depth = 1;
    for (; i < tmpl.size(); ++i) {
      const char c = tmpl[i];
      if (c == kClauseStart) ++depth;
      // Only the end mark that brings the depth to 0 closes the clause; an inner one is counted
      // and then kept in the body.
      if (c == kClauseEnd && --depth == 0) break;
      body += c;
    }
    // Steps over the end mark. After an unclosed clause this goes one past the size, which the
    // loops' "less than" tests still take as the end.
    ++i;
    if (body.empty()) continue;
    TClause c;
    c.Kind = body[0];
    // The search starts after the kind, and only the first mark divides: with the mark at position
    // 4 the value is characters 1 to 3, and the extra is all that follows, later marks included.
    const size_t extra = body.find(kClauseExtra, 1);
    c.Value = body.substr(1, extra == std::string::npos ? std::string::npos : extra - 1);
    if (extra != std::string::npos) c.Extra = body.substr(extra + 1);
    out.push_back(std::move(c));
  }
  return out;
}

// ReadClauseControls drops a clause of any other kind without an error, so a new kind has to be
// listed here as well as handled in the switches below.
bool HasClauseControl(char kind) {
  switch (kind) {
    case ckFixedText:
    case ckPriceType:
    case ckPrice:
    case ckCompare:
    case ckTime:
    case ckFixedTimeType:
    case ckPriceBetween:
    case ckTimeBetween:
    case ckTimeAndPriceBetween:
    case ckBinaryOperator:
    case ckInteger:
    case ckPriceTypeCode:
    case ckOverUnder:
    case ckReal:
    case ckSelection:
      return true;
    default:
      return false;
  }
}

// Pairs of display text and code, split at commas and then at the first semicolon: "low;l" shows
// "low" and stands for "l", while an entry without a semicolon serves as both. An empty list text
// gives one pair of empty strings.
std::vector<std::pair<std::string, std::string>> SelectionList(const std::string& list) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t from = 0;
  for (;;) {
    const size_t at = list.find(',', from);
    const std::string entry =
        list.substr(from, at == std::string::npos ? std::string::npos : at - from);
    const size_t semi = entry.find(';');
    if (semi == std::string::npos)
      out.emplace_back(entry, entry);
    else
      out.emplace_back(entry.substr(0, semi), entry.substr(semi + 1));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// Any other letter, or none, gets the four bar prices. The first entry is also the fallback of
// CodeOf, so an unknown price under "D" becomes "c".
std::vector<std::pair<std::string, std::string>> PriceTypeCodeList(const std::string& letter) {
  if (letter == "C") return SelectionList("high;h,low;l,close;c");
  if (letter == "D") return SelectionList("close;c,hlc;hlc");
  if (letter == "A") return SelectionList("open;o,close;c");
  if (letter == "E") return SelectionList("close;c,hl;hl,hlc;hlc");
  if (letter == "F") return SelectionList("high;h,low;l,close;c,hl;hl,hlc;hlc");
  return SelectionList("open;o,high;h,low;l,close;c");
}

TClauseControl::TClauseControl(TClause clause) : clause_(std::move(clause)) {
  // Dates and prices are read when the control is built, so that a bad one stops the template
  // at once.
  const auto v = Values();
  switch (clause_.Kind) {
    // These calls are made for their exception alone: the results are dropped and the clause keeps
    // its text as written.
    case ckPrice:
      ClausePrice(clause_.Value, FormatCode(clause_.Extra));
      break;
    case ckPriceBetween:
      ClausePrice(At(v, 0), FormatCode(clause_.Extra));
      ClausePrice(At(v, 1), FormatCode(clause_.Extra));
      break;
    case ckTime:
      ClauseDate(clause_.Value);
      break;
    case ckTimeBetween:
    case ckTimeAndPriceBetween:
      ClauseDate(At(v, 0));
      ClauseDate(At(v, 1));
      // This kind has its parts in the order first date, second date, time flag, first price,
      // second price, price format. The flag and the format sit in the value here, whereas the
      // other date and price kinds take theirs from the extra.
      if (clause_.Kind == ckTimeAndPriceBetween) {
        ClausePrice(At(v, 3), FormatCode(At(v, 5)));
        ClausePrice(At(v, 4), FormatCode(At(v, 5)));
      }
      break;
    default:
      break;
  }
}

std::vector<std::string> TClauseControl::Values() const { return SplitValues(clause_.Value); }

// Grows the value when the part is missing: setting part 3 of a value with one part leaves parts 1
// and 2 empty.
void TClauseControl::SetValue(size_t i, const std::string& text) {
  auto v = Values();
  if (v.size() <= i) v.resize(i + 1);
  v[i] = text;
  clause_.Value = JoinValues(v);
}

// Labels come in reading order, and the number in a label is the value part it edits. EditorSetup
// finds the editor by that number and SetPart writes to the part it names.
std::vector<TClauseLabel> TClauseControl::Labels() const {
  const auto v = Values();
  switch (clause_.Kind) {
    case ckFixedText:
      return {{clause_.Extra}};
    case ckPriceType:
      return {{clause_.Value, TClauseEditor::PriceType}};
    case ckPrice:
      return {{clause_.Value, TClauseEditor::Price}};
    case ckCompare:
      return {{clause_.Value, TClauseEditor::Compare}};
    case ckTime:
      return {{clause_.Value, TClauseEditor::DateTime}};
    case ckFixedTimeType:
      return {{clause_.Value}};
    // The bounds are stored first and the signs after them, so the labels take the parts as 0, 2,
    // 3, 1: the parts 5000, 5010, < and <= read "5000<P<=5010".
    case ckPriceBetween:
      return {{At(v, 0), TClauseEditor::Price, 0},
              {At(v, 2), TClauseEditor::Compare, 2},
              {"P"},
              {At(v, 3), TClauseEditor::Compare, 3},
              {At(v, 1), TClauseEditor::Price, 1}};
    case ckTimeBetween:
      return {{At(v, 0), TClauseEditor::DateTime, 0},
              {At(v, 2), TClauseEditor::Compare, 2},
              {"T"},
              {At(v, 3), TClauseEditor::Compare, 3},
              {At(v, 1), TClauseEditor::DateTime, 1}};
    // One label for the whole clause, with fixed signs: part 2 is the time flag here, not a sign
    // as in the two kinds above.
    case ckTimeAndPriceBetween:
      return {{"(" + At(v, 0) + "< T <" + At(v, 1) + ") AND (" + At(v, 3) + "< P <" + At(v, 4) +
               ")"}};
    case ckInteger:
      return {{clause_.Value, TClauseEditor::Integer}};
    case ckPriceTypeCode:
      return {{clause_.Value, TClauseEditor::CodeList}};
    case ckOverUnder:
      return {{OverUnderLabel(clause_.Value), TClauseEditor::OverUnder}};
    case ckReal:
      return {{clause_.Value, TClauseEditor::Real}};
    case ckSelection:
      return {{clause_.Value, TClauseEditor::Selection}};
    default:
      return {};
  }
}

std::string TClauseControl::FormulaText() const {
  const auto v = Values();
  switch (clause_.Kind) {
    // The first two letters name the price: "close" gives "cl" and "open" gives "op".
    case ckPriceType:
      return clause_.Value.substr(0, 2);
    case ckPrice:
      return PlainPrice(clause_.Value, FormatCode(clause_.Extra));
    case ckCompare:
      return ComparisonFormula(clause_.Value);
    case ckTime:
      return FormatClauseDate(clause_.Extra == "T", ClauseDate(clause_.Value));
    case ckFixedTimeType:
      return "DT()";
    case ckPriceBetween: {
      const int f = FormatCode(clause_.Extra);
      return "range(CL()," + PlainPrice(At(v, 0), f) + "," + PlainPrice(At(v, 1), f) + ")";
    }
    case ckTimeBetween: {
      // An extra of "T" means that the clause's dates carry a time; EditorSetup, SetDateTime and
      // Template go by the same flag.
      const bool t = clause_.Extra == "T";
      return std::string("range(") + "DT()" + "," + FormatClauseDate(t, ClauseDate(At(v, 0))) +
             "," + FormatClauseDate(t, ClauseDate(At(v, 1))) + ")";
    }
    case ckTimeAndPriceBetween: {
      const bool t = At(v, 2) == "T";
      const int f = FormatCode(At(v, 5));
      return std::string("range(") + "DT()" + "," + FormatClauseDate(t, ClauseDate(At(v, 0))) +
             "," + FormatClauseDate(t, ClauseDate(At(v, 1))) + ")" + " and " + "range(CL()," +
             PlainPrice(At(v, 3), f) + "," + PlainPrice(At(v, 4), f) + ")";
    }
    case ckBinaryOperator:
      return {};
    // The value holds the display text; the formula needs the code paired with it in the list that
    // the extra selects.
    case ckPriceTypeCode:
      return CodeOf(PriceTypeCodeList(clause_.Extra), clause_.Value);
    // Written anew from the number, so that a decimal comma typed by the user does not reach the
    // formula; an unreadable text becomes 0.
    case ckReal:
      return FloatToFileText(RealValue(clause_.Value));
    case ckSelection:
      return CodeOf(SelectionList(clause_.Extra), clause_.Value);
    // An over/under clause puts its stored digit into the formula, while the label and the
    // description show the word.
    default:  // fixed text, integer, over/under
      return clause_.Value;
  }
}

std::string TClauseControl::Description() const {
  switch (clause_.Kind) {
    case ckFixedText:
      return clause_.Extra;
    case ckBinaryOperator:
      return {};
    // The label texts run together, so the description reads just as the clause does on screen.
    case ckPriceBetween:
    case ckTimeBetween: {
      std::string out;
      for (const TClauseLabel& l : Labels()) out += l.Text;
      return out;
    }
    // Both kinds have exactly one label, so front() has something to return.
    case ckTimeAndPriceBetween:
    case ckOverUnder:
      return Labels().front().Text;
    default:
      return clause_.Value;
  }
}

// Writes the clause with its current values. Dates and prices are read again on the way, so a bad
// text stored by SetPart since the control was built throws EConvertError here.
std::string TClauseControl::Template() const {
  const auto v = Values();
  switch (clause_.Kind) {
    case ckPriceType:
      return BarPriceClause(clause_.Value);
    case ckPrice: {
      const int f = FormatCode(clause_.Extra);
      return PriceClause(f, ClausePrice(clause_.Value, f));
    }
    case ckCompare:
      return CompareClause(clause_.Value);
    case ckTime: {
      const bool t = clause_.Extra == "T";
      return TimeClause(t, ClauseDate(clause_.Value));
    }
    case ckFixedTimeType:
      return FixedTimeTypeClause(clause_.Extra == "T");
    case ckPriceBetween: {
      const int f = FormatCode(clause_.Extra);
      return PriceBetweenClause(At(v, 2), At(v, 3), f, ClausePrice(At(v, 0), f),
                                ClausePrice(At(v, 1), f));
    }
    case ckTimeBetween:
      return TimeBetweenClause(At(v, 2), At(v, 3), clause_.Extra == "T", ClauseDate(At(v, 0)),
                               ClauseDate(At(v, 1)));
    case ckTimeAndPriceBetween: {
      const int f = FormatCode(At(v, 5));
      return TimeAndPriceBetweenClause(At(v, 2) == "T", f, ClauseDate(At(v, 0)),
                                       ClauseDate(At(v, 1)), ClausePrice(At(v, 3), f),
                                       ClausePrice(At(v, 4), f));
    }
    case ckBinaryOperator:
      return {};
    case ckInteger:
      return IntegerClause(clause_.Value, clause_.Extra);
    case ckOverUnder:
      return OverUnderClause(clause_.Value);
    case ckReal:
      return RealClause(RealValue(clause_.Value));
    default:  // fixed text, code lists, selections
      return MakeClause(clause_.Kind, clause_.Value, clause_.Extra);
  }
}

TClauseEditorSetup TClauseControl::EditorSetup(int part) const {
  TClauseEditorSetup s;
  const auto v = Values();
  for (const TClauseLabel& l : Labels())
    if (l.Part == part && l.Editable()) s.Editor = l.Editor;
  // Only these two kinds have parts that are edited one by one; for the others the editor gets the
  // whole value.
  const std::string value = clause_.Kind == ckPriceBetween || clause_.Kind == ckTimeBetween
                                ? At(v, size_t(part))
                                : clause_.Value;
  switch (s.Editor) {
    case TClauseEditor::PriceType:
      s.Items.assign(std::begin(kPriceTypes), std::end(kPriceTypes));
      s.ItemIndex = IndexOf(s.Items, value);
      break;
    case TClauseEditor::Compare:
      s.Items.assign(std::begin(kCompares), std::end(kCompares));
      s.ItemIndex = IndexOf(s.Items, value);
      s.Width = 40;
      break;
    case TClauseEditor::OverUnder:
      s.Items.assign(std::begin(kOverUnder), std::end(kOverUnder));
      // The stored value is a digit and not one of the item words, so IndexOf would not find it.
      s.ItemIndex = value == "0" ? 0 : value == "1" ? 1 : 2;
      break;
    case TClauseEditor::CodeList:
      // The items are display texts, and the value keeps the chosen one; FormulaText turns it into
      // its code later.
      s.Items = Displays(PriceTypeCodeList(clause_.Extra));
      s.ItemIndex = IndexOf(s.Items, value);
      break;
    case TClauseEditor::Selection:
      s.Items = Displays(SelectionList(clause_.Extra));
      s.ItemIndex = IndexOf(s.Items, value);
      s.Width = 60;
      break;
    case TClauseEditor::Price:
      s.PriceFormat = FormatCode(clause_.Extra);
      s.Number = ClausePrice(value, s.PriceFormat);
      s.Width = 65;
      break;
    case TClauseEditor::DateTime:
      s.WithTime = clause_.Extra == "T";
      s.Number = ClauseDate(value);
      s.Width = s.WithTime ? 110 : 90;
      break;
    case TClauseEditor::Integer: {
      int32_t n = 0;
      TryParseInt(value, n);
      s.Number = n;
      // The extra chooses the lower limit, 1 or 0; with any other extra the limits stay as
      // TClauseEditorSetup has them.
      if (clause_.Extra == "1") {
        s.Minimum = 1;
        s.Maximum = 9999;
      } else if (clause_.Extra == "0") {
        s.Minimum = 0;
        s.Maximum = 9999;
      }
      break;
    }
    case TClauseEditor::Real:
      s.Number = RealValue(value);
      break;
    case TClauseEditor::None:
      break;
  }
  return s;
}

// Stores the text without checking it. A bad date or price shows only when the clause is next
// read, as an EConvertError from FormulaText, Template or EditorSetup.
void TClauseControl::SetPart(int part, const std::string& text) {
  switch (clause_.Kind) {
    case ckPriceBetween:
    case ckTimeBetween:
      SetValue(size_t(part), text);
      break;
    case ckOverUnder: {
      // The word picked in the editor is stored as its digit, "up" as "1". A text that is none of
      // the three words is kept, so a digit passes through unchanged.
      const int i = text == "either" ? 0 : text == "up" ? 1 : text == "down" ? 2 : -1;
      clause_.Value = i >= 0 ? std::to_string(i) : text;
      break;
    }
    case ckReal: {
      double v = 0;
      // A readable number is stored in the file's number form; other text stays as typed and
      // counts as 0 when RealValue reads it.
      clause_.Value = TryStrToFloatAnySep(text, v) ? FloatToFileText(v) : text;
      break;
    }
    default:
      clause_.Value = text;
  }
}

// Written in the clause's own format, because ClausePrice reads the text back in that format.
void TClauseControl::SetPrice(int part, double price) {
  const int f = FormatCode(clause_.Extra);
  SetPart(part, FormatPrice(f, false, false, float(price)));
}

void TClauseControl::SetDateTime(int part, double dateTime) {
  SetPart(part, EditedDate(dateTime, clause_.Extra == "T"));
}

// A bad date or price in one clause throws out of the whole call, so the caller gets no partial
// list.
std::vector<TClauseControl> ReadClauseControls(std::string_view tmpl) {
  std::vector<TClauseControl> out;
  for (TClause& c : ReadClauses(tmpl))
    if (HasClauseControl(c.Kind)) out.emplace_back(std::move(c));
  return out;
}

// Nothing is put between the texts: spaces and operators must come from the clauses themselves.
std::string ClausesFormulaText(const std::vector<TClauseControl>& controls) {
  std::string out;
  for (const auto& c : controls) out += c.FormulaText();
  return out;
}

std::string ClausesDescription(const std::vector<TClauseControl>& controls) {
  std::string out;
  for (const auto& c : controls) out += c.Description();
  return out;
}

// Text between the clauses and clauses without a control were dropped on reading, so they do not
// come back here.
std::string ClausesTemplate(const std::vector<TClauseControl>& controls) {
  std::string out;
  for (const auto& c : controls) out += c.Template();
  return out;
}

// Formula and description keep what they held when reading the template or making the formula
// throws, since neither is assigned before that.
void RenderClauseTemplate(std::string_view tmpl, std::string& formula, std::string& description) {
  const auto controls = ReadClauseControls(tmpl);
  formula = ClausesFormulaText(controls);
  description = ClausesDescription(controls);
}

}  // namespace vx
