// The level and projection option dialogs: "Previous Day Levels" and "Daily Pivot Levels" for
// the level lines of intraday charts, "Fast FibT Projections" with its three ratio panels and
// sets, and "Wave Band Options" with the ranges of the chart's wave bands that are drawn.
#pragma once

#include <QDialog>
#include <array>

#include "tools/options/LevelOptionModels.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vx {

class TVxRatiosSetup;
class TWin95ColorButton;

class TLastDayProjectionForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5140;
  explicit TLastDayProjectionForm(QWidget* parent = nullptr);
  TLastDayProjectionOptions& Options() { return options_; }
  QCheckBox* Box(const char* name) const;
  QPushButton* OkButton() const { return ok_; }

 private:
  void OkClick();
  TLastDayProjectionOptions options_;
  QCheckBox *labels_, *high_, *low_, *open_, *close_;
  TWin95ColorButton* color_;
  QPushButton* ok_;
};

class TDailyPivotLevelsForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5145;
  explicit TDailyPivotLevelsForm(QWidget* parent = nullptr);
  TDailyPivotLevelsOptions& Options() { return options_; }
  QCheckBox* Box(const char* name) const;
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void OkClick();
  TDailyPivotLevelsOptions options_;
  QCheckBox *labels_, *r1_, *s1_, *r2_, *s2_, *thick_;
  TWin95ColorButton* color_;
  QPushButton *ok_, *cancel_;
};

class TFastFibTProjectionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFastFibTProjectionsForm(QWidget* parent = nullptr);
  ~TFastFibTProjectionsForm() override;
  TFastFibTProjectionsModel& Model() { return model_; }
  TVxRatiosSetup* Panel(int i) const { return panels_[size_t(i)]; }
  QLabel* SetLabel() const { return setLabel_; }
  QPushButton* OkButton() const { return ok_; }
  // "&Save Set" and "&Load Set": a file of the VXSets folder.
  void SaveSetClick();
  void LoadSetClick();

 private:
  void ShowSetName();
  TFastFibTProjectionsModel model_;
  std::array<TVxRatiosSetup*, 3> panels_{};
  QCheckBox* labels_;
  TWin95ColorButton* color_;
  QLabel* setLabel_;
  QPushButton* ok_;
};

class TWaveBandOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWaveBandOptionsForm(QWidget* parent = nullptr);
  // Shows the dialog for the bands modally; its result. Without bands nothing is shown.
  int Execute(IWaveBandSelection* bands);
  // The box of a band's range (nullptr where the band has none).
  QCheckBox* Box(int band, int range) const { return boxes_[size_t(band)][size_t(range)]; }
  QPushButton* OkButton() const { return ok_; }

 private:
  std::array<std::array<QCheckBox*, 3>, 5> boxes_{};
  IWaveBandSelection* bands_ = nullptr;
  QPushButton* ok_;
};

}  // namespace vx
