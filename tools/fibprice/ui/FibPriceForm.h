// "Fib Price": the floating palette of the Fibonacci price tools with its roll-up title bar. The
// end-of-wave buttons, colours, H-L or closes, labels, "Show all proj.", reference lines and
// "Hot pivots" in both modes; the bar width, the detail table, "Clear" and "Save..." in custom
// price projection mode. A left click on a tool button makes its tool, a right click opens its
// ratio dialog (the background's: the APP dialog). The main window makes it at start, shows and
// hides it many times, and gives it its host.
#pragma once

#include <QWidget>
#include <array>

#include "core/services/ToolServices.h"
#include "tools/fibprice/FibPricePalette.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vx {

class TVxRollBar;
class TWin95ColorButton;

class TfrmFibPrice : public QWidget, public IFibPricePalette {
  Q_OBJECT
 public:
  explicit TfrmFibPrice(IFibPriceHost& host, QWidget* parent = nullptr);
  ~TfrmFibPrice() override;

  TFibPricePalette& Model() { return model_; }
  TVxRollBar* RollBar() const { return rollBar_; }
  QToolButton* Button(TFibPaletteButton b) const { return buttons_[size_t(b)]; }
  // A control by its name ("colorRET", "optCloses", "BinSizeEdit", "ClearButton", ...).
  QWidget* Control(const char* name) const;

  // ---- IFibPricePalette ----
  void ShowAt(int screenX, int screenY) override;
  void Hide() override;
  bool IsShown() const override { return isVisible(); }
  void RollDownIfLow() override;
  void ReleaseToolButtons() override;
  void ShowEndOfWaveMode() override;
  void ShowCustomPriceProjectionMode() override;
  void StartCustomPriceProjection() override;
  void LoadSettings() override;
  void SetHotPivots(bool down) override;
  // The main window's RET, APP and EXP buttons (numbered as its panel numbers them).
  void PanelButtonClick(int button) override;
  void PanelButtonMouseDown(int button) override;
  void ShowBinSize(double binSize) override;

  // The buttons' handlers.
  void ToolClick(TFibPaletteButton button);
  void RightClick(TFibPaletteButton button, bool fromMainForm = false);
  void CloseClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls as the model holds them, and the mode's look.
  void Refresh();
  void RunDialog(const TFibPaletteDialog& dialog, bool autoFib);

  TFibPricePalette model_;
  IFibPriceHost& host_;
  TVxRollBar* rollBar_;
  std::array<QToolButton*, 11> buttons_{};
  QLabel* title_;
  TWin95ColorButton *colorRet_, *colorApp_, *colorExp_;
  QRadioButton *highLow_, *closes_;
  QCheckBox *labels_, *showAll_, *references_;
  QToolButton* hotPivots_;
  QLabel* binLabel_;
  QDoubleSpinBox* binSize_;
  QPushButton *details_, *clear_, *save_, *close_, *help_;
  bool closingByButton_ = false;
  bool refreshing_ = false;
};

}  // namespace vx
