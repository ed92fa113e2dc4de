// The main window with the program's swing study windows among its services, on a root whose
// chart table holds daily charts of the demo S&P 500 data.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "charts/shell/ui/VexorMainForm.h"
#include "core/chart/Charts.h"
#include "platform/testsupport/EventWait.h"
#include "studies/swinganalysis/ui/tests/SwingWindowFixtures.h"

namespace vx::swingtest {

struct SwingMainWindow : ::testing::Test {
  wintest::ChartRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TSwingStudyWindows windows;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    windows.Provide(s);
    return s;
  }();
  std::unique_ptr<TVexorMainForm> main;

  SwingMainWindow() {
    const std::string dir = SourceDir();
    std::filesystem::copy(dir + "/demo/SP500.txt", root.data + "/SP500.txt");
    std::filesystem::copy(dir + "/demo/SP500.inf", root.data + "/SP500.inf");
  }
  // A daily chart of the demo data in the chart table (in the portfolio, 0: none); its number.
  int AddChart(const std::string& name, int portfolio = 0) {
    TChartRec rec;
    rec.SetName(name);
    rec.Type = 'D';
    rec.PortfolioNo = portfolio;
    rec.Vendor = "TXT";
    rec.Dir = root.data;
    rec.File = "SP500";
    rec.Append();
    return rec.Key;
  }
  // The main window shown, its start-up work done.
  void ShowMain() {
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
  }
  void TearDown() override { main.reset(); }
};

}  // namespace vx::swingtest
