// "Auto Update Options": how often a chart window's auto update reloads its data file, a number
// (1 to 9999) of seconds or minutes. The opener sets Choice before showing it and reads it back
// after OK; OK also keeps the choice in VX.INI for chart windows opened later.
#pragma once

#include <QDialog>

#include "charts/window/AutoUpdateChoice.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vx {

class TAutoUpdateOptionsForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 2310;
  explicit TAutoUpdateOptionsForm(QWidget* parent = nullptr);

  TAutoUpdateChoice Choice;

  QLabel* UpdateLabel;
  QSpinBox* FrequencySpinEdit;
  QComboBox* UnitsComboBox;
  QPushButton *cmdOK, *cmdCancel, *cmdHelp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void cmdOKClick();
};

// Shows the dialog with the values; true with the new ones on OK.
bool EditAutoUpdateOptions(QWidget* owner, TAutoUpdateChoice& choice);

}  // namespace vx
