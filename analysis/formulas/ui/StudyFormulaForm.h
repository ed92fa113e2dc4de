// "My Alerts": the picker of the formula study. A group list and the list of the group's saved
// formulas from "MyAlerts.xml"; the chosen formula's clauses are shown, and can be edited, in a
// clause frame.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "analysis/formulas/FormulaList.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vx {

class TEditFormulaFrame;

class TGetStudyFormulaForm : public QDialog {
  Q_OBJECT

 public:
  // The list of "MyAlerts.xml" in the Formulas folder, or of the given file.
  explicit TGetStudyFormulaForm(QWidget* parent = nullptr, const std::string& listPath = {});
  ~TGetStudyFormulaForm() override;

  // Shows the template in the frame.
  void SetTemplate(const std::string& text);
  std::string GetTemplate() const;
  std::string GetFormula() const;

  void GroupClicked(int row);
  void FormulaClicked(int row);

  QListWidget* GroupListBox;
  QListWidget* AlertsListBox;
  TEditFormulaFrame* EditFormulaFrame;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* SyntaxButton;

  static constexpr int kHelpContext = 11026;
  static constexpr int kSyntaxHelpContext = 11028;

 private:
  std::unique_ptr<TFormulaList> list_;
};

// The formula study's picker: shows the form modally with the template; on OK the chosen
// template and formula text.
bool PickStudyFormula(QWidget* owner, const std::string& tmpl, std::string& chosenTemplate,
                      std::string& formula);

}  // namespace vx
