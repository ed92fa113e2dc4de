// Short ways to write the fields of the dialog tables.
#pragma once

#include <functional>
#include <utility>
#include <variant>

#include "analysis/indicators/IndicatorForms.h"

namespace vx::forms {

inline TFormSpec Dialog(const char* element, const char* className, const char* caption,
                        int helpContext, const char* section, std::vector<TFormField> fields = {}) {
  TFormSpec s;
  s.ElementName = element;
  s.ClassName = className;
  s.Caption = caption;
  s.HelpContext = helpContext;
  s.Section = section;
  s.Fields = std::move(fields);
  return s;
}

inline TFormField Whole(std::string key, std::string caption, double value, double min, double max,
                        TFieldLimit limit = TFieldLimit::None) {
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

// A field of the dialog bound to a member of a parameter block.
template <class P>
struct TBinding {
  std::string Key;
  std::variant<int32_t P::*, bool P::*, float P::*> Member;
};
template <class P>
using TBindings = std::vector<TBinding<P>>;

// The values into the block: switches as switches, decimals as decimals, a list as its code.
template <class P>
void ToParams(const TIndicatorForm& form, const TBindings<P>& bindings, P& params) {
  for (const TBinding<P>& b : bindings) {
    const TFieldKind kind = form.Spec.Fields[size_t(form.Spec.IndexOf(b.Key))].Kind;
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(params.*member)>;
          if constexpr (std::is_same_v<T, bool>)
            params.*member = form.Checked(b.Key);
          else if constexpr (std::is_same_v<T, float>)
            params.*member = float(form.Value(b.Key));
          else
            params.*member = kind == TFieldKind::List ? form.Code(b.Key) : form.Int(b.Key);
        },
        b.Member);
  }
}

// The block into the values (a list takes the item of the member's code).
template <class P>
void FromParams(const P& params, const TBindings<P>& bindings, TIndicatorForm& form) {
  for (const TBinding<P>& b : bindings) {
    const TFieldKind kind = form.Spec.Fields[size_t(form.Spec.IndexOf(b.Key))].Kind;
    std::visit(
        [&](auto member) {
          const double v = double(params.*member);
          if (kind == TFieldKind::List)
            form.SetCode(b.Key, int32_t(v));
          else
            form.Set(b.Key, v);
        },
        b.Member);
  }
}

// A time-pane dialog makes the indicator T from Base with the bound members set from its values,
// and loads its values from an indicator T.
template <class T>
void BindPane(TFormSpec& spec, TBindings<typename T::Params> bindings,
              typename T::Params base = {}) {
  spec.MakePane = [bindings, base](const TIndicatorForm& form, IAnalysisView& view,
                                   IAnalysisPane* pane) -> std::unique_ptr<TTiTimeStudyAnalysis> {
    typename T::Params params = base;
    ToParams(form, bindings, params);
    return std::make_unique<T>(view, pane, params);
  };
  spec.Load = [bindings](const TVxAnalysis& analysis, TIndicatorForm& form) {
    const T* t = dynamic_cast<const T*>(&analysis);
    if (t) FromParams(t->Parameters, bindings, form);
    return t != nullptr;
  };
}

// An overlay dialog: the bindings of each set (its keys), and what each set gets whatever the
// values (its colours and pen styles).
template <class T>
void BindSets(TFormSpec& spec, std::vector<TBindings<typename T::Set>> bindings,
              std::function<void(int, typename T::Set&)> fixed) {
  spec.MakeOverlay = [bindings, fixed](
                         const TIndicatorForm& form,
                         IAnalysisView& view) -> std::unique_ptr<TTiMainWindowAnalysis> {
    typename T::Sets sets;
    for (int i = 0; i < T::SetCount; ++i) {
      ToParams(form, bindings[size_t(i)], sets[size_t(i)]);
      fixed(i, sets[size_t(i)]);
    }
    return std::make_unique<T>(view, sets);
  };
  spec.Load = [bindings](const TVxAnalysis& analysis, TIndicatorForm& form) {
    const T* t = dynamic_cast<const T*>(&analysis);
    if (!t) return false;
    for (int i = 0; i < T::SetCount; ++i)
      FromParams(t->Settings[size_t(i)], bindings[size_t(i)], form);
    return true;
  };
}

}  // namespace forms
