// The option dialogs of the ratio tools without their windows, described by one table: each
// dialog's class, caption and help, the option object of its tool and how it is read and saved,
// its ratio panel, and its switches with the field each one edits. A dialog reads its object and
// panel when it opens and writes both on OK (the object's keys first, then the panel's rows, so
// the rows stay); Cancel writes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/Refusal.h"
#include "core/settings/Vxdesk.h"
#include "tools/ratiosets/RatiosPanelModel.h"

namespace vx {

enum class TRatioDialogKind {
  PriceRet,  // TfrmPriceRatioRet
  PriceApp,  // TfrmPriceRatioApp
  PriceExp,  // TfrmPriceRatioExp
  Time2,     // TfrmTratio2dates
  Time3,     // TfrmTratio3dates
  PricePct,  // TfrmPctPrice
  RetAngle,  // TfrmRaoptions
  Gann,      // TfrmGannAngles
  Andrews,   // TfrmAndrewsOptions
  Babson,    // TfrmBabsonOptions
};
constexpr int kRatioDialogCount = 10;

// A switch of a dialog: a check box, two radio buttons (the value is the index of the chosen
// one), a whole number with spinners, a text edit or a colour button.
struct TRatioSwitch {
  enum class Kind { Check, Radio, Number, Text, Color };
  Kind Type = Kind::Check;
  const char* Control = "";   // the control's name ("chkLabelsOn"); radios: the first option's
  const char* Caption = "";
  const char* Control2 = "";  // radios: the second option
  const char* Caption2 = "";
  const char* Group = "";     // the group box it sits in ("" none)
  int Min = 0, Max = 0;       // numbers
  // The field: its value as the control shows it (0/1, the radio index, the number, the colour;
  // texts as text).
  int (*Get)(const TRatioList&) = nullptr;
  void (*Set)(TRatioList&, int) = nullptr;
};

struct TRatioDialogSpec {
  TRatioDialogKind Kind;
  const char* ClassName;
  const char* Caption;
  int HelpContext;
  // The option object (the automatic section when AutoFib) and its section.
  std::unique_ptr<TRatioList> (*Create)(bool autoFib);
  bool (*Save)(const TRatioList& list, bool autoFib);
  std::string (*Section)(bool autoFib);
  TRatiosPanelOptions Panel;  // the section is set when the dialog opens
  std::vector<TRatioSwitch> Switches;
  // The rows of the internal ratios are checked on OK when they are used.
  bool CheckInternalRows = false;
};

const std::vector<TRatioDialogSpec>& RatioDialogTable();
const TRatioDialogSpec& RatioDialogSpec(TRatioDialogKind kind);

class TRatioDialogModel {
 public:
  // Reads the option object, sets the switches from it, loads the panel from its section and
  // shows the object's current set.
  TRatioDialogModel(TRatioDialogKind kind, bool autoFib = false);

  const TRatioDialogSpec& Spec() const { return spec_; }
  bool AutoFib() const { return autoFib_; }
  TRatioList& Options() { return *options_; }
  TRatiosPanelModel& Panel() { return panel_; }

  // ---- The switches, by their index in the spec ----
  int Value(int i) const { return values_[static_cast<size_t>(i)]; }
  const std::string& Text(int i) const { return texts_[static_cast<size_t>(i)]; }
  bool Enabled(int i) const { return enabled_[static_cast<size_t>(i)]; }
  // A change of the user; the dialog's enabling rules follow it.
  void SetValue(int i, int value);
  void SetText(int i, const std::string& text);
  int IndexOf(const std::string& control) const;  // -1 when the dialog has no such control

  // OK: what stopped it, or nothing when everything was written. A ticked row holding a value
  // no tool can draw (0 or below, or past the panel's range) is named in the message (without
  // one, a beep and the focus on the edit of the refusal's row).
  [[nodiscard]] std::optional<TRefusal> Accept();

 private:
  void ApplyRules();

  const TRatioDialogSpec& spec_;
  bool autoFib_;
  std::unique_ptr<TRatioList> options_;
  TRatiosPanelModel panel_;
  std::vector<int> values_;
  std::vector<std::string> texts_;
  std::vector<bool> enabled_;
};

}  // namespace vx
