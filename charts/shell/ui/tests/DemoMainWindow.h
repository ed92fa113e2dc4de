// The main window on the demo chart (the S&P 500 daily bars to Friday 17 April 2020), its chart
// window maximised, with the average true range its automatic swings need; pictures of windows
// go to the build folder's "screenshots" (DEMO_OUT_DIR, given by the test's target).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <memory>

#include "charts/panes/ui/ChartBox.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/Restore.h"
#include "tools/LineTool.h"

namespace vx {

struct DemoMainWindow : ::testing::Test {
  wintest::ChartRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    return s;
  }();
  std::unique_ptr<TVexorMainForm> main;
  QString out = QStringLiteral(DEMO_OUT_DIR "/screenshots");

  // The settings a test writes before the main window starts.
  virtual void BeforeStart() {}
  void SetUp() override {
    QDir().mkpath(out);
    BeforeStart();
    main = std::make_unique<TVexorMainForm>(services);
    main->resize(1200, 820);
    main->show();
    const char* source = std::getenv("VX_SOURCE_DIR");
    const int no = charttest::AddChartRow(
        std::string(source ? source : "../../..") + "/demo", "SP500", 'D');
    ASSERT_TRUE(main->ScreenManager().OpenChartNumber(no, 0));
    Chart()->parentWidget()->showMaximized();
    QApplication::processEvents();
  }
  void TearDown() override {
    main.reset();
    CurrentLineTool().reset();
  }
  TChartChildWindow* Chart() { return main->ActiveChartWindow(); }
  TVxChartBox* Pane() { return Chart()->ChartBox; }
  void Picture(QWidget& w, const char* name) {
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(out + "/" + name)) << name;
  }
};

}  // namespace vx
