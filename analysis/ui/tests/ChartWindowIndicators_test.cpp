// The indicators in a real chart window on the demo chart, connected as the programs connect them:
// the "timeStudies" and "indicators" elements of a workspace read back equal, the tenth pane and
// the failing indicator, and the dialogs opened from the chart window's menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "core/swings/AtrSeries.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartMenus.h"
#include "core/settings/Folders.h"
#include "analysis/indicators/HistogramAnalysis.h"
#include "analysis/ui/IndicatorDialogs.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "core/services/IndicatorServices.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/window/ui/ShellHost.h"
#include "core/services/Services.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "analysis/indicators/PriceOverlays.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/window/ui/ShellHost.h"
#include "core/swings/SwingsManager.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/Pictures.h"

namespace vx {

using namespace vx;
using namespace indtest;

namespace {

std::string Text(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

std::string DeskIni() { return RootPath(GetDeskIniName()); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ChartWindowIndicators : ::testing::Test {
  TScriptedPrompt prompt;
  TScriptedModal modal;
  TServices services;
  TProgramIndicators indicators;  // as the program has them
  TServicesHost host{services};

  void SetUp() override {
    DemoRoot();
    indicators.Provide(services);
    std::ofstream(DeskIni(), std::ios::trunc) << "";
    // A stored histogram of the demo chart.
    DataSet histograms = OpenTable("HISTGRMS.cds");
    histograms.EmptyDataSet();
    histograms.Append();
    histograms.FieldByName("HistogramNumber").SetAsInteger(12);
    histograms.FieldByName("Name").SetAsString("Spring 2020");
    histograms.FieldByName("ChartNo").SetAsInteger(DemoChartNumber());
    histograms.FieldByName("ReportType").SetAsInteger(0);
    histograms.Post();
    SaveTable(histograms, "HISTGRMS.cds");
  }

  std::unique_ptr<TChartChildWindow> Open() {
    auto win = std::make_unique<TChartChildWindow>(&host);
    win->resize(900, 700);
    win->show();
    TChartChildWindow::TOpenRequest r;
    r.ChartNumber = DemoChartNumber();
    r.Periodicity = 'D';
    EXPECT_TRUE(win->OpenChart(r));
    return win;
  }
  static QAction* Item(QMenu* menu, const char* caption) {
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromLatin1(caption)) return a;
    ADD_FAILURE() << "no item " << caption;
    static QAction none;
    return &none;
  }
};

}  // namespace

// The indicators' services of the program include the swing finders' average true range: a
// chart window then shows its automatic degrees as found, not two end pivots each.
TEST_F(ChartWindowIndicators, StartUpConnectsTheAutomaticSwingsAverageTrueRange) {
  TServices fresh;
  TProgramIndicators program;
  program.Provide(fresh);
  EXPECT_NE(fresh.ATRSeries, nullptr);
  auto win = Open();
  TSwingsManager& swings = *win->ChartBox->Swings;
  ASSERT_TRUE(swings.IsValidDegree(1));
  EXPECT_GT(swings.GetLastPivotIndex(1) - swings.GetFirstPivotIndex(1) + 1, 20);
}

TEST_F(ChartWindowIndicators, AWorkspacesPanesAndOverlaysReadBackEqual) {
  const pugi::xml_document saved = [] {
    pugi::xml_document d;
    d.load_string(
        R"(<chart><timeStudies timeStudySize="2" selectedIndex="1">)"
        R"(<rsi length="14" emaLength="9" upperBand="70" lowerBand="30" drawRSI="1"/>)"
        R"(<macd/><storchRsi/><histogram histogramNumber="12"/></timeStudies>)"
        R"(<indicators><ma drawLine1="1" length1="34"/><trma/><bollinger drawBand1="1" length1="21"/>)"
        R"(<vma/></indicators></chart>)");
    return d;
  }();
  auto first = Open();
  first->TimeStudyManager->ReadXml(saved.first_child().child("timeStudies"));
  first->IndicatorPanes().ReadOverlayIndicators(saved.first_child().child("indicators"));
  TTimeStudyManager& panes = *first->TimeStudyManager;
  ASSERT_EQ(panes.PaneCount(), 4);
  EXPECT_TRUE(prompt.Messages.empty());
  // The kinds, the attribute-less elements with their defaults, the tab captions.
  auto* rsi = dynamic_cast<TTiRSIAnalysis*>(panes.Pane(0)->Analysis.get());
  auto* macd = dynamic_cast<TTiMACDAnalysis*>(panes.Pane(1)->Analysis.get());
  auto* oscillator = dynamic_cast<TTiStochRSIAnalysis*>(panes.Pane(2)->Analysis.get());
  auto* histogram = dynamic_cast<THistogramAnalysis*>(panes.Pane(3)->Analysis.get());
  ASSERT_TRUE(rsi && macd && oscillator && histogram);
  EXPECT_EQ(rsi->Parameters.Length, 14);
  EXPECT_TRUE(rsi->Ok);
  EXPECT_EQ(oscillator->Parameters.UpperBand, 80);  // its own band defaults
  EXPECT_EQ(oscillator->Parameters.LowerBand, 20);
  EXPECT_EQ(histogram->Caption, "VXP : Spring 2020");
  EXPECT_TRUE(first->ShowsHistogram(12));
  EXPECT_TRUE(first->HasIndicatorPanes());
  first->ArrangePanes();
  for (int i = 0; i < 4; ++i) panes.Pane(i)->ShownImage();  // painted: the captions name the tabs
  EXPECT_EQ(first->IndicatorTabControl->tabText(0).toStdString(), rsi->CaptionText());
  EXPECT_EQ(first->IndicatorTabControl->currentIndex(), 1);
  EXPECT_EQ(panes.SizeIndex, 2);
  // Bands read without attributes take the defaults, which draw no set: switched off, not
  // written.
  ASSERT_NE(OverlayOf<TTiTrueRangeMovingAverageAnalysis>(*first->ChartBox), nullptr);
  EXPECT_FALSE(OverlayOf<TTiTrueRangeMovingAverageAnalysis>(*first->ChartBox)->IsShowing());
  ASSERT_NE(OverlayOf<TTiVexicMovingAverageAnalysis>(*first->ChartBox), nullptr);
  EXPECT_EQ(OverlayOf<TTiVexicMovingAverageAnalysis>(*first->ChartBox)->Settings[0].BandColor,
            8421376);

  pugi::xml_document one;
  pugi::xml_node chart1 = one.append_child("chart");
  first->WorkspaceXml().WriteXmlChildren(chart1);
  const std::string studies = Text(chart1.child("timeStudies"));
  const std::string overlays = Text(chart1.child("indicators"));
  std::vector<std::string> kinds;
  for (pugi::xml_node c : chart1.child("indicators").children()) kinds.push_back(c.name());
  EXPECT_EQ(kinds, (std::vector<std::string>{"ma", "bollinger"}));
  std::vector<std::string> paneKinds;
  for (pugi::xml_node c : chart1.child("timeStudies").children()) paneKinds.push_back(c.name());
  EXPECT_EQ(paneKinds, (std::vector<std::string>{"rsi", "macd", "vxOscillator", "histogram"}));

  // The whole chart element read into another window writes the same.
  auto second = Open();
  std::string symbol;
  ASSERT_TRUE(second->LoadChartFromXml(chart1, false, symbol));
  pugi::xml_document two;
  pugi::xml_node chart2 = two.append_child("chart");
  second->WorkspaceXml().WriteXmlChildren(chart2);
  EXPECT_EQ(Text(chart2.child("timeStudies")), studies);
  EXPECT_EQ(Text(chart2.child("indicators")), overlays);
  EXPECT_TRUE(second->TimeStudyManager->IsTabbed());
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(ChartWindowIndicators, ATenthPaneAndAFailingIndicatorStopOnlyThemselves) {
  auto win = Open();
  pugi::xml_document d;
  d.load_string(
      "<timeStudies><adx/><di/><vxf/><hvr/><maosc/><roc/><stoch/><bollW/><bollP/><vol/>"
      "</timeStudies>");
  win->TimeStudyManager->ReadXml(d.first_child());
  EXPECT_EQ(win->TimeStudyManager->PaneCount(), 9);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Unable to open a new window. Close an existing time study window and try again.");
  win->IndicatorPanes().RemoveAllPanes();

  // A histogram whose table cannot be read stops alone: it says why, and its pane stays in its
  // place, empty, keeping the element as it was read.
  const std::string table = GetTablePath("HISTGRMS.cds");
  const std::string kept = ReadFile(table);
  std::ofstream(table, std::ios::trunc) << "<DATAPACKET><broken";
  pugi::xml_document h;
  h.load_string(R"(<timeStudies><rsi/><histogram histogramNumber="12"/><macd/></timeStudies>)");
  win->TimeStudyManager->ReadXml(h.first_child());
  std::ofstream(table, std::ios::trunc) << kept;
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text,
            "Unable to run indicator histogram: Not a valid data packet: Error parsing start "
            "element tag in \"" +
                table +
                "\"\r\nIts pane stays empty and is written back as it was read when the "
                "workspace is saved.");
  ASSERT_EQ(win->TimeStudyManager->PaneCount(), 3);
  EXPECT_NE(dynamic_cast<TTiMACDAnalysis*>(win->TimeStudyManager->Pane(2)->Analysis.get()),
            nullptr);
  EXPECT_EQ(win->IndicatorTabControl->count(), 3);
  EXPECT_EQ(win->IndicatorTabControl->tabText(1).toStdString(), "histogram (not loaded)");
  pugi::xml_document written;
  pugi::xml_node chart = written.append_child("chart");
  win->WorkspaceXml().WriteXmlChildren(chart);
  std::vector<std::string> panes;
  for (pugi::xml_node p : chart.child("timeStudies").children()) panes.emplace_back(p.name());
  EXPECT_EQ(panes, (std::vector<std::string>{"rsi", "histogram", "macd"}));
  EXPECT_EQ(Text(chart.child("timeStudies").child("histogram")),
            "<histogram histogramNumber=\"12\"/>");
}

TEST_F(ChartWindowIndicators, TheMenusOpenTheDialogsForTheirPanes) {
  auto win = Open();
  // The chart menu's "&RSI...": the RSI dialog for a new pane, its settings rebuilding the pane.
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Relative Strength Index");
    ASSERT_EQ(win->TimeStudyManager->PaneCount(), 1);
    auto& form = static_cast<TIndicatorFormDialog&>(d);
    qobject_cast<QSpinBox*>(form.Control("RSILength"))->setValue(21);
    auto* rsi = dynamic_cast<TTiRSIAnalysis*>(win->TimeStudyManager->Pane(0)->Analysis.get());
    ASSERT_NE(rsi, nullptr);
    EXPECT_EQ(rsi->CaptionText(), "RSI 21,5 (80%-20%)");
    form.cmdOk->click();
  });
  Item(win->Indicators1, "&RSI...")->trigger();
  EXPECT_TRUE(modal.Steps.empty());
  EXPECT_NE(ReadFile(DeskIni()).find("RSILength=21"), std::string::npos);
  EXPECT_TRUE(win->Modified);

