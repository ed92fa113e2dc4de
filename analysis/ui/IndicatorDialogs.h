// The option dialogs of the indicators, built from their tables (IndicatorForms.h): one grid of
// spin boxes, check boxes, lists and radio buttons bound to the plain model.
//
// A time-pane dialog rebuilds its pane's indicator on every change, keeps the dialog open on OK
// while the lengths need more bars than the chart has, stores its settings as the defaults on
// OK, and on Cancel puts back what the pane showed before (a pane opened for the dialog closes).
// An overlay dialog loads the active price pane's overlay of its kind (or its defaults) and on
// OK stores the settings and puts a new overlay on the pane.
#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "core/studies/AnalysisPanes.h"
#include "analysis/indicators/IndicatorForms.h"

class QHBoxLayout;
class QPushButton;

namespace vx {

class TVxChartBox;

class TIndicatorFormDialog : public QDialog {
 public:
  TIndicatorFormDialog(const TFormSpec& spec, QWidget* owner);

  TIndicatorForm Form;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

  // The control of a field (spin box, check box, list, or the box of the radio buttons).
  QWidget* Control(const std::string& key) const;
  QPushButton* Button(const std::string& caption) const;
  // The controls show the model's values, upper ends and enabling (no change is reported).
  void ShowValues();

 protected:
  // A control changed the model.
  virtual void ValuesChanged() {}
  void HelpClick();
  // The first control whose text is not a value of its range, or nullptr.
  QWidget* FieldInError() const;
  bool loading_ = false;
  QHBoxLayout* buttons_;  // OK, Cancel, Help and the dialog's own

 private:
  void Build();
  QWidget* MakeControl(int field);
  void ControlChanged(int field, double value, bool acceptable);
  std::vector<QWidget*> controls_;
  QWidget* body_;
};

// The dialogs of the pane indicators (named after each dialog's class).
class TTimeWindowIndicatorBaseForm : public TIndicatorFormDialog {
 public:
  TTimeWindowIndicatorBaseForm(const TFormSpec& spec, QWidget* owner);

  // Loads the controls from the pane's indicator when it is this dialog's kind, else from the
  // settings, limits the lengths to the chart and builds the indicator.
  virtual void Setup(IIndicatorWindow& window, IIndicatorPane& pane);
  // The pane's indicator made again from the controls (unless loading, a field's text is not
  // acceptable, or the lengths need more bars than the chart has).
  void ReadChoicesAndRedraw();
  // The lengths fit the chart; else "Settings exceeds number of bars." and false.
  bool Validate();
  void SaveDefaults();
  void reject() override;  // Cancel and Escape

 protected:
  void ValuesChanged() override { ReadChoicesAndRedraw(); }

 private:
  void OkClick();
  IIndicatorWindow* window_ = nullptr;
  IIndicatorPane* pane_ = nullptr;
  std::unique_ptr<TVxAnalysis> earlier_;  // what the pane showed before the dialog
};

// The dialogs of the price-pane overlays.
class TOverlayIndicatorForm : public TIndicatorFormDialog {
 public:
  // On the active price pane (none: only the settings are edited).
  TOverlayIndicatorForm(const TFormSpec& spec, TVxChartBox* activeBox, QWidget* owner);

 private:
  void OkClick();
  TVxChartBox* box_;
};

// The dialog of a pane indicator's element name, set up for the pane and shown modally; the
// dialog's result (QDialog::Rejected for a name of no pane indicator).
int ShowIndicatorDialog(const std::string& elementName, IIndicatorWindow& window,
                        IIndicatorPane& pane, QWidget* owner = nullptr);
// The dialog of an overlay's element name on the active price pane, shown modally.
int ShowOverlayDialog(const std::string& elementName, TVxChartBox* activeBox,
                      QWidget* owner = nullptr);

}  // namespace vx
