// Reading clause templates (FormulaClauses.h writes them): each clause of a kind that has a
// control gives a formula text for the formula language, a readable description, labels to show
// (the editable ones blue) and the clause written back after editing. Clauses of other kinds
// (4, 8, 14, 15, 19, ...) are left out of all of these. No widget is involved: the clause frame
// shows the labels and edits a clause's values through SetPart.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct TClause {
  char Kind = 0;
  std::string Value;  // several values are separated by byte 15
  std::string Extra;
};

// The clauses of a template in order: the text between a byte 1 and its matching byte 2 (deeper
// pairs belong to the clause's text); characters outside clauses are ignored.
std::vector<TClause> ReadClauses(std::string_view tmpl);

// The editor a label opens.
enum class TClauseEditor {
  None,       // a black label
  PriceType,  // drop-down "open", "high", "low", "close"
  Price,      // price field in the clause's price format
  Compare,    // drop-down "<", "<=", ">", ">=" (width 40)
  DateTime,   // date-time picker: short date, with " hh:nn" when the clause has a time
  Integer,    // number spinner within a range
  CodeList,   // drop-down of a list's display texts (kind 18)
  OverUnder,  // drop-down "either", "up", "down"
  Real,       // number field ("0.000")
  Selection   // drop-down of a list's display texts (kind 22, width 60)
};

struct TClauseLabel {
  std::string Text;
  TClauseEditor Editor = TClauseEditor::None;
  int Part = 0;  // the value of the clause the editor changes
  bool Editable() const { return Editor != TClauseEditor::None; }
};

// What an editor starts with.
struct TClauseEditorSetup {
  TClauseEditor Editor = TClauseEditor::None;
  std::vector<std::string> Items;  // drop-downs
  int ItemIndex = -1;              // the current value's item (-1: none)
  int Width = 0;                   // 0: the label's width
  int PriceFormat = 2;             // Price
  double Number = 0;               // Price, Integer, Real: the current value; DateTime: the date
  bool WithTime = false;           // DateTime
  int Minimum = INT_MIN, Maximum = INT_MAX;  // Integer
};

// One clause with a control.
class TClauseControl {
 public:
  // Throws EConvertError for a date that cannot be read.
  explicit TClauseControl(TClause clause);

  char Kind() const { return clause_.Kind; }
  const TClause& Clause() const { return clause_; }
  std::vector<TClauseLabel> Labels() const;
  std::string FormulaText() const;
  std::string Description() const;
  // The clause (three for the price type of a bar) written back.
  std::string Template() const;

  TClauseEditorSetup EditorSetup(int part) const;
  // The editor's result for the part: the drop-down's text (for "either", "up", "down" its
  // index), the price as a number, the date-time, the spinner's or number field's text.
  void SetPart(int part, const std::string& text);
  void SetPrice(int part, double price);
  void SetDateTime(int part, double dateTime);

 private:
  std::vector<std::string> Values() const;
  void SetValue(size_t i, const std::string& text);
  TClause clause_;
};

// Kinds that make a control; the others are passed over.
bool HasClauseControl(char kind);

// The clauses of a template that make controls.
std::vector<TClauseControl> ReadClauseControls(std::string_view tmpl);
std::string ClausesFormulaText(const std::vector<TClauseControl>& controls);
std::string ClausesDescription(const std::vector<TClauseControl>& controls);
std::string ClausesTemplate(const std::vector<TClauseControl>& controls);

// The formula text and the description of a template.
void RenderClauseTemplate(std::string_view tmpl, std::string& formula, std::string& description);

// The display texts and codes of a kind-18 list letter and of a kind-22 list.
std::vector<std::pair<std::string, std::string>> PriceTypeCodeList(const std::string& letter);
std::vector<std::pair<std::string, std::string>> SelectionList(const std::string& list);

}  // namespace vx
