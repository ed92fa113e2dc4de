// The options dialogs of the set-up studies as plain tables: caption, help context, and per
// field its label (with its "&" mnemonic), control name, key and range; the boxes that group
// fields (shown by a choice), the preset buttons, and the model that reads the keys into values
// and writes every key back on OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/Vxini.h"

namespace vx {

enum class TOptionFieldKind {
  Spin,   // a number; percents and tenths by the key's kind
  Check,  // "1" or "0"
  Radio,  // one of Items, stored as its index plus Offset
};

struct TOptionField {
  TOptionFieldKind Kind;
  const char* Label;    // a radio group's title, or the text above loose radio buttons
  const char* Control;  // the control's name (a radio group's)
  const char* Key;
  double Min = 0, Max = 0;          // Spin
  std::vector<const char*> Items;   // Radio
  std::vector<const char*> Buttons; // Radio as loose buttons: their names; empty for a group
  int32_t Offset = 0;               // Radio
  const char* Box = "";             // the name of the box it sits in; empty for none
};

// A group box; with a choice it is shown only while that radio field holds the index.
struct TOptionBox {
  const char* Control;
  const char* Caption;
  const char* ChoiceKey = "";
  int32_t ChoiceIndex = 0;
};

// A button that fills some spin fields at once.
struct TOptionPreset {
  const char* Caption;
  std::vector<std::pair<const char*, int32_t>> Values;  // key, value
  const char* Box = "";
};

struct TStudyOptionForm {
  TStudyOptionForm(const char* className, const char* caption, int32_t helpContext,
                   std::vector<TOptionField> fields, std::vector<TOptionBox> boxes = {},
                   std::vector<TOptionPreset> presets = {})
      : ClassName(className), Caption(caption), HelpContext(helpContext),
        Fields(std::move(fields)), Boxes(std::move(boxes)), Presets(std::move(presets)) {}

  const char* ClassName;
  const char* Caption;
  int32_t HelpContext;  // 0: the study's own is set on it
  std::vector<TOptionField> Fields;
  std::vector<TOptionBox> Boxes;
  std::vector<TOptionPreset> Presets;
};

// The twenty-one dialogs.
const std::vector<TStudyOptionForm>& StudyOptionForms();
// The dialog of that class name; std::out_of_range for another name.
const TStudyOptionForm& StudyOptionForm(const std::string& className);

// The values a dialog shows: a number per spin field, 1 or 0 per check box, the item index per
// radio field.
class TStudyOptionsModel {
 public:
  explicit TStudyOptionsModel(const TStudyOptionForm& form);

  const TStudyOptionForm& Form;
  std::vector<double> Values;
  std::vector<int> Decimals;  // per tenths field: as stored (1 to 3), else 0

  // The key descriptor of a field (kind and default from the study's key table).
  const TStudyOptionRec& KeyOf(int field) const;
  int Find(const std::string& key) const;  // -1 for a key not in the dialog
  // Every key's value; without an ini the defaults. A number stays as stored, inside the field's
  // range or not (the dialog shows it and refuses it on OK); text that is no number (or a whole
  // number beyond the key's integer) gives the default; a radio value that names no item is the
  // first item.
  void Read(TVxIniFile* ini);
  // Every field to its key: integers in decimal, tenths with '.', check boxes "1"/"0", a radio
  // field's index plus its offset. The ini is opened for the writes when it is not open.
  void Write(TVxIniFile& ini) const;
  std::string StoredText(int field) const;
  bool InRange(int field, double value) const;
  bool BoxShown(const TOptionBox& box) const;
  void ApplyPreset(int preset);

 private:
  std::vector<const TStudyOptionRec*> keys_;
};

}  // namespace vx
