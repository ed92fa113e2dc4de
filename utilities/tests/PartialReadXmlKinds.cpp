// The program's own XML documents, each with an element renamed where its own belong, read and
// saved as the program does: the workspace by the main window and Save Workspace, a template by
// a chart window whose workspace is then saved, the alert list by a firing, the quote list
// closed unedited, the formula lists by their next save, a ratio set by its panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/alerts/tests/AlertFixtures.h"
#include "analysis/formulas/FormulaList.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/live/QuoteRecordList.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/tests/ChartFixtures.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/LineTool.h"
#include "tools/ratiosets/RatiosPanelModel.h"
#include "utilities/tests/PartialReadKinds.h"

namespace vx {

namespace {

// The first chart of a fresh root: daily bars of its own data file, made once when a file is
// read and saved twice over the same root.
int AddFirstChart(const TempDir& root) {
  const std::string data = root.Str() + "data";
  if (std::filesystem::exists(data + "/A.txt")) return 1;
  charttest::WriteTxt(data, "A", charttest::Weekdays("20000103", 60));
  return charttest::AddChartRow(data, "A", 'D');
}

// The main window over the root, as the program starts: with its indicators, which read the
// panes and overlays of charts.
struct MainWindow {
  TServices services;
  TProgramIndicators indicators;
  std::unique_ptr<TVexorMainForm> main;
  MainWindow() {
    indicators.Provide(services);
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
    QApplication::processEvents();
  }
  ~MainWindow() {
    main.reset();
    CurrentLineTool().reset();
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
};

const char* const Head = "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n";

std::string ManyDrawings(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i)
    lines += "<priceLevel price=\"" + std::to_string(1000 + i) + "\" color=\"255\" />\n";
  return lines;
}

}  // namespace

// Opens the workspace file and saves it with Save Workspace.
void OpenAndSaveWorkspace(const TempDir& root, const std::string& path) {
  TPartialReadRoot scope(root);
  EXPECT_EQ(AddFirstChart(root), 1) << "the chart the workspace names";
  MainWindow w;
  w.Sm().OpenWorkspace(path, true);
  // A file that did not open left the workspace untitled: there is nothing to save.
  if (w.Sm().HasWorkspaceFile()) w.Sm().SaveWorkspaceCommand();
}

// Loads the template on a chart window from its menu, then saves the window's workspace.
void LoadTemplateAndSaveWorkspace(const TempDir& root, const std::string& path) {
  TPartialReadRoot scope(root);
  MainWindow w;
  ASSERT_TRUE(w.Sm().OpenChartNumber(AddFirstChart(root), 0));
  w.main->ActiveChartWindow()->WorkspaceXml().LoadTemplate(path);
  w.Sm().SaveWorkspace(root.Str() + "Groups/After.vxw");
}

// Loads the alert list and fires its alert on ES, which saves the list at once.
void LoadAndFireAlerts(const TempDir& root, const std::string& path) {
  TPartialReadRoot scope(root);
  alerttest::RecordingHost host;
  TAlertShared shared(formulatest::NoDayStudies(), "", double(EncodeDate(2024, 3, 15)));
  TAlertList list(host, shared, path, "/snd/", true);
  list.CheckNewBar("ES", "Daily", nullptr,
                   alerttest::BarOf(double(EncodeDate(2024, 3, 18)), 101, 102, 100, 101));
  host.RunPosted();
  for (const std::string& m : host.messages) ADD_FAILURE() << m;
}

// Opens the quote list and closes it unedited, which saves it.
void OpenAndCloseQuotes(const TempDir& root, const std::string& path) {
  TPartialReadRoot scope(root);
  TQuoteRecordList list(nullptr);
  list.FileName = path;
  list.Load({});
  list.Save();
}

// Loads a formula list and saves it, as My Alerts saves after any change.
void LoadAndSaveFormulas(const TempDir& root, const std::string& path) {
  TPartialReadRoot scope(root);
  TFormulaList list = TFormulaList::AtPath(path);
  if (const auto refused = list.Save()) ADD_FAILURE() << refused->Message;
}

// Loads the set into a Gann panel of three rows.
void LoadRatioSet(const TempDir& root, const std::string& path) {
  TPartialReadRoot scope(root);
  TRatiosPanelOptions options;
  options.RatioCount = 3;
  options.EditCount = 2;
  TRatiosPanelModel panel(options);
  panel.ReadSetFile(path);
}

std::vector<TPartialReadKind> XmlDocumentKinds() {
  const std::string chartA = "<chart windowType=\"0\"><chartbox chartNumber=\"1\"/></chart>\n";
  const std::string otherChart =
      "<Chart windowType=\"0\" userTitle=\"Second\">\n"
      "<chartbox chartNumber=\"1\"><lineSet>\n" +
      ManyDrawings(2500) + "</lineSet></chartbox>\n</Chart>";
  const std::string alerts =
      std::string(Head) +
      "<alerts>\n"
      "<barAlert symbol=\"ES\" interval=\"Daily\" formula=\"CL &gt; 0\"/>\n"
      "<BarAlert symbol=\"NQ\" interval=\"Daily\" formula=\"CL &gt; 1\"/>\n"
      "<chartalert symbol=\"YM\" interval=\"Daily\" formula=\"CL &gt; 2\"/>\n"
      "</alerts>\n</VX4>\n";
  return {
      {"workspace_window_Chart", "Groups/Demo/Two.vxw",
       std::string(Head) + "<Workspace lastBars=\"1\">\n" + chartA + otherChart +
           "\n</Workspace>\n</VX4>\n",
       // Written back indented: its last drawing stands in the file as it was.
       "<priceLevel price=\"3499\" color=\"255\" />", OpenAndSaveWorkspace, false},
      {"workspace_chart_child_Update", "Groups/Demo/Update.vxw",
       std::string(Head) +
           "<Workspace>\n<chart><chartbox chartNumber=\"1\"/>\n"
           "<Update autoUpdate=\"1\" frequency=\"5\"/>\n</chart>\n</Workspace>\n</VX4>\n",
       "<Update autoUpdate=\"1\" frequency=\"5\"", OpenAndSaveWorkspace, false},
      {"workspace_without_Workspace", "Groups/Demo/Renamed.vxw",
       std::string(Head) + "<workspace>\n" + chartA + "</workspace>\n</VX4>\n", "<workspace>",
       OpenAndSaveWorkspace, true},
      {"template_html", "templates/Page.tpl",
       "<?xml version=\"1.0\"?>\n<html>\n<timeStudies><rsi/></timeStudies>\n</html>\n", "<html>",
       LoadTemplateAndSaveWorkspace, true},
      {"template_child_Indicators", "templates/Mixed.tpl",
       "<?xml version=\"1.0\"?>\n<template>\n<Indicators><ma/></Indicators>\n"
       "<state barType=\"3\"/>\n</template>\n",
       "<Indicators><ma/></Indicators>", LoadTemplateAndSaveWorkspace, false},
      {"alerts_BarAlert_chartalert", "alerts/alerts.vx", alerts,
       "<BarAlert symbol=\"NQ\" interval=\"Daily\" formula=\"CL &gt; 1\"/>\n"
       "<chartalert symbol=\"YM\"",
       LoadAndFireAlerts, false},
      {"alerts_without_alerts", "alerts/alerts.vx",
       std::string(Head) + "<Alerts>\n<barAlert symbol=\"ES\" formula=\"CL &gt; 0\"/>\n"
                           "</Alerts>\n</VX4>\n",
       "<Alerts>", LoadAndFireAlerts, false},
      {"quotes_Quotes", "alerts/quotes.vx",
       std::string(Head) +
           "<Quotes>\n<quote symbol=\"ES\"/>\n<quote symbol=\"NQ\"/>\n"
           "<quote symbol=\"YM\"/>\n<quote symbol=\"GC\"/>\n<quote symbol=\"CL\"/>\n"
           "</Quotes>\n</VX4>\n",
       "<quote symbol=\"GC\"/>", OpenAndCloseQuotes, true},
      {"MyAlerts_formulas_renamed", "Formulas/MyAlerts.xml",
       std::string(Head) + "<Formulas>\n<formula caption=\"Up\" syntaxFormula=\"s\"/>\n"
                           "</Formulas>\n</VX4>\n",
       "<formula caption=\"Up\" syntaxFormula=\"s\"/>", LoadAndSaveFormulas, false},
      {"MyAlerts_formula_without_syntaxFormula", "Formulas/MyAlerts.xml",
       std::string(Head) + "<formulas>\n<formula caption=\"Up\" syntaxFormula=\"s\"/>\n"
                           "<formula caption=\"Down\" syntaxformula=\"t\"/>\n</formulas>\n</VX4>\n",
       "syntaxformula=\"t\"", LoadAndSaveFormulas, false},
      {"formulas_xml_formula_without_caption", "Formulas/formulas.xml",
       std::string(Head) + "<formulas>\n<formula Caption=\"Gap\" syntaxFormula=\"g\"/>\n"
                           "</formulas>\n</VX4>\n",
       "Caption=\"Gap\"", LoadAndSaveFormulas, false},
      {"ratio_set_Set", "VXSets/Mine.ga",
       std::string(Head) + "<Set>\n<row selected=\"1\" value=\"4.000\" value1=\"1.000\"/>\n"
                           "</Set>\n</VX4>\n",
       "<Set>", LoadRatioSet, true},
  };
}

}  // namespace vx
