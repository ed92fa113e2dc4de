#pragma once
// The keyboard dispatcher's view of the main window: its commands, the active chart window's
// and the command-state flags last applied.
#include "charts/shell/KeyDispatch.h"

namespace vx {

class TVexorMainForm;
class TVxChartBox;
enum class TDockButton;

class TMainKeyCommands : public IKeyCommands {
 public:
  explicit TMainKeyCommands(TVexorMainForm& main) : main_(main) {}

  bool LivePanelVisible() const override;
  bool AlertListEnabled() const override;
  bool NewChartEnabled() const override;
  bool FlippingOn() const override;
  bool DrawingToolActive() const override;
  void AlertListCommand() override;
  void QuoteListCommand() override;
  void HelpTopics() override;
  void FullScreenSwitch() override;
  void NewChart() override;
  void OpenWorkspace() override;
  void NewWorkspace() override;
  void ActivatePreviousChild() override;
  void ActivateNextChild() override;
  void FlipPrevious() override;
  void FlipNext() override;
  void ToolPageDown() override;

  bool ChartBoxActive() const override;
  bool PrimaryDegreeEnabled(int degree) const override;
  bool PrintEnabled() const override;
  bool LoadPrimaryEnabled() const override;
  bool LoadReferenceEnabled() const override;
  void SelectPrimaryDegree(int degree) override;
  void LoadPrimarySwings() override;
  void LoadReferenceSwings() override;

  bool FocusOnPricePane() const override;
  bool ChartBoxHasChart() const override;
  bool PrimarySwingsLoaded() const override;
  bool SwingsShown() const override;
  bool BarTypeEnabled(int barType) const override;
  bool HideIndicatorsEnabled() const override;
  bool ChartWindowActive() const override;
  bool SaveWorkspaceEnabled() const override;
  bool ToggleSwingsEnabled() const override;
  bool ToggleBarsEnabled() const override;
  bool TrainingButtonsVisible() const override;
  bool TallerBarsEnabled() const override;
  bool ShorterBarsEnabled() const override;
  bool MoreBarsEnabled() const override;
  bool FewerBarsEnabled() const override;
  bool UpdateAllGuard() const override { return updateAllGuard_; }
  void SetUpdateAllGuard(bool on) override { updateAllGuard_ = on; }

  void ScrollPageForward() override;
  void ScrollPageBack() override;
  void MarkerKey(int key, bool shift, bool ctrl) override;
  void ShiftBarsLeft() override;
  void ShiftBarsRight() override;
  void ZoomIn() override;
  void ZoomOut() override;
  void ToggleFreezeScale() override;
  void ResetView() override;
  void ToggleGrid() override;
  void SetBarType(int barType) override;
  void ToggleIndicators() override;
  void HideShowIndicatorPanes() override;
  void ToggleTabbedPanes() override;
  void SaveWorkspace() override;
  void ToggleSwings() override;
  void TileHorizontal() override;
  void TileVertical() override;
  void EditPivotAtMarker(char command) override;
  void ToggleBars() override;
  void TrainingNextBar() override;
  void ChartUp() override;
  void ChartDown() override;
  void PrintChart() override;
  void UpdateAllCharts() override;
  void Undo() override;
  void CycleRange() override;
  void TallerBars() override;
  void ShorterBars() override;
  void MoreBars(int bars) override;
  void FewerBars(int bars) override;
  void RangeFromMarker() override;
  void RangeToMarker() override;

  void ShowHotBar() override;

 private:
  TVxChartBox* Box() const;
  bool DockButtonEnabled(TDockButton button) const;
  TVexorMainForm& main_;
  bool updateAllGuard_ = false;
};

}  // namespace vx
