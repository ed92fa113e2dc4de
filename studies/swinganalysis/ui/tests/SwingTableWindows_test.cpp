// The swing table with its graph and statistics, and the anniversary statistics, on the demo
// chart as the main window's items open them: what serves without reference swings or pivots,
// the binned graph, the text file, the month graph and the pictures of every page.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QPaintEngine>
#include <QPainter>
#include <QChartView>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>

#include "core/settings/Folders.h"
#include "core/swings/ManualSwings.h"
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


// A page that keeps the texts drawn on it, in the order drawn, at a printer's resolution.
class TTextPage : public QPaintDevice {
 public:
  std::vector<std::string> Texts;
  TTextPage() : engine_(Texts) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 17 * 300 / 2;
      case PdmHeight: return 11 * 300;
      case PdmWidthMM: return 216;
      case PdmHeightMM: return 279;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return QPaintDevice::metric(metric);
    }
  }

 private:
  class TEngine : public QPaintEngine {
   public:
    explicit TEngine(std::vector<std::string>& texts) : texts_(texts) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
      texts_.push_back(item.text().toStdString());
    }
    Type type() const override { return QPaintEngine::User; }

   private:
    std::vector<std::string>& texts_;
  };
  mutable TEngine engine_;
};

// The printed statistics page's texts.
std::vector<std::string> PrintedStats(const TfrmSwingTable& form) {
  TTextPage page;
  QPainter painter(&page);
  form.PaintStatsPage(painter, page);
  painter.end();
  return page.Texts;
}

// The text printed after a label.
std::string PrintedAfter(const std::vector<std::string>& texts, const std::string& label) {
  const auto at = std::find(texts.begin(), texts.end(), label);
  return at == texts.end() || at + 1 == texts.end() ? "(no " + label + ")" : *(at + 1);
}

bool Printed(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(part) != std::string::npos; });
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

