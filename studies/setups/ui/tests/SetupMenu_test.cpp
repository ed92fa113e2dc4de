// The "&Setups" menu of the main window with the program's studies installed, on the demo
// chart: "   GP - Gann Pullback..." asks its options; Cancel leaves the new study without marks
// (the previous study's marks gone), OK marks the pullbacks the study finds with the options it
// wrote, and the study keeps no pointer to the options access afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/studies/StudyCatalogue.h"
#include "core/chart/Charts.h"
#include "core/ui/OptForm.h"
#include "core/ui/ScriptedModal.h"
#include "studies/setups/SetupStudyClasses.h"
#include "studies/setups/TrendStudies.h"
#include "studies/setups/ui/InstallSetupStudies.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace wintest;
namespace fs = std::filesystem;

namespace {

struct SetupMenuTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TStudyCatalogue studies;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    s.Studies = &studies;
    return s;
  }();
  std::unique_ptr<TVexorMainForm> main;

  void SetUp() override {
    InstallSetupStudies(studies);
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
  }
  void TearDown() override {
    main.reset();
  }
  QAction* Item(const char* name) {
    for (QAction* a : main->Menu(TMenuId::Setups)->actions())
      if (a->objectName() == name) return a;
    ADD_FAILURE() << name;
    return nullptr;
  }
  TVxChartBox* Pane() { return main->ActiveChartWindow()->ChartBox; }
  int OpenDemo() {
    const char* source = std::getenv("VX_SOURCE_DIR");
    const std::string dir = source ? source : "../../../..";
    fs::copy(dir + "/demo/SP500.txt", root.data + "/SP500.txt");
    fs::copy(dir + "/demo/SP500.inf", root.data + "/SP500.inf");
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = root.data;
    rec.File = "SP500";
    rec.Append();
    EXPECT_TRUE(main->ScreenManager().OpenChartNumber(rec.Key, 0));
    QApplication::processEvents();
    return rec.Key;
  }
};

}  // namespace

TEST_F(SetupMenuTest, GannPullbackFromTheMenuOnTheDemoChart) {
  OpenDemo();
  ASSERT_NE(main->ActiveChartWindow(), nullptr);
  TScriptedModal modal;
  // NR first: its dialog's OK, and marks.
  modal.Steps.push_back([](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Narrow Range Options");
    static_cast<TOptForm&>(d).cmdOk->click();
  });
  Item("mnuStudiesNR")->trigger();
  ASSERT_FALSE(Pane()->Hits.empty());
  EXPECT_EQ(Pane()->StudyName, "NR");

  // GP cancelled: the study is there, without marks.
  modal.Steps.push_back([](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "GP Options");
    static_cast<TOptForm&>(d).cmdCancel->click();
  });
  Item("mnuStudiesGP")->trigger();
  EXPECT_EQ(Pane()->StudyName, "GP");
  ASSERT_NE(Pane()->Study, nullptr);
  EXPECT_EQ(Pane()->Study->Code, "GP");
  EXPECT_TRUE(Pane()->Hits.empty());
  EXPECT_EQ(modal.Shown.size(), 2u);

  // GP with OK: the keys are written and the pullbacks marked.
  modal.Steps.push_back([](QDialog& d) { static_cast<TOptForm&>(d).cmdOk->click(); });
  Item("mnuStudiesGP")->trigger();
  TVxIniFile desk("StudyOptions", GetRootFolder() + GetDeskIniName());
  EXPECT_EQ(desk.ReadValueText({okInteger, "GPADXLength", -1}), "14");
  TGPStudy expected(nullptr);
  THits hits;
  TChart& chart = *main->ActiveChartWindow()->ChartOf();
  ASSERT_GT(expected.Scan(chart, 1, chart.GetRealBarCount(), hits), 0);
  EXPECT_EQ(Pane()->Hits, hits.FirstCodes());
  EXPECT_EQ(static_cast<TOptionStudy*>(Pane()->Study.get())->Ini, nullptr);
  EXPECT_TRUE(prompt.Messages.empty());
}

}  // namespace vx