  // The pane menu's properties item reopens it on the pane; Cancel puts the pane back.
  TVxTimeStudyBox* pane = win->TimeStudyManager->Pane(0);
  TVxAnalysis* before = pane->Analysis.get();
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(pane);
  EXPECT_TRUE(win->Menus().Item(TChartCmd::PaneProperties)->isEnabled());
  // The menus as a person sees them, kept in the tests' picture folder.
  {
    win->TimeStudyPopUpMenu->popup(pane->mapToGlobal(QPoint(40, 20)));
    EXPECT_TRUE(win->TimeStudyPopUpMenu->grab().save(
        QString::fromStdString(PicturePath("pane-menu.png"))));
    win->TimeStudyPopUpMenu->hide();
    emit win->Indicators1->aboutToShow();
    win->Indicators1->popup(pane->mapToGlobal(QPoint(40, 20)));
    EXPECT_TRUE(win->Indicators1->grab().save(
        QString::fromStdString(PicturePath("indicators-menu.png"))));
    win->Indicators1->hide();
  }
  modal.Steps.push_back([&](QDialog& d) {
    auto& form = static_cast<TIndicatorFormDialog&>(d);
    EXPECT_EQ(qobject_cast<QSpinBox*>(form.Control("RSILength"))->value(), 21);
    qobject_cast<QSpinBox*>(form.Control("RSILength"))->setValue(8);
    EXPECT_NE(pane->Analysis.get(), before);
    form.cmdCancel->click();
  });
  win->Menus().Item(TChartCmd::PaneProperties)->trigger();
  EXPECT_EQ(pane->Analysis.get(), before);
  EXPECT_EQ(win->TimeStudyManager->PaneCount(), 1);

