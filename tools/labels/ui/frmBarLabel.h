// "Bar Date-Price Label Options": what a bar label shows, and "Auto", which labels the chart's
// primary pivot highs and/or lows at once instead of making the bar label tool.
#pragma once

#include <QDialog>

#include "tools/labels/BarLabelDialogModel.h"

class QCheckBox;
class QPushButton;

namespace vx {

class TfrmBarLabel : public QDialog {
  Q_OBJECT
 public:
  TfrmBarLabel(char periodicity, bool hasPrimarySwings, QWidget* parent = nullptr);
  TBarLabelDialogModel& Model() { return model_; }
  QCheckBox* Box(const char* name) const;
  QPushButton* OkButton() const { return ok_; }
  QPushButton* AutoButton() const { return auto_; }

  // What the caller does after the dialog closed.
  bool AutoLabel() const { return model_.AutoLabel; }
  bool LabelHighs() const { return model_.LabelHighs; }
  bool LabelLows() const { return model_.LabelLows; }

 private:
  void TakeBoxes();
  TBarLabelDialogModel model_;
  QCheckBox *date_, *price_, *change_, *percent_, *deltaTD_, *deltaCD_, *roc_, *ratios_,
      *closes_, *highs_, *lows_;
  QPushButton *ok_, *auto_;
};

}  // namespace vx
