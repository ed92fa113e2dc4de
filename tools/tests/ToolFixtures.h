// A price pane for the drawing tools' tests: the chart objects' test pane (weekday bars of open
// 104, high 110, low 100, close 105 unless a test sets others) with a display state, and spies on
// what a tool asks of the chart window: snapshots, repaints, layouts, cursors and the price
// axis. A laid-out root gives the tools their desk file.
#pragma once

#include <vector>

#include "objects/LineSet.h"
#include "tools/LineTool.h"
#include "objects/tests/ObjectPane.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxrstate.h"

namespace vx::tooltest {

struct SpyPane : IToolPane {
  SpyPane(int real, int future = 0) : pane(real, future) { state.MouseMode = vx::mmDrawingTool; }

  vx::TPaneObjects& Objects() override { return pane.objects; }
  vx::TVxState& State() override { return state; }
  void SetCursor(int number) override { cursors.push_back(number); }
  void SaveUndoSnapshot() override { ++snapshots; }
  bool ShowsPriceLabels() const override { return labelsShown; }
  void Relayout() override {
    ++relayouts;
    labelsShown = pane.objects.RootSet.HasPriceLabel();
  }
  void Repaint() override { ++repaints; }
  void ShowPriceCursor(std::optional<float> price) override {
    if (price) priceCursors.push_back(*price);
    priceCursorShown = price.has_value();
  }
  void DrawCrosshair() override { crosshair = true; }
  void HideCrosshair() override { crosshair = false; }
  void MoveCrosshair(int, int) override {}
  int TextHeight(const std::string&) const override { return textHeight; }
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }

  // The pixel of a bar and a price.
  int X(int bar) { return pane.view.ColumnOfBar(bar); }
  int Y(float price) { return pane.view.PriceToRow(price); }
  vx::TLineSet& Root() { return pane.objects.RootSet; }
  size_t Overlay() const { return pane.objects.XorObjects().size(); }

  objtest::Pane pane;
  vx::TVxState state;
  std::vector<int> cursors;
  std::vector<float> priceCursors;
  int snapshots = 0, repaints = 0, relayouts = 0;
  int busy = 0;  // busy cursors shown and not yet taken back
  int textHeight = 13;
  bool labelsShown = false, crosshair = false, priceCursorShown = false;
};

// The globals and a root of its own for every test.
struct ToolTest : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  void Desk(const std::string& text) { root.Write("VxDesk.Ini", text); }
};

}  // namespace tooltest
