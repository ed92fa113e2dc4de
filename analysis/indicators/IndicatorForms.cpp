/*
 * Keeps the values of one option dialog, moves them to and from an ini section, and fits them to
 * the chart. Each value is a double at the same index as its field in the spec, so lists, switches
 * and numbers share one vector. BarCount starts at 0 and must be set before ApplyLimits or
 * Validate, which both measure lengths against it.
 */
#include "analysis/indicators/IndicatorForms.h"

#include <algorithm>
#include <cmath>

#include "core/text/ComUtils.h"
#include "platform/ini/IniFile.h"

namespace vx {

// ---- the model ----

int TFormSpec::IndexOf(const std::string& key) const {
  // The first field with the key wins, so keys must be unique within a dialog.
  for (size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i].Key == key) return int(i);
  return -1;
}

const TFormSpec* FormSpecOf(const std::string& elementName) {
  for (const auto* specs : {&TimePaneFormSpecs(), &OverlayFormSpecs()})
    for (const TFormSpec& s : *specs)
      if (s.ElementName == elementName) return &s;
  return nullptr;
}

// The form keeps a reference to the spec, not a copy, so the spec must outlive it.
TIndicatorForm::TIndicatorForm(const TFormSpec& spec)
    : Spec(spec), Acceptable(spec.Fields.size(), true) {
  for (const TFormField& f : spec.Fields) {
    Values.push_back(f.Default);
    Upper.push_back(f.Max);
  }
}

// Throwing here keeps a misspelt key from turning -1 into a huge vector index.
int TIndicatorForm::Index(const std::string& key) const {
  const int i = Spec.IndexOf(key);
  if (i < 0) throw std::out_of_range("no field " + key + " in " + Spec.Caption);
  return i;
}

double TIndicatorForm::Value(const std::string& key) const { return Values[size_t(Index(key))]; }

void TIndicatorForm::Set(const std::string& key, double value) {
  Values[size_t(Index(key))] = value;
}

int32_t TIndicatorForm::Code(const std::string& key) const {
  const TFormField& f = Spec.Fields[size_t(Index(key))];
  const int index = int(Value(key));
  if (f.ItemCodes.empty()) return index;
  // With codes {3, 1, 2, 6, 7}, index 3 gives 6, while index 5 falls back to 3.
  return index >= 0 && index < int(f.ItemCodes.size()) ? f.ItemCodes[size_t(index)]
                                                       : f.ItemCodes[0];
}

void TIndicatorForm::SetCode(const std::string& key, int32_t code) {
  const TFormField& f = Spec.Fields[size_t(Index(key))];
  if (f.ItemCodes.empty()) {
    Set(key, code >= 0 && code < int(f.Items.size()) ? code : 0);
    return;
  }
  // The reverse of Code: with codes {3, 1, 2, 6, 7}, code 6 is found at position 3, and that
  // position is what the form holds.
  const auto at = std::find(f.ItemCodes.begin(), f.ItemCodes.end(), code);
  Set(key, at == f.ItemCodes.end() ? 0 : double(at - f.ItemCodes.begin()));
}

void TIndicatorForm::LoadDefaults(const std::string& iniPath) {
  vx::IniFile ini(iniPath);
  // Clamping here uses the field's own Min and Max, not Upper, so a loaded length fits the chart
  // only after ApplyLimits has run on it.
  for (size_t i = 0; i < Spec.Fields.size(); ++i) {
    const TFormField& f = Spec.Fields[i];
    if (!f.Stored) continue;
    if (f.Kind == TFieldKind::Decimal) {
      Values[i] = ReadFloatFromIni(ini, Spec.Section, f.Key, f.Default);
    } else {
      Values[i] = ini.ReadInteger(Spec.Section, f.Key, int32_t(f.Default));
      // Any nonzero number in the file counts as on and is normalised to 1.
      if (f.Kind == TFieldKind::Check) Values[i] = Values[i] != 0;
    }
    // A stored value outside the field's range shows as the nearest end of it.
    if (f.HasRange() && (f.Kind == TFieldKind::Integer || f.Kind == TFieldKind::Decimal))
      Values[i] = std::clamp(Values[i], f.Min, f.Max);
    if (f.Kind == TFieldKind::List && (Values[i] < 0 || Values[i] >= double(f.Items.size())))
      Values[i] = 0;
  }
}

