// The options of the price and time count tools: 36 counts with widths, colours and sets, repeat,
// start at zero, ticks or whole units, long lines, labels and the line colour. One of the three
// set-up calls chooses the list it edits before it is shown.
#pragma once

#include <QDialog>

#include "tools/counts/PriceTimeCountsModel.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vx {

class TVxRatiosWithSetsSetup;
class TWin95ColorButton;

class TfrmPriceTimeCounts : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPriceTimeCounts(QWidget* parent = nullptr);
  ~TfrmPriceTimeCounts() override;

  void SetupPriceCounts();
  void SetupCDTimeCounts();
  void SetupTDTimeCounts();

  TPriceTimeCountsModel& Model() { return model_; }
  TVxRatiosWithSetsSetup* Panel() const { return panel_; }
  QWidget* Control(const char* name) const;
  QPushButton* OkButton() const { return ok_; }

 private:
  // The controls as the model's list holds them, after a set-up call.
  void Load();
  void OkClick();

  TPriceTimeCountsModel model_;
  TVxRatiosWithSetsSetup* panel_;
  QCheckBox *repeat_, *startAtZero_, *longLines_, *labels_;
  QGroupBox* countBy_;
  QRadioButton *tick_, *whole_;
  TWin95ColorButton* color_;
  QPushButton *ok_, *help_;
};

}  // namespace vx
