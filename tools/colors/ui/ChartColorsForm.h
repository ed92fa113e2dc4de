// "Chart Colors": one colour drop-down per setting of ChartColorSettings(), read from VX.INI when
// the dialog shows and written on "OK"; "Defaults" sets the drop-downs only; "Cancel" writes
// nothing. A colour outside the named list shows as an item of its own and is written back as
// it was.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <array>
#include <string>

#include "tools/colors/ChartColors.h"

class QPushButton;

namespace vx {

// The named colours with their swatches, and the current colour as an extra item when it is
// none of them.
class TColorComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TColorComboBox(QWidget* parent = nullptr);
  void SetColor(int32_t color);
  int32_t Color() const;
};

class TChartColorsForm : public QDialog {
  Q_OBJECT
 public:
  // The settings file; VX.INI of the root unless given.
  explicit TChartColorsForm(QWidget* parent = nullptr, std::string iniPath = {});

  // The drop-downs' colours, and setting them.
  TChartColors Colors() const;
  void ShowColors(const TChartColors& colors);

  std::array<TColorComboBox*, kChartColorCount> Combos;
  QPushButton *OKButton, *CancelButton, *DefaultsButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Ok();
  std::string iniPath_;
};

}  // namespace vx