  // The pane menu's HVR item opens the HVR dialog for its own pane; Cancel keeps the RSI.
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(pane);
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Historical Volatility Ratio");
    EXPECT_NE(dynamic_cast<TTiHVRAnalysis*>(pane->Analysis.get()), nullptr);
    d.reject();
  });
  Item(win->TechnicalIndicatorsItem, "Historica&l Volatility Ratio...")->trigger();
  EXPECT_EQ(pane->Analysis.get(), before);

  // A new pane's dialog cancelled closes the pane.
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(win->TimeStudyManager->PaneCount(), 2);
    d.reject();
  });
  Item(win->Indicators1, "MACD &Histogram...")->trigger();
  EXPECT_EQ(win->TimeStudyManager->PaneCount(), 1);

  // The chart menu's overlay item opens the overlay's dialog on this chart.
  IShellHost& host = win->Host();
  host.SetActiveChartBox(win->ChartBox);
  modal.Steps.push_back([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Moving Average Lines");
    static_cast<TIndicatorFormDialog&>(d).cmdOk->click();
  });
  Item(win->Indicators1, "Moving Average Lines")->trigger();
  EXPECT_NE(OverlayOf<TTiMovingAverageLineAnalysis>(*win->ChartBox), nullptr);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(ChartWindowIndicators, ATemplateAddsItsPanesItsLayoutAndItsOverlays) {
  auto from = Open();
  pugi::xml_document d;
  d.load_string(R"(<chart><timeStudies><rsi length="14" drawRSI="1"/><macd fast="5" slow="34" )"
                R"(signal="5"/></timeStudies><indicators><ma drawLine1="1" length1="21"/>)"
                R"(</indicators></chart>)");
  from->TimeStudyManager->ReadXml(d.first_child().child("timeStudies"));
  from->IndicatorPanes().ReadOverlayIndicators(d.first_child().child("indicators"));
  from->IndicatorPanes().SetPanesTabbed();
  const std::string file = RootPath("templates/two-panes.tpl");
  ASSERT_TRUE(from->WorkspaceXml().SaveTemplateXml(file));

  auto to = Open();
  to->SetPanesStacked();
  pugi::xml_document open;
  open.load_string(R"(<timeStudies><vol/></timeStudies>)");
  to->TimeStudyManager->ReadXml(open.first_child());
  ASSERT_TRUE(to->WorkspaceXml().LoadTemplate(file));
  ASSERT_EQ(to->TimeStudyManager->PaneCount(), 3);  // added to the open one
  EXPECT_NE(dynamic_cast<TTiVOLAnalysis*>(to->TimeStudyManager->Pane(0)->Analysis.get()), nullptr);
  EXPECT_NE(dynamic_cast<TTiRSIAnalysis*>(to->TimeStudyManager->Pane(1)->Analysis.get()), nullptr);
  EXPECT_NE(dynamic_cast<TTiMACDAnalysis*>(to->TimeStudyManager->Pane(2)->Analysis.get()),
            nullptr);
  EXPECT_TRUE(to->TimeStudyManager->IsTabbed());
  EXPECT_TRUE(to->ChartBox->State.IsIndicatorsTabbed());
  ASSERT_NE(OverlayOf<TTiMovingAverageLineAnalysis>(*to->ChartBox), nullptr);
  EXPECT_EQ(OverlayOf<TTiMovingAverageLineAnalysis>(*to->ChartBox)->Settings[0].Length, 21);
  EXPECT_TRUE(prompt.Messages.empty());
}

// The chart objects' regression channels are fitted by the indicators' least squares.
TEST_F(ChartWindowIndicators, TheRegressionChannelsAreFittedByTheIndicators) {
  const TRegressionFit& fit = services.RegressionFit;
  ASSERT_TRUE(fit);
  // Over three bars the slope is half the change from the first close to the third.
  const TChart& chart = DemoChart();
  float slope = 0, intercept = 0, error = 0;
  ASSERT_TRUE(fit(chart, 12, 10, ptClose, slope, intercept, error));
  EXPECT_NEAR(slope, (chart.GetBar(12).Close - chart.GetBar(10).Close) / 2, 1e-3);
}

}  // namespace vx