// The printed statistics say what the statistics page shows: its choice of swings, whatever the
// graph page shows or whether it was ever opened, and its time headings, in bars on an intraday
// chart.
TEST(SwingTableWindow, PrintedStatisticsSayWhatTheirPageShows) {
  struct Case {
    const char* name;
    std::string file;
    char type;
    const char* advanceTime;
    const char* declineTime;
  };
  const Case cases[] = {{"daily", "SP500", 'D', "Advance in CDs", "Decline in CDs"},
                        {"intraday", "ES5", 'I', "Advance in Bars", "Decline in Bars"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoChart demo(6000, 0, c.file, c.type);
    demo.ManualSwings(c.type == 'I' ? 0.1 : 3, c.type == 'I' ? 0.3 : 8);
    TfrmSwingTable form(*demo.Pane().Swings, demo.Pane().GetChart());
    form.Message = [](const std::string&) {};
    form.show();
    ASSERT_GT(form.PivotCount(), 10);
    form.ovcNotebook->setCurrentIndex(2);  // the graph page never opened
    std::vector<std::string> texts = PrintedStats(form);
    EXPECT_EQ(PrintedAfter(texts, "Swings used: "), "All");
    EXPECT_EQ(form.lblStatsSwingsUsed->text().toStdString(), "All");
    EXPECT_EQ(PrintedAfter(texts, "Date range: "), form.lblStatsDateRange->text().toStdString());
    EXPECT_EQ(form.StatCell[0][0][3]->text().toStdString(), c.advanceTime);
    EXPECT_EQ(form.StatCell[1][0][3]->text().toStdString(), c.declineTime);
    EXPECT_TRUE(Printed(texts, std::string("Retrace%     ") + (c.type == 'I' ? "" : " ") +
                                   c.advanceTime + "  Retrace%"));
    EXPECT_TRUE(Printed(texts, c.declineTime));
    EXPECT_FALSE(Printed(texts, c.type == 'I' ? "in CDs" : "in Bars"));
    // The graph page sorted by a measure of advances, and bull swings chosen on the way back.
    form.SortByColumn(7);
    form.ovcNotebook->setCurrentIndex(1);
    form.ovcNotebook->setCurrentIndex(2);
    texts = PrintedStats(form);
    EXPECT_EQ(PrintedAfter(texts, "Swings used: "), "All");
    form.optBull->click();
    form.ovcNotebook->setCurrentIndex(2);
    texts = PrintedStats(form);
    EXPECT_EQ(PrintedAfter(texts, "Swings used: "), form.lblStatsSwingsUsed->text().toStdString());
    EXPECT_EQ(PrintedAfter(texts, "Swings used: "), "Bull");
  }
}

// The text files of the swing table and of the anniversary statistics are offered in the root's
// Export folder, as the program's other exports are, whatever folder the program started in.
TEST(SwingTableWindow, TheTextFileDialogsStartInTheExportFolder) {
  DemoChart demo(6000);
  demo.ManualSwings(3, 8);
  TSwingsManager& swings = *demo.Pane().Swings;
  const TChart* chart = demo.Pane().GetChart();
  const struct {
    const char* window;
    std::function<void()> save;
  } cases[] = {
      {"swing table",
       [&] {
         TfrmSwingTable form(swings, chart);
         form.show();
         form.cmdAsciiSave->click();
       }},
      {"anniversary statistics",
       [&] {
         TfrmAnnDates form(swings, chart);
         form.show();
         form.SaveToFileButton->click();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    demo.prompt.FileChoices.clear();
    c.save();
    ASSERT_EQ(demo.prompt.FileChoices.size(), 1u);
    EXPECT_TRUE(demo.prompt.FileChoices[0].Save);
    EXPECT_EQ(demo.prompt.FileChoices[0].InitialDir, GetExportFolder());
  }
}

// A value axis of counts has whole-number ticks only, from 0 to at least the highest count.
void ExpectWholeTicks(QChart* chart, double highest) {
  QValueAxis* y = nullptr;
  for (QAbstractAxis* a : chart->axes(Qt::Vertical)) y = qobject_cast<QValueAxis*>(a);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->min(), 0);
  EXPECT_GE(y->max(), highest);
  EXPECT_EQ(y->max(), std::floor(y->max()));
  ASSERT_GE(y->tickCount(), 2);
  const double step = (y->max() - y->min()) / (y->tickCount() - 1);
  EXPECT_EQ(step, std::floor(step)) << "a tick between two whole numbers";
  EXPECT_EQ(y->minorTickCount(), 0);
  EXPECT_EQ(y->labelFormat(), "%d");
}

// At the window's own size the table shows every column's texts whole, "Pivot Date" included,
// and a column's heading edge drags it wider.
TEST(SwingTableWindow, ColumnsFitTheirTextsAndWidenByDragging) {
  DemoChart demo(6000);
  demo.ManualSwings(3, 8);
  TfrmSwingTable form(*demo.Pane().Swings, demo.Pane().GetChart());
  form.show();
  QApplication::processEvents();
  QTableView* grid = form.grdSwTable;
  const QFontMetrics m(grid->font());
  for (int c = 0; c < kSwingTableColumns; ++c) {
    if (grid->isColumnHidden(c)) continue;
    int widest = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      widest = std::max(widest, m.horizontalAdvance(grid->model()->index(r, c).data().toString()));
    EXPECT_GE(grid->columnWidth(c), widest + 6) << c;
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive) << c;
  }
  EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "every column in view";
  SaveShot(form, "swing-table-default.png");

  QHeaderView* header = grid->horizontalHeader();
  const int before = grid->columnWidth(2);
  const int edge = header->sectionViewportPosition(2) + before - 1;
  const int y = header->height() / 2;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  QTest::mouseMove(header->viewport(), QPoint(edge + 20, y));
  QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
  EXPECT_EQ(grid->columnWidth(2), before + 40);
  form.SortByColumn(7);  // filled again: the widened column stays
  EXPECT_EQ(grid->columnWidth(2), before + 40);

  // The graph of counts labels whole numbers only.
  form.ovcNotebook->setCurrentIndex(1);
  form.txtBinCount->setValue(7);
  double highest = 0;
  for (int b = 1; b <= 7; ++b) highest = std::max(highest, double(form.Bins().Bins[size_t(b)]));
  ExpectWholeTicks(form.grfSwings->chart(), highest);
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
    // The counts' axis: whole-number ticks, each labelled with its own value.
    int most = 0;
    for (int b = 1; b <= 12; ++b) most = std::max(most, f.Counts().Bins[std::size_t(b)].Total);
    ExpectWholeTicks(f.grfAnnDates->chart(), most);
    EXPECT_EQ(f.grdAnnDates->horizontalScrollBar()->maximum(), 0) << "every column in view";
    QApplication::processEvents();  // the graph lays out its axes
    SaveShot(f, "anniversary-default.png");
    f.resize(820, 600);
    SaveShot(f, "anniversary-months.png");
    f.DayofWeekRadioButton->click();
    EXPECT_EQ(f.BinLabels().size(), 5u);
    ExpectWholeTicks(f.grfAnnDates->chart(), 0);
    QApplication::processEvents();  // the graph lays out its new axis
    SaveShot(f, "anniversary-weekdays.png");
  });
  demo.windows.RunAnniversaryStatistics(demo.win.get(), demo.Pane());
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmAnnDates"});
}

