// The main window's drawing-tool buttons: the tool buttons over the main window's active chart,
// the left dock and the Fibonacci price panel in their places, and the right dock's zoom-in and
// training cut-off buttons with the zoom tool they make.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "charts/tooldock/ToolButtons.h"
#include "tools/fibprice/FibPricePalette.h"
#include "tools/labels/LabelPalettes.h"

class QToolButton;

namespace vx {

class TFibPricePanel;
class TToolDock;
class TVxChartBox;
class TVexorMainForm;
class TZoomTool;
class TfrmAddText;
class TfrmFibPrice;
class TfrmPivotLabels;

class TMainToolButtons : public QObject,
                         public IToolButtonsHost,
                         public IFibPriceHost,
                         public ILabelPaletteHost {
  Q_OBJECT
 public:
  explicit TMainToolButtons(TVexorMainForm& main);
  ~TMainToolButtons() override;

  TToolButtons& Buttons() { return buttons_; }
  TToolDock* Dock() const { return dock_; }
  TFibPricePanel* FibPanel() const { return fibPanel_; }
  QToolButton* ZoomInButton() const { return zoomIn_; }
  QToolButton* TrainingButton() const { return training_; }
  // The Fib price palette, made with the buttons.
  TfrmFibPrice* FibPricePalette() const { return fibPrice_.get(); }
  // The pivot-label and add-text palettes, made with the buttons.
  TfrmPivotLabels* PivotLabelsPalette() const { return pivotLabels_.get(); }
  TfrmAddText* AddTextPalette() const { return addText_.get(); }

  // The buttons show the tool buttons' states again.
  void Refresh();
  TZoomTool* ZoomTool() const { return zoom_.get(); }
  void SetZoomInDown(bool down);
  // The current tool's prompts in blue in the two swing-file panels while it works on the active
  // chart (an empty prompt leaves its panel alone).
  void ShowCurrentToolPrompts();

  // ---- IToolButtonsHost ----
  TToolWindows& ToolWindows() override;
  IToolPane* ActiveToolPane() override;
  bool ActiveChartIsIntraday() const override;
  bool ActiveChartHasPrimarySwings() const override;
  void SuppressChartPopup() override;
  void RestoreChartPopup() override;
  bool CrosshairMode() const override;
  void ToggleCrosshair() override;
  void SetArrowCursor() override;
  void RefreshActiveChart() override;
  void RearrangeActiveChart() override;
  void SetTrainingButtonDown(bool down) override;
  void MakeZoomTool() override;
  void FreeZoomTool() override;
  void CloseCompareSwingsForm() override;
  void SetSessionLocks(bool locked) override;
  void UpdateCommandStates() override;
  void ClientOrigin(int& screenX, int& screenY) const override;
  QWidget* DialogOwner() const override;
  void LabelPivotsNow(bool lows, bool highs) override;
  void ProcessPendingEvents() override;

  // ---- IFibPriceHost ----
  ICPPGridForm* ActiveCPPGrid() override;
  bool AutoFibTicked() const override { return buttons_.AutoFib(); }
  void DisableDockButtons() override;
  bool ActiveHasPrimarySwings() const override { return ActiveChartHasPrimarySwings(); }
  bool IsHotPivotsOn() const override;
  void HotPivotsClick() override;
  void EndToolFormSession() override;
  void ArrowClick() override;
  void ForgetSavedHistogram() override;
  void RepaintPriceStudy() override;

  // ---- ILabelPaletteHost ----
  void BeginToolFormSession() override;

 private:
  TVexorMainForm& main_;
  TToolButtons buttons_;
  TToolDock* dock_ = nullptr;
  TFibPricePanel* fibPanel_ = nullptr;
  QToolButton* zoomIn_ = nullptr;
  QToolButton* training_ = nullptr;
  std::unique_ptr<TZoomTool> zoom_;
  QPointer<TVxChartBox> zoomPane_;  // the pane that draws the zoom tool's band
  std::unique_ptr<TfrmFibPrice> fibPrice_;
  std::unique_ptr<TfrmPivotLabels> pivotLabels_;
  std::unique_ptr<TfrmAddText> addText_;
};

}  // namespace vx