void TIndicatorForm::SaveDefaults(const std::string& iniPath) const {
  vx::IniFile ini(iniPath);
  for (size_t i = 0; i < Spec.Fields.size(); ++i) {
    const TFormField& f = Spec.Fields[i];
    if (!f.Stored) continue;
    if (f.Kind == TFieldKind::Decimal)
      WriteFloatToIni(ini, Spec.Section, f.Key, Values[i]);
    else
      ini.WriteInteger(Spec.Section, f.Key, int32_t(std::lround(Values[i])));
  }
  ini.UpdateFile();
}

void TIndicatorForm::ApplyLimits() {
  for (size_t i = 0; i < Spec.Fields.size(); ++i) {
    // With 100 bars, BarsLess1 gives 99: an Upper of 999 drops to 99 and a value of 150 becomes
    // 99. Fields without a limit leave through continue, so max is set whenever it is used.
    int32_t max;
    switch (Spec.Fields[i].Limit) {
      case TFieldLimit::BarsLess1:
        max = BarCount - 1;
        break;
      case TFieldLimit::Bars:
        max = BarCount;
        break;
      case TFieldLimit::BarsLess2:
        max = BarCount - 2;
        break;
      default:
        continue;
    }
    // Never below the field's own lowest value: a length of 0 or less would reach the library,
    // which refuses it with a message, where too short a chart should only draw nothing.
    if (Spec.Fields[i].HasRange()) max = std::max(max, int32_t(Spec.Fields[i].Min));
    // Upper only ever falls, so calling this again with more bars does not raise it.
    if (max < Upper[i]) Upper[i] = max;
    Values[i] = std::min(Values[i], double(max));
  }
}

bool TIndicatorForm::AllAcceptable() const {
  return std::all_of(Acceptable.begin(), Acceptable.end(), [](bool a) { return a; });
}

bool TIndicatorForm::Validate() const {
  // With 100 bars, lengths 60 and 39 add up to 99 and pass, while 60 and 40 fail. A dialog without
  // groups is accepted.
  for (const auto& group : Spec.LengthSums) {
    double sum = 0;
    for (const std::string& key : group) sum += Value(key);
    if (sum > BarCount - 1) return false;
  }
  return true;
}

bool TIndicatorForm::IsEnabled(int field) const {
  const TFormField& f = Spec.Fields[size_t(field)];
  return f.EnabledBy.empty() || Int(f.EnabledBy) == f.EnabledValue;
}

void TIndicatorForm::ApplyPreset(int preset) {
  // The chosen code is used directly as an index into PresetKeys, so the codes of that Choice
  // field must count up from 0. Each preset also needs at least as many values as the chosen
  // target has keys.
  const int target = Int(Spec.PresetChoice);
  const auto& keys = Spec.PresetKeys[size_t(target)];
  const auto& values = Spec.Presets[size_t(preset)].Values;
  for (size_t k = 0; k < keys.size(); ++k) {
    const int i = Index(keys[k]);
    Values[size_t(i)] = std::min(values[k], Upper[size_t(i)]);
  }
}

// Fields are picked by kind, not by key, so this also changes a check box that has nothing to do
// with drawing.
void TIndicatorForm::SetAllDrawn(bool on) {
  for (size_t i = 0; i < Spec.Fields.size(); ++i)
    if (Spec.Fields[i].Kind == TFieldKind::Check) Values[i] = on;
}

}  // namespace vx
