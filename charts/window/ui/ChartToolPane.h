// The price pane of a chart window as the drawing tools see it: its objects and display state,
// the program's cursors over it, the window's undo snapshots, layout and repaint, and the marks
// on the price axis and the cross-hair.
#pragma once

#include "tools/LineTool.h"

namespace vx {

class TChartChildWindow;

class TChartToolPane : public IToolPane {
 public:
  explicit TChartToolPane(TChartChildWindow& window) : window_(window) {}
  TPaneObjects& Objects() override;
  TVxState& State() override;
  void SetCursor(int number) override;
  void SaveUndoSnapshot() override;
  bool ShowsPriceLabels() const override;
  void Relayout() override;
  void Repaint() override;
  void ShowPriceCursor(std::optional<float> price) override;
  void DrawCrosshair() override;
  void HideCrosshair() override;
  void MoveCrosshair(int x, int y) override;
  int TextHeight(const std::string& text) const override;
  void BeginBusy() override;
  void EndBusy() override;

 private:
  TChartChildWindow& window_;
};

}  // namespace vx
