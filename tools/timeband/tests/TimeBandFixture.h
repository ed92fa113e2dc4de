// A chart with known primary pivots for the time-band tests, a pane and a chart window that
// record what the time-band window hands them, in a root of its own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/chart/TimeBand.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxrstate.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ManualSwings.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"

namespace vx::bandtest {

struct SpyPane : ITimeBandPane {
  std::vector<TTimeBand> Bands;
  int Removed = 0;
  bool On = false;
  void SetTimeBand(const TTimeBand& band) override {
    Bands.push_back(band);
    On = true;
  }
  void RemoveTimeBand() override {
    ++Removed;
    On = false;
  }
};

struct SpyWindow : ITimeBandChartWindow {
  std::vector<std::function<void(int)>> Listeners;
  std::weak_ptr<void> Token;
  TSwingsManager* Swings = nullptr;
  std::shared_ptr<void> ListenToMarker(std::function<void(int)> listener) override {
    Listeners.push_back(std::move(listener));
    auto token = std::make_shared<int>(0);
    Token = token;
    return token;
  }
  bool Listening() const { return !Token.expired(); }
  // The marker moved to the bar: the listener runs while its token lives.
  void MoveMarker(int bar) {
    if (Listening()) Listeners.back()(bar);
  }
  TSwingsManager* PriceSwings() override { return Swings; }
};

// With a 10 % rule: L1 95, H3 112, L5 96, H8 115, L10 101 (bar 1 is Monday 2 January 2017).
inline const std::vector<swingtest::HLC> kBars = {
    {100, 95, 98},  {105, 99, 104}, {112, 104, 110}, {108, 100, 101}, {102, 96, 97},  {104, 98, 103},
    {110, 102, 109}, {115, 108, 114}, {113, 103, 104}, {109, 101, 106}, {108, 102, 105}};

struct BandTest : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  std::unique_ptr<TChart> chart = swingtest::MakeChart(kBars);
  swingtest::FakePane swingPane;
  TVxState state;
  std::unique_ptr<TManualSwings> swings;
  SpyPane pane;
  SpyWindow window;

  BandTest() {
    swingPane.Chart = chart.get();
    swings = std::make_unique<TManualSwings>(&swingPane, &state, NoServices());
    swings->AttachChart(chart.get());
    TSwingParams rule;
    rule.SwingPct = 10;
    rule.MinBars = 1;
    swings->BuildSwings(7, 'D', true, rule);
    window.Swings = swings.get();
  }
  double Date(int bar) const { return chart->GetBar(bar).Date; }
  std::string BandFile() const { return root.File("sets/timeband.txt"); }
};

}  // namespace vx::bandtest
