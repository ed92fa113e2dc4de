// The main window with the program's swing study windows among its services, on a root whose
// chart table holds daily charts of the demo S&P 500 data.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/DockButtons.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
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
  // The main window shown on a new daily chart of the demo data; the chart's number in ChartNo.
  void ShowMainOnChart(const std::string& name, int& chartNo) {
    chartNo = AddChart(name);
    ShowMain();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(main->ScreenManager().OpenChartNumber(chartNo, 0));
    QApplication::processEvents();
    ASSERT_NE(Chart(), nullptr);
  }

  TChartChildWindow* Chart() { return main->ActiveChartWindow(); }
  TVxChartBox& Pane() { return *Chart()->ChartBox; }
  QToolButton* Button(TPanelButton b) { return main->ViewButtons().Button(b); }
  void Click(TPanelButton b) {
    ASSERT_TRUE(Button(b)->isEnabled()) << static_cast<int>(b);
    QTest::mouseClick(Button(b), Qt::LeftButton);
  }
  // The automatic swings shown without a primary degree: the degree buttons act.
  void AutomaticWithoutPrimary() {
    Pane().UseATRSwings();
    Pane().Swings->ClearPrimary();
    Pane().State.ShowSwings();
    main->UpdateCommandStates();
  }
};

}  // namespace vx::swingtest
