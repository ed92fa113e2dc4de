// "Squaring Price and Time": how the price-time square is sized, its direction, units and
// switches, its colour, and the horizontal, vertical and angle ratios of three panels, kept
// together as a set of three files.
#pragma once

#include <QDialog>
#include <array>

#include "tools/gann/PTSqOptionsModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vx {

class TVxRatiosSetup;

class TfrmPTSqOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPTSqOptions(QWidget* parent = nullptr);
  ~TfrmPTSqOptions() override;

  TPTSqOptionsModel& Model() { return model_; }
  // A control by its name ("optUsePricePerBar", "txtPrice", "chkReflect", ...).
  QWidget* Control(const char* name) const;
  TVxRatiosSetup* Panel(int i) const { return panels_[size_t(i)]; }
  QLabel* SetLabel() const { return setLabel_; }
  QPushButton* OkButton() const { return ok_; }
  void SaveSetClick();
  void LoadSetClick();

 private:
  void ApplyEnabling();
  void ShowSetName();
  void OkClick();

  TPTSqOptionsModel model_;
  QRadioButton *userDefined_, *drawBox_, *pricePerBar_;
  QSpinBox *price_, *time_, *perBar_;
  QCheckBox *reflect_, *repeat_, *snap_, *border_, *labels_;
  QGroupBox* priceBy_;
  QRadioButton *ticks_, *whole_, *up_, *down_;
  QComboBox* boxColor_;
  std::array<TVxRatiosSetup*, 3> panels_{};
  QLabel* setLabel_;
  QPushButton* ok_;
};

}  // namespace vx
