// The clause frame: a clause template shown as one row of labels, the editable clauses' labels
// blue; a click on a blue label opens the frame's shared editor of the clause's kind in its
// place (a drop-down, a number spinner, a price field, a date-time picker or a number field),
// and leaving the editor puts the new value into the clause and its label.
#pragma once

#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "core/services/ClauseTemplate.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace vx {

class TNumberSpinBox;
class TSimplePriceEdit;

class TEditFormulaFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TEditFormulaFrame(QWidget* parent = nullptr);

  void SetTemplate(const std::string& text) { template_ = text; }
  // Reads the template into clauses and labels and lays the row out; a date that cannot be read
  // throws EConvertError (the row is then empty).
  void Render();
  // Frees the clauses and the labels.
  void Clear();
  std::string GetFormula() const { return ClausesFormulaText(controls_); }
  std::string GetDescription() const { return ClausesDescription(controls_); }
  std::string GetTemplate() const { return ClausesTemplate(controls_); }

  // Hides the editors, putting the value of an open one into its clause first. A number field
  // left with text it cannot take changes nothing in its clause: its label shows the typed text
  // in red until it is edited again, and Problem names it.
  void HideEditors();
  // The message for the first number field whose typed text was refused (naming the field);
  // empty when every field took its value.
  std::string Problem() const;
  // Opens the editor of that field again with its typed text, selected.
  void EditProblem();
  // What a click on the label does.
  void LabelClicked(QLabel* label);

  QWidget* TokenPanel;
  QComboBox* ComboBox1;
  TNumberSpinBox* SpinEdit1;
  TSimplePriceEdit* SimplePriceEdit1;
  QDateTimeEdit* DateTimePicker1;
  QLineEdit* RealEdit;
  const std::vector<QLabel*>& Labels() const { return labels_; }
  // The editor shown now; nullptr when none is.
  QWidget* OpenEditor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TLabelRef {
    int Control;
    int Part;
    bool Editable;
  };
  void ShowEditor(int label);
  void EditorDone();
  void UpdateLabels(int control);
  void LayoutRow();
  void ShowLabelState(int label);
  // Empty when the open editor's text is a value of its kind; else the message.
  std::string EditorProblem() const;

  std::string template_;
  std::vector<TClauseControl> controls_;
  std::vector<QLabel*> labels_;
  std::vector<TLabelRef> refs_;
  int editing_ = -1;  // the label whose editor is open
  TClauseEditor editor_ = TClauseEditor::None;
  struct TRefused {
    std::string Typed, Message;
  };
  std::map<int, TRefused> refused_;  // by label
};

// Date-times of the programs (days since 1899-12-30) and of Qt.
QDateTime ToQDateTime(double dateTime);
double FromQDateTime(const QDateTime& dateTime);

}  // namespace vx
