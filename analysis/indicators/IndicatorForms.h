// The option dialogs of the indicators as data and a plain model: each dialog is a table of
// fields (the VxDesk.Ini key, caption, default, range, decimals, the bar-count limit, its place
// in the dialog), the sums of lengths that must fit the chart, and how its values make the
// indicator and are read back from one. The dialogs on screen are built from these tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/indicators/IndicatorAnalysis.h"

namespace vx {

enum class TFieldKind {
  Integer,  // a whole number with spin buttons
  Decimal,  // a number with Decimals decimals
  Check,    // a switch, stored "1"/"0"
  List,     // a drop-down list; the model holds the item's index, which is stored
  Choice,   // radio buttons; the model holds the code of the chosen one (ItemCodes)
};

// How Setup lowers a field's upper end to fit the chart.
enum class TFieldLimit { None, BarsLess1, Bars, BarsLess2 };

struct TFormField {
  std::string Key;  // in the dialog's section (unless not Stored)
  bool Stored = true;
  std::string Caption;  // label, or the caption of a check box; "&" marks the access key
  TFieldKind Kind = TFieldKind::Integer;
  double Default = 0;
  double Min = 0, Max = 0;  // no range when Min > Max (any number)
  int Decimals = 0;
  double Step = 1;
  std::vector<std::string> Items;  // list items, radio captions
  std::vector<int> ItemCodes;      // what each item passes on (lists: to the indicator)
  TFieldLimit Limit = TFieldLimit::None;
  bool Percent = false;     // shown with "%"
  int Row = 0, Column = 0;  // the cell of the dialog's grid
  vx::TColor Color = -1;    // caption colour, -1 for the normal one
  std::string EnabledBy;    // enabled only while this Choice field ...
  int EnabledValue = 0;     // ... holds this code
  bool HasRange() const { return Min <= Max; }
};

// A button that fills the lengths of the oscillator chosen by a Choice field.
struct TFormPreset {
  std::string Caption;
  std::vector<double> Values;
};

class TIndicatorForm;

struct TFormSpec {
  std::string ElementName;  // of the indicator it makes
  std::string ClassName;    // the dialog's name
  std::string Caption;
  int32_t HelpContext = 0;
  std::string Section;
  std::vector<TFormField> Fields;
  std::vector<std::pair<int, std::string>> ColumnHeadings;  // (column, text) above row 0
  // Validate: each group's lengths added up must be at most the bar count less 1.
  std::vector<std::vector<std::string>> LengthSums;
  // The limits are set before anything is loaded, and the fields' texts are not checked.
  bool PlainSpinEdits = false;
  // Presets: the Choice field that picks the target, the keys each choice fills.
  std::vector<TFormPreset> Presets;
  std::string PresetChoice;
  std::vector<std::vector<std::string>> PresetKeys;
  bool RemoveButton = false;    // "Remove": every draw box cleared, then OK
  bool AllNoneButtons = false;  // "All", "None": every draw box set or cleared

  // Time-pane dialogs: the indicator of the values, and the values of an indicator of this
  // dialog's kind (false for any other analysis).
  std::function<std::unique_ptr<TTiTimeStudyAnalysis>(const TIndicatorForm&, IAnalysisView&,
                                                      IAnalysisPane*)>
      MakePane;
  // Overlay dialogs: the overlay of the values.
  std::function<std::unique_ptr<TTiMainWindowAnalysis>(const TIndicatorForm&, IAnalysisView&)>
      MakeOverlay;
  std::function<bool(const TVxAnalysis&, TIndicatorForm&)> Load;

  bool IsOverlay() const { return bool(MakeOverlay); }
  int IndexOf(const std::string& key) const;
};

// The dialogs of the pane indicators (in menu order) and of the overlays.
const std::vector<TFormSpec>& TimePaneFormSpecs();
const std::vector<TFormSpec>& OverlayFormSpecs();
// The dialog of an element name; nullptr for none.
const TFormSpec* FormSpecOf(const std::string& elementName);

// The values of one dialog, their bounds and checks.
class TIndicatorForm {
 public:
  explicit TIndicatorForm(const TFormSpec& spec);

  const TFormSpec& Spec;
  std::vector<double> Values;
  std::vector<double> Upper;     // the upper ends in force (after the limits)
  std::vector<bool> Acceptable;  // the control's text is a value of its range
  int32_t BarCount = 0;

  double Value(const std::string& key) const;
  int32_t Int(const std::string& key) const { return int32_t(Value(key)); }
  bool Checked(const std::string& key) const { return Value(key) != 0; }
  // A list's code for its chosen item (the first item's for an index it does not know).
  int32_t Code(const std::string& key) const;
  void Set(const std::string& key, double value);
  // A list's item by its code; an unknown code chooses the first item.
  void SetCode(const std::string& key, int32_t code);

  // The section's values, the defaults where keys are missing (the file is read afresh).
  void LoadDefaults(const std::string& iniPath);
  // Every stored field back to the section: whole numbers and switches as integers, decimals
  // with three decimals.
  void SaveDefaults(const std::string& iniPath) const;
  // The limited fields' upper ends lowered to fit BarCount (never below their lowest value),
  // their values cut to them.
  void ApplyLimits();
  bool AllAcceptable() const;
  // Each length sum fits the bar count less 1.
  bool Validate() const;
  bool IsEnabled(int field) const;
  // The preset's lengths into the oscillator the choice picks.
  void ApplyPreset(int preset);
  // Every switch of the bands and lines on or off.
  void SetAllDrawn(bool on);

 private:
  int Index(const std::string& key) const;
};

}  // namespace vx
