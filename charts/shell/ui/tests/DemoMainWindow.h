// The main window of the shell's tests: MainWindowTest starts it over a root folder of the test's
// own (by default an empty chart root) with a scripted prompt, and closes it with the current
// line tool when the test ends. DemoMainWindow starts it on the demo chart (the S&P 500 daily
// bars to Friday 17 April 2020), its chart window maximised, with the average true range its
// automatic swings need; pictures of windows go to the tests' picture folder
// (platform/testsupport/Pictures.h).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSize>
#include <cstdlib>
#include <memory>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/Pictures.h"
#include "platform/testsupport/Restore.h"
#include "tools/LineTool.h"

namespace vx {

template <class Root = wintest::ChartRoot>
struct MainWindowTest : ::testing::Test {
  Root root;
  TScriptedPrompt prompt;
  TServices services;
  std::unique_ptr<TVexorMainForm> main;
  QSize startSize;  // the window's size before it shows (none: its own)

  // The settings a test writes before the main window starts.
  virtual void BeforeStart() {}
  void SetUp() override {
    BeforeStart();
    main = std::make_unique<TVexorMainForm>(services);
    if (startSize.isValid()) main->resize(startSize);
    main->show();
  }
  void TearDown() override {
    main.reset();
    CurrentLineTool().reset();
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
  TChartChildWindow* Chart() { return main->ActiveChartWindow(); }
  TVxChartBox* Pane() { return Chart()->ChartBox; }
  // A chart window beside the others, opened as the open-chart dialog opens one, with its tab.
  TChartChildWindow* OpenWindow(const TChartChildWindow::TOpenRequest& request) {
    auto* w = new TChartChildWindow(main.get());
    w->SetScreenManager(&Sm());
    w->AddToArea(*main->MdiArea);
    EXPECT_TRUE(w->OpenChart(request));
    Sm().AddWindowTab(*w);
    return w;
  }
};

struct DemoMainWindow : MainWindowTest<> {
  TIndicatorATRSeries atr;
  QString out = QString::fromStdString(PictureFolder());

  DemoMainWindow() { startSize = QSize(1200, 820); }
  void SetUp() override {
    services.ATRSeries = &atr;
    MainWindowTest::SetUp();
    const char* source = std::getenv("VX_SOURCE_DIR");
    const int no = charttest::AddChartRow(
        std::string(source ? source : "../../..") + "/demo", "SP500", 'D');
    ASSERT_TRUE(main->ScreenManager().OpenChartNumber(no, 0));
    Chart()->parentWidget()->showMaximized();
    QApplication::processEvents();
  }
  void Picture(QWidget& w, const char* name) {
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(out + "/" + name)) << name;
  }
};

}  // namespace vx