// Two swing files built, saved and loaded again by a window of the next start (as its workspace
// loads them) give the same pivots. The chart ends with a fall of 2 % after its last top: swings
// of 3 % leave that top the provisional last pivot; a file that grows by 1 % (its update rule,
// which a load applies to the bars after its last pivot) finds the fall a swing, so the top
// becomes a pivot of the anniversary statistics. Saving gives the file that pivot at once.
TEST(AnniversaryWindow, SavedSwingFilesGiveTheSamePivotsAfterARestart) {
  DemoChart demo(250);
  std::vector<charttest::DayBar> bars = charttest::Weekdays("20000103", 125);
  for (int i = 0; i < 125; ++i) {
    double close;
    if (i < 100)
      close = 100 + 0.7 * (i % 20 < 10 ? i % 20 : 20 - i % 20);  // legs of 7 %
    else if (i < 110)
      close = 100 + (i - 99);  // the last top, at bar 110
    else
      close = 110 - 0.15 * (i - 109);  // down 2 % to the end
    bars[std::size_t(i)].open = close - 0.1;
    bars[std::size_t(i)].high = close + 0.2;
    bars[std::size_t(i)].low = close - 0.2;
    bars[std::size_t(i)].close = close;
    bars[std::size_t(i)].volume = 1000;
  }
  const int chartNo = demo.root.AddBars("Legs", bars);
  struct Rule {
    int UpdateMinBars;
    double UpdatePct;
  } rules[] = {{2, 3}, {1, 1}};
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.UpdatePct);
    TChartChildWindow before(&demo.host);
    before.resize(900, 560);
    before.show();
    ASSERT_TRUE(before.OpenChart(wintest::Daily(chartNo)));
    TSwingsManager& swings = before.ChartBox->UseManualSwings();
    TSwingParams p;
    p.MinBars = 2;
    p.SwingPct = 3;
    p.UpdateMinBars = rule.UpdateMinBars;
    p.UpdatePct = rule.UpdatePct;
    before.ChartBox->ReplaceSwingsFromTool(chartNo, 'D', true, p);
    p.SwingPct = p.UpdatePct = 6;
    before.ChartBox->ReplaceSwingsFromTool(chartNo, 'D', false, p);
    const int primary = swings.SavePrimaryAs("Primary");
    const int reference = swings.SaveReferenceAs("Reference");
    ASSERT_GT(primary, 0);
    ASSERT_GT(reference, 0);
    const std::vector<int> pivots = before.ChartBox->PrimaryPivotBars();
    const int counted = swings.Measures().CreatePivotInfoList(0, false)->Count();
    EXPECT_EQ(std::count(pivots.begin(), pivots.end(), 110), 1) << "the top is a pivot";

    TChartChildWindow again(&demo.host);
    again.resize(900, 560);
    again.show();
    ASSERT_TRUE(again.OpenChart(wintest::Daily(chartNo)));
    TSwingsManager& loaded = again.ChartBox->UseManualSwings();
    loaded.LoadScenario(0, primary, reference);
    ASSERT_TRUE(loaded.HasPrimary());
    EXPECT_EQ(again.ChartBox->PrimaryPivotBars(), pivots);
    EXPECT_EQ(loaded.Measures().CreatePivotInfoList(0, false)->Count(), counted);
  }
}

}  // namespace vx
