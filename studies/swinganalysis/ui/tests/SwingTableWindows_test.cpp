// The swing table with its graph and statistics, and the anniversary statistics, on the demo
// chart as the main window's items open them: what serves without reference swings or pivots,
// the binned graph, the text file, the month graph and the pictures of every page.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QChartView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <fstream>

#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "studies/swinganalysis/ui/frmAnnDates.h"
#include "studies/swinganalysis/ui/frmSwingTable.h"
#include "studies/swinganalysis/ui/tests/SwingWindowFixtures.h"

namespace vx {

using namespace swingtest;

namespace {

int Lines(const std::string& path) {
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

}  // namespace

TEST(SwingTableWindow, WithoutReferenceOnlyTheTableOfAllPivots) {
  DemoChart demo(6000);  // every pivot in view
  demo.ManualSwings(3, 8);
  demo.Pane().Swings->ClearReference();
  TScriptedModal modal;
  std::vector<std::string> messages;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TfrmSwingTable&>(d);
    f.Message = [&](const std::string& m) { messages.push_back(m); };
    EXPECT_FALSE(f.ovcNotebook->isTabEnabled(1));
    EXPECT_FALSE(f.ovcNotebook->isTabEnabled(2));
    EXPECT_FALSE(f.optBull->isEnabled());
    EXPECT_FALSE(f.optBear->isEnabled());
    EXPECT_TRUE(f.optAll->isChecked());
    // Every pivot but the first (no swing ends there) and the last (not final yet).
    EXPECT_EQ(f.PivotCount(), int(demo.Pane().PrimaryPivotBars().size()) - 2);
  });
  demo.windows.RunSwingTable(demo.win.get(), demo.Pane());
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmSwingTable"});
  EXPECT_TRUE(messages.empty());
}

TEST(SwingTableWindow, WithoutPivotsTheMessageAndNothingElse) {
  DemoChart demo;
  demo.Pane().UseManualSwings();
  demo.Pane().Swings->ClearPrimary();
  TfrmSwingTable form(*demo.Pane().Swings, demo.Pane().GetChart());
  std::vector<std::string> messages;
  form.Message = [&](const std::string& m) { messages.push_back(m); };
  form.show();
  EXPECT_EQ(messages, std::vector<std::string>{"No pivots available"});
  EXPECT_FALSE(form.ovcNotebook->isEnabled());
}

TEST(SwingTableWindow, PagesOfTheDemoSwings) {
  DemoChart demo(6000);
  demo.ManualSwings(3, 8);
  TfrmSwingTable form(*demo.Pane().Swings, demo.Pane().GetChart());
  std::vector<std::string> messages;
  form.Message = [&](const std::string& m) { messages.push_back(m); };
  form.resize(900, 620);
  form.show();
  ASSERT_GT(form.PivotCount(), 300);
  SaveShot(form, "swing-table.png");

  // The text file: a line per pivot.
  const std::string path = demo.root.root.Str() + "swings.txt";
  ASSERT_TRUE(form.SaveTable(path));
  EXPECT_EQ(Lines(path), form.PivotCount());

  // The graph binned by a measure: bins labelled from 1 to the count asked.
  form.SortByColumn(7);
  form.ovcNotebook->setCurrentIndex(1);
  form.txtBinCount->setValue(20);
  EXPECT_EQ(form.Bins().BinCount, 20);
  const QStringList labels =
      static_cast<QBarCategoryAxis*>(form.grfSwings->chart()->axes(Qt::Horizontal).front())
          ->categories();
  ASSERT_EQ(labels.size(), 20);
  EXPECT_EQ(labels.front(), "1");
  EXPECT_EQ(labels[9], "10");
  EXPECT_EQ(labels.back(), "20");
  int counted = 0;
  for (int b = 1; b <= 20; ++b) counted += int(form.Bins().Bins[std::size_t(b)]);
  EXPECT_EQ(counted, form.Bins().Count);
  EXPECT_FALSE(form.BarClickMessage(0).empty());
  QApplication::processEvents();
  SaveShot(form, "swing-graph.png");

  // Bull swings only: fewer pivots, the statistics of both directions.
  form.optBull->click();
  const int bull = form.PivotCount();
  EXPECT_LT(bull, int(demo.Pane().PrimaryPivotBars().size()) - 1);
  form.ovcNotebook->setCurrentIndex(2);
  EXPECT_EQ(form.StatCount[0]->text().toStdString().rfind("Swing Advances: ", 0), 0u);
  EXPECT_FALSE(form.StatCell[0][1][1]->text().isEmpty());
  SaveShot(form, "swing-statistics.png");
  EXPECT_TRUE(messages.empty());
}

TEST(AnniversaryWindow, MonthsOfTheDemoPivots) {
  DemoChart demo(6000);
  demo.ManualSwings(3, 8);
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto& f = static_cast<TfrmAnnDates&>(d);
    EXPECT_EQ(f.Mode(), amMonth);
    const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    EXPECT_EQ(f.BinLabels(), months);
    EXPECT_EQ(f.grdAnnDates->rowCount(), int(demo.Pane().PrimaryPivotBars().size()) - 2);
    EXPECT_TRUE(f.DayofWeekRadioButton->isVisible());
    EXPECT_FALSE(f.TimeofDayRadioButton->isVisible());
    f.resize(820, 600);
    SaveShot(f, "anniversary-months.png");
    f.DayofWeekRadioButton->click();
    EXPECT_EQ(f.BinLabels().size(), 5u);
    QApplication::processEvents();  // the graph lays out its new axis
    SaveShot(f, "anniversary-weekdays.png");
  });
  demo.windows.RunAnniversaryStatistics(demo.win.get(), demo.Pane());
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmAnnDates"});
}

}  // namespace vx
