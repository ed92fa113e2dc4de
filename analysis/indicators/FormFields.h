// Short ways to write the fields of the dialog tables.
#pragma once

#include <utility>

#include "IndicatorForms.h"

namespace forms {

inline TFormField Whole(std::string key, std::string caption, double value, double min,
                        double max, TFieldLimit limit = TFieldLimit::None) {
  TFormField f;
  f.Key = std::move(key);
  f.Caption = std::move(caption);
  f.Default = value;
  f.Min = min;
  f.Max = max;
  f.Limit = limit;
  return f;
}

// A decimal; Min > Max means no range.
inline TFormField Decimal(std::string key, std::string caption, double value, double min,
                          double max, int decimals, double step = 1) {
  TFormField f = Whole(std::move(key), std::move(caption), value, min, max);
  f.Kind = TFieldKind::Decimal;
  f.Decimals = decimals;
  f.Step = step;
  return f;
}

inline TFormField Check(std::string key, std::string caption, bool on) {
  TFormField f;
  f.Key = std::move(key);
  f.Caption = std::move(caption);
  f.Kind = TFieldKind::Check;
  f.Default = on;
  return f;
}

inline TFormField List(std::string key, std::string caption, int index,
                       std::vector<std::string> items, std::vector<int> codes = {}) {
  TFormField f;
  f.Key = std::move(key);
  f.Caption = std::move(caption);
  f.Kind = TFieldKind::List;
  f.Default = index;
  f.Items = std::move(items);
  f.ItemCodes = std::move(codes);
  return f;
}

inline TFormField Choice(std::string key, std::vector<std::string> items, std::vector<int> codes,
                         int code) {
  TFormField f;
  f.Key = std::move(key);
  f.Kind = TFieldKind::Choice;
  f.Default = code;
  f.Items = std::move(items);
  f.ItemCodes = std::move(codes);
  return f;
}

inline TFormField At(TFormField f, int row, int column) {
  f.Row = row;
  f.Column = column;
  return f;
}

// Fields one under the other in column 0, in the order given.
inline std::vector<TFormField> Rows(std::vector<TFormField> fields) {
  for (size_t i = 0; i < fields.size(); ++i) fields[i].Row = int(i);
  return fields;
}

const std::vector<std::string> kMATypes = {"Simple", "Exp"};

}  // namespace forms
