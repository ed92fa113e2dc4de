// "Manual Swings" builds the chart's primary or reference swings from a minimum of bars and a
// minimum swing percent, at once on every change, and saves them under a name; "Setup Auto
// Swings" chooses the shown, primary and reference automatic degrees and sets their minimum bars,
// factors and common length. Both repaint the chart after every change.
#pragma once

#include <QDialog>
#include <memory>

#include "studies/swinganalysis/SwingBuilding.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace vx {

class TChartChildWindow;

// The "+", "-" and "Toggle bars" buttons of both windows.
class TSwingBuildForm : public QDialog {
  Q_OBJECT
 protected:
  TSwingBuildForm(TChartChildWindow& window, const QString& caption);
  TChartChildWindow& window_;

 public:
  QPushButton *cmdToggleBars, *cmdMoreBars, *cmdFewerBars;
};

class TNewSwingsForm : public TSwingBuildForm {
  Q_OBJECT
 public:
  explicit TNewSwingsForm(TChartChildWindow& window);
  ~TNewSwingsForm() override;
  // "&Save": the side's update rule, then the name asked and the file stored.
  void SaveClick();
  const TNewSwingsModel& Model() const { return *model_; }

  QRadioButton *PrimaryRadioButton, *ReferenceRadioButton;
  QSpinBox* MinBarsEdit;
  QDoubleSpinBox* PrimaryMinPercentEdit;
  QCheckBox* chkUseCloses;
  QPushButton *cmdClose, *SaveButton, *cmdHelp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FieldsToModel();
  void ModelToFields();
  void ChooseSide(bool primary);
  std::unique_ptr<TNewSwingsModel> model_;
};

class TAutoSwingsSetupForm : public TSwingBuildForm {
  Q_OBJECT
 public:
  explicit TAutoSwingsSetupForm(TChartChildWindow& window);
  void RefreshGrid();
  void ClickCell(int row, int column);
  // A typed minimum bars (column 4) or factor (column 5) of a degree's row.
  void CellEdited(int row, int column, const QString& text);
  void LengthChanged(int value);
  void SaveAsDefault();
  void UseDefault();

  QTableWidget* DegreesGrid;
  QSpinBox* ATRLengthEdit;
  QPushButton *cmdClose, *cmdSaveDefault, *cmdUseDefault, *cmdHelp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool refreshing_ = false;
};

}  // namespace vx
