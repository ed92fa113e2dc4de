// The tool buttons' tests: a host that records what the main window is asked, a Fibonacci
// price palette that records its calls, and a fixture with a test pane as the active chart.
#pragma once

#include <string>
#include <vector>

#include "tools/LineTools.h"
#include "platform/testsupport/Restore.h"
#include "charts/tooldock/ToolButtons.h"
#include "tools/tests/ToolFixtures.h"
#include "core/services/ToolServices.h"

namespace vx::buttontest {

using namespace vx;
using namespace tooltest;

// Stands in for the main window: questions are answered from plain fields a test sets, and most
// requests only raise a counter or set a flag, so a test can check both that a request came and
// how often.
struct Host : IToolButtonsHost {
  TToolWindows windows;
  TToolWindows& ToolWindows() override { return windows; }
  // Borrowed, and null means no active chart; tests clear it to check that case.
  SpyPane* pane = nullptr;
  bool intraday = false, primarySwings = false, crosshair = false, trainingDown = false;
  bool locked = false;
  int popupsDropped = 0, popupsRestored = 0, refreshes = 0, rearranges = 0, updates = 0;
  int zoomTools = 0, labelled = 0, compareClosed = 0, pending = 0;

  IToolPane* ActiveToolPane() override { return pane; }
  bool ActiveChartIsIntraday() const override { return intraday; }
  bool ActiveChartHasPrimarySwings() const override { return primarySwings; }
  void SuppressChartPopup() override { ++popupsDropped; }
  void RestoreChartPopup() override { ++popupsRestored; }
  bool CrosshairMode() const override { return crosshair; }
  void ToggleCrosshair() override { crosshair = !crosshair; }
  void SetArrowCursor() override {
    if (pane) pane->SetCursor(0);
  }
  void RefreshActiveChart() override { ++refreshes; }
  void RearrangeActiveChart() override { ++rearranges; }
  void SetTrainingButtonDown(bool down) override { trainingDown = down; }
  void MakeZoomTool() override { ++zoomTools; }
  void FreeZoomTool() override {}
  void CloseCompareSwingsForm() override { ++compareClosed; }
  void SetSessionLocks(bool on) override { locked = on; }
  void UpdateCommandStates() override { ++updates; }
  // A fixed origin, so a palette opened there logs "show 40,60".
  void ClientOrigin(int& x, int& y) const override { x = 40, y = 60; }
  QWidget* DialogOwner() const override { return nullptr; }
  void LabelPivotsNow(bool, bool) override { ++labelled; }
  void ProcessPendingEvents() override { ++pending; }
};

// Logs calls as short texts in the order they come, so PanelButtonClick(5) becomes "click 5". The
// methods with empty bodies leave no entry and cannot disturb a check of the last call.
struct Palette : IFibPricePalette {
  std::vector<std::string> calls;
  bool shown = false;
  void ShowAt(int x, int y) override {
    shown = true;
    calls.push_back("show " + std::to_string(x) + "," + std::to_string(y));
  }
  void Hide() override {
    shown = false;
    calls.push_back("hide");
  }
  bool IsShown() const override { return shown; }
  void RollDownIfLow() override { calls.push_back("roll"); }
  void ReleaseToolButtons() override {}
  void ShowEndOfWaveMode() override { calls.push_back("eow"); }
  void ShowCustomPriceProjectionMode() override { calls.push_back("cpp"); }
  void StartCustomPriceProjection() override { calls.push_back("start"); }
  void LoadSettings() override { calls.push_back("load"); }
  void SetHotPivots(bool) override {}
  void PanelButtonClick(int b) override { calls.push_back("click " + std::to_string(b)); }
  void PanelButtonMouseDown(int b) override { calls.push_back("down " + std::to_string(b)); }
};

struct Buttons : ToolTest {
  SpyPane pane{60};
  Host host;
  // Declared after host because it is constructed from it; members are built in declaration order.
  TToolButtons buttons{host};
  Buttons() {
    host.pane = &pane;
    pane.state.MouseMode = mmArrow;
  }
  // The current tool lives outside the fixture. It is dropped here, before the members are
  // destroyed, so it never outlives the pane it works on or leaks into the next test.
  ~Buttons() override { CurrentLineTool().reset(); }
  template <class T>
  T* Current() {
    // Gives null both when there is no tool and when the tool is of another class; a class derived
    // from T also matches.
    return dynamic_cast<T*>(CurrentLineTool().get());
  }
};

}  // namespace buttontest
