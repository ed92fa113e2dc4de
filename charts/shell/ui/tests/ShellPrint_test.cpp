// The main window's print, capture, what-if and bar-list commands: the printer's orientation
// kept in VX.INI around the print dialog, the active chart printed into the margins on one page,
// and each command reaching the active chart window (or doing nothing without one).
#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/Services.h"
#include "charts/shell/MenuTable.h"
#include "charts/window/ui/Printing.h"
#include "platform/testsupport/Restore.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/window/ui/SetBarPrices.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "platform/ini/IniFile.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

struct ShellPrintTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  TServices services;
  std::unique_ptr<TVexorMainForm> main;

  void SetUp() override {
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
  }
  void TearDown() override {
    main.reset();
    CurrentPrinter().setOutputFileName(QString());
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
  std::string Ini(const char* section, const char* key) const {
    return IniFile(GetVXIniPath()).ReadString(section, key, "");
  }
};

TEST_F(ShellPrintTest, PrintChartKeepsTheOrientationAroundTheDialog) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  QPrinter& printer = CurrentPrinter();
  EXPECT_EQ(&printer, &ProgramPrinter());
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = root.root.Str() + "chart.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf));

  // Cancelled: nothing printed, nothing written.
  std::vector<QPageLayout::Orientation> shown;
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    return false;
  }));
  Sm().PrintChartCommand();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Ini("Print", "Orientation"), "");

  // The user turns the page: landscape is written back and the chart printed on one page.
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    p.setPageOrientation(QPageLayout::Landscape);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  }));
  Sm().PrintChartCommand();
  EXPECT_EQ(Ini("Print", "Orientation"), "1");
  EXPECT_EQ(PdfPages(pdf), 1);
  // The next print starts in landscape.
  printer.setPageOrientation(QPageLayout::Portrait);
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    return false;
  }));
  Sm().PrintChartCommand();
  EXPECT_EQ(shown, (std::vector<QPageLayout::Orientation>{
                       QPageLayout::Portrait, QPageLayout::Portrait, QPageLayout::Landscape}));

  // The printer set-up keeps it the same way, and prints nothing.
  std::filesystem::remove(pdf);
  modal.Steps.push_back(TScriptedModal::OnPrinter([&](QPrinter& p) {
    shown.push_back(p.pageLayout().orientation());
    p.setPageOrientation(QPageLayout::Portrait);
    return true;
  }));
  Sm().PrintSetupCommand();
  EXPECT_EQ(shown.back(), QPageLayout::Landscape);
  EXPECT_EQ(Ini("Print", "Orientation"), "0");
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"QPrintDialog", "QPrintDialog",
                                                   "QPrintDialog", "QPageSetupDialog"}));
}

TEST_F(ShellPrintTest, CommandsReachTheActiveChart) {
  // Without a chart window nothing happens.
  for (TCmd c : {TCmd::CaptureGif, TCmd::WhatIf, TCmd::ViewBars, TCmd::PrintChart})
    main->Action(c)->trigger();
  EXPECT_TRUE(modal.Shown.empty());

  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  main->UpdateCommandStates();
  TChartChildWindow* chart = Sm().ActiveChart();
  ASSERT_TRUE(chart);
  EXPECT_TRUE(main->Action(TCmd::ViewBars)->isEnabled());
  modal.Steps.push_back([](QDialog& d) {
    auto& f = dynamic_cast<TBrowseBarListForm&>(d);
    EXPECT_EQ(f.BarCountLabel->text(), "120 bars, 120 visible");
    f.cmdClose->click();
  });
  main->Action(TCmd::ViewBars)->trigger();
  EXPECT_TRUE(main->Action(TCmd::WhatIf)->isEnabled());
  modal.Steps.push_back([](QDialog& d) { dynamic_cast<TSetBarPricesForm&>(d).cmdOK->click(); });
  main->Action(TCmd::WhatIf)->trigger();
  EXPECT_EQ(chart->ChartOf()->GetRealBarCount(), 121);
  // One what-if bar: the command stays on to edit or remove it.
  EXPECT_TRUE(main->Action(TCmd::WhatIf)->isEnabled());
  main->Action(TCmd::CaptureGif)->trigger();  // its question is cancelled
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"TBrowseBarListForm", "TSetBarPricesForm",
                                                   "TsnapshotSetupForm"}));
}

}  // namespace

}  // namespace vx
