// The options dialogs of the set-up studies, built from their tables (StudyOptionForms.h) on the
// options form: number fields with spin buttons (percents with their sign, tenths with their
// decimals), check boxes, radio groups and loose radio buttons, the group boxes a choice shows,
// and preset buttons.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/ui/OptForm.h"
#include "studies/setups/SetupStudyClasses.h"
#include "studies/setups/StudyOptionForms.h"

class QGroupBox;
class QRadioButton;

namespace vx {

class TfrmStudyOptions : public TOptForm {
  Q_OBJECT
 public:
  TfrmStudyOptions(const TStudyOptionForm& form, QWidget* owner = nullptr);

  TStudyOptionsModel Model;

  // Shows the ini's values (the defaults without an ini).
  void Init(TVxIniFile* ini) override;
  // Writes every key.
  void SaveOptions() override;

  // A control by its name: spin boxes, check boxes, radio groups, loose radio buttons and the
  // group boxes; nullptr for another name.
  QWidget* Control(const std::string& name) const;
  QPushButton* PresetButton(int preset) const;

 protected:
  // Every number field in sight holds a number of its range; the first that does not is named.
  bool FieldsTaken() override;

 private:
  void Build();
  QWidget* MakeField(int field, QWidget* parent);
  void ShowValues();
  void TakeValues();
  void ShowBoxes();
  std::vector<QWidget*> controls_;
  std::vector<std::vector<QRadioButton*>> radios_;
  std::map<std::string, QGroupBox*> boxes_;
  std::vector<QPushButton*> presets_;
  TVxIniFile* ini_ = nullptr;
};

// Every dialog's maker by its class name, for the studies' options.
TStudyOptionForms StudyOptionDialogs();

}  // namespace vx
