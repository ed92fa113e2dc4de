// The modal "Swing updates" dialog: the primary group (minimum bars, minimum swing percent) and,
// on a panel of its own shown only with reference swings, the reference group; without it the
// dialog is lower by the panel's height.
#pragma once

#include <QDialog>

#include "core/swings/ConvertSwingsDialog.h"

class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace vx {

class TConvertToManualSwingsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TConvertToManualSwingsForm(QWidget* parent = nullptr);

  void SetPrimaryMinBars(int value);
  void SetPrimaryMinPercent(double value);
  // False hides the reference panel and shrinks the form by its height.
  void SetReferenceVisible(bool value);
  void SetReferenceMinBars(int value);
  void SetReferenceMinPercent(double value);
  int GetPrimaryMinBars() const;
  double GetPrimaryMinPercent() const;
  int GetReferenceMinBars() const;
  double GetReferenceMinPercent() const;

  QGroupBox* grpPrimary = nullptr;
  QSpinBox* edtPrimaryMinBars = nullptr;
  QDoubleSpinBox* edtPrimaryMinPercent = nullptr;
  QGroupBox* pnlReference = nullptr;
  QSpinBox* edtReferenceMinBars = nullptr;
  QDoubleSpinBox* edtReferenceMinPercent = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
};

// Asks through the form, shown with ExecModal.
class TConvertSwingsDialogQt : public TConvertSwingsDialog {
 public:
  bool Ask(TSwingUpdateRules& rules) override;
};

}  // namespace vx
