// The chart window over charts of a test root: what it shows when a chart opens, where its panes
// go, the last-bar panel, the mouse on the pane and the axes, the cross-hair and the chart's
// menu, blocked reloads, bars of the feed and auto update from a data file in use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include "charts/panes/ui/ChartBoxCursors.h"
#include "core/chart/Charts.h"
#include "charts/window/ui/CursorTable.h"
#include "tools/EraseTool.h"
#include "tools/LineTools.h"
#include "charts/panes/ui/PriceAxes.h"
#include "objects/PriceLevel.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Pictures.h"
#include "platform/testsupport/Restore.h"
#include "platform/datetime/VxDateTime.h"
#include "core/services/ScriptedPrompt.h"
#include "core/ui/ScriptedModal.h"
#include "charts/panes/ui/VxTimeBox.h"
#include "core/ui/VxEvents.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartPaneMouse.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

TColor FontColor(const QWidget* w) { return ColorOfRgb(w->palette().color(QPalette::WindowText).rgb()); }

// The first and last rows of a column holding anything but the background; -1 for the last when
// the column is bare.
std::pair<int, int> InkRows(const QImage& image, int x, TColor background) {
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    if (ColorOfRgb(image.pixel(x, y)) != background) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return {top, bottom};
}

struct ChartWindowTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  FakeHost host;
  std::unique_ptr<TChartChildWindow> win;

  TChartChildWindow& Open(int chartNo, QSize client = {640, 500}) {
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(client);
    win->show();
    EXPECT_TRUE(win->OpenChart(Daily(chartNo)));
    return *win;
  }
  void TearDown() override {
    win.reset();
    CurrentLineTool().reset();
  }
  TVxChartBox* Pane() { return win->ChartBox; }
};

TEST_F(ChartWindowTest, OpensOnTheLastBarsWithItsCaption) {
  const int big = root.AddDaily("S&P 500", 1000), small = root.AddDaily("Bonds", 100);
  Open(big);
  EXPECT_EQ(Pane()->View.FirstBar, 737);
  EXPECT_EQ(Pane()->View.LastBar, 1000);
  EXPECT_EQ(win->windowTitle(), "S&P 500-D");
  EXPECT_TRUE(win->Ready);
  EXPECT_TRUE(win->IsModified());
  EXPECT_EQ(host.ActiveChartBox(), Pane());
  EXPECT_EQ(host.newBars.size(), 1u);  // the last bar went to the alert list
  Open(small);
  EXPECT_EQ(Pane()->View.FirstBar, 1);
  EXPECT_EQ(Pane()->View.LastBar, 100);
  EXPECT_TRUE(prompt.Messages.empty());

  // Converted to weeks; a user title stands over the caption.
  win = std::make_unique<TChartChildWindow>(&host);
  ASSERT_TRUE(win->OpenChart(Daily(big, 'W')));
  EXPECT_EQ(win->windowTitle(), "S&P 500-W");
  win->UserTitle = "Index";
  win->UpdateCaption();
  EXPECT_EQ(win->windowTitle(), "Index");
}

// Charts of one price: every price 2900 (a suspended share), a single close-only bar, and a
// ratio of a chart to itself (every bar 0.5). On a linear and on a log scale the bars stand
// mid-pane, and the axis labels prices below and above them in the chart's format.
TEST_F(ChartWindowTest, ChartsOfOnePriceStandMidPaneWithTheirAxisAround) {
  std::vector<charttest::DayBar> suspended;
  for (const auto& b : charttest::Weekdays("20240102", 30))
    suspended.push_back({b.date, "", 2900, 2900, 2900, 2900, 0});
  const int flat = root.AddBars("Suspended", suspended);
  const int single =
      root.AddBars("CAC 40", {{"19880819", "", 1308.62, 1308.62, 1308.62, 1308.62, 0}});
  const int base = root.AddDaily("Base", 30);
  const int close = root.AddCloses("S&P 500", {{"20200417", 2874.56}});
  TSpreadSpec itself;  // the chart over twice itself
  itself.IsSpread = true;
  itself.Dir = root.data;
  itself.File = "F3";
  itself.Vendor = "TXT";
  itself.Operation = '/';
  itself.Factor3 = 2;
  struct {
    const char* name;
    int chartNo;
    TSpreadSpec spread;
    float price;
    const char* text;  // the price in the chart's format
  } cases[] = {{"every price equal", flat, {}, 2900, "2900.00"},
               {"a single close-only bar", single, {}, 1308.62f, "1308.62"},
               {"a file of one close", close, {}, 2874.56f, "2874.56"},
               {"a ratio of a chart to itself", base, itself, 0.5f, "0.500"}};
  for (const auto& c : cases) {
    for (bool log : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (log ? ", log scale" : ""));
      win = std::make_unique<TChartChildWindow>(&host);
      win->resize(640, 500);
      win->show();
      auto request = Daily(c.chartNo);
      request.Spread = c.spread;
      ASSERT_TRUE(win->OpenChart(request));
      TVxChartBox& pane = *Pane();
      const int real = pane.Chart->RealBarCount();
      ASSERT_GE(real, 1);
      ASSERT_EQ(pane.Chart->Bar(real).Close, c.price);
      pane.SetLogScale(log);
      win->RepaintChart();
      const TChartView& view = pane.View;
      const double mid = (view.TopMargin - 1 + pane.height() - view.BottomMargin - 1) / 2.0;
      EXPECT_NEAR(view.PriceToRowF(c.price), mid, 1.0);
      // Ink on every bar's column, and only on the rows around the middle.
      const QImage image = pane.ShownImage();
      for (int n = view.FirstBar; n <= std::min(view.LastBar, real); ++n) {
        const auto [top, bottom] = InkRows(image, pane.ColumnOfBar(n), pane.ChartBackground);
        ASSERT_GE(bottom, 0) << "bar " << n << " not drawn";
        EXPECT_GE(top, mid - 3) << "bar " << n;
        EXPECT_LE(bottom, mid + 3) << "bar " << n;
      }
      // The axis: labels below and above the price, each reading differently, in the chart's
      // format.
      EXPECT_EQ(win->PriceAxis->FormatPrice(c.price), c.text);
      int below = 0, above = 0;
      std::set<std::string> texts;
      const std::vector<double> labels = win->PriceAxis->LabelValues();
      for (double v : labels) {
        below += v < c.price;
        above += v > c.price;
        texts.insert(win->PriceAxis->FormatPrice(v));
        EXPECT_EQ(win->PriceAxis->FormatPrice(v).size(), std::string(c.text).size()) << v;
      }
      EXPECT_GE(below, 1);
      EXPECT_GE(above, 1);
      EXPECT_EQ(texts.size(), labels.size());
      if (!log) {
        EXPECT_TRUE(win->grab().save(QString::fromStdString(
            PicturePath(std::string("one-price-") + std::to_string(&c - cases) + ".png"))));
      }
    }
  }
}

// A file of closes alone (a date and a close a line): each bar stands at its close, the scale
// runs from the lowest close to the highest, and the last-bar panel shows no price as 0.
TEST_F(ChartWindowTest, BarsOfClosesAloneStandAtTheirCloses) {
  const std::vector<charttest::DayClose> closes = {
      {"20200414", 2799.55}, {"20200415", 2874.56}, {"20200416", 2790}, {"20200417", 2823.16}};
  Open(root.AddCloses("S&P 500", closes));
  TVxChartBox& pane = *Pane();
  ASSERT_EQ(pane.Chart->RealBarCount(), 4);
  const TChartView& view = pane.View;
  ASSERT_EQ(view.FirstBar, 1);
  const double top = view.TopMargin - 1, bottom = pane.height() - view.BottomMargin - 1;
  EXPECT_NEAR(view.PriceToRowF(2874.56f), top, 1.0);
  EXPECT_NEAR(view.PriceToRowF(2790.0f), bottom, 1.0);
  const QImage image = pane.ShownImage();
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(closes[std::size_t(n - 1)].date);
    const double row = view.PriceToRowF(static_cast<float>(closes[std::size_t(n - 1)].close));
    const auto [inkTop, inkBottom] = InkRows(image, pane.ColumnOfBar(n), pane.ChartBackground);
    ASSERT_GE(inkBottom, 0) << "not drawn";
    EXPECT_GE(inkTop, row - 2);
    EXPECT_LE(inkBottom, row + 2);
  }
  EXPECT_EQ(win->lastOpen->text(), "O 2823.16");
  EXPECT_EQ(win->lastHIgh->text(), "H 2823.16");
  EXPECT_EQ(win->lastLow->text(), "L 2823.16");
  EXPECT_EQ(win->lastClose->text(), "C 2823.16");
  EXPECT_EQ(win->lastChange->text(), "33.16");
}

TEST_F(ChartWindowTest, FailedOpensLeaveNoActivePane) {
  const int no = root.AddDaily("ES", 50);
  win = std::make_unique<TChartChildWindow>(&host);
  EXPECT_FALSE(win->OpenChart(Daily(no + 100)));  // no such row: the pane says why
  EXPECT_EQ(host.ActiveChartBox(), nullptr);
  EXPECT_FALSE(prompt.Messages.empty());

  // A tick chart whose tick-bar dialog is cancelled: false, no message, the tool ended.
  TScriptedModal modal;  // the dialog is cancelled
  prompt.Messages.clear();
  const int ends = host.toolEnds;
  auto r = Daily(no);
  r.Vendor = "GT";
  EXPECT_FALSE(win->OpenChart(r));
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmGenTick"});
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(host.toolEnds, ends + 1);
}

TEST_F(ChartWindowTest, PanesArePlacedBesideAndBelowThePricePane) {
  Open(root.AddDaily("ES", 300));
  win->PriceAxis->setFixedWidth(60);
  win->PrzColumn->show();
  win->CppColumn->show();
  win->SetTopPanelVisible(true);
  ASSERT_EQ(win->size(), QSize(640, 500));
  EXPECT_EQ(Pane()->geometry(), QRect(0, 18, 530, 464));
  EXPECT_EQ(win->TimeAxis->geometry(), QRect(0, 482, 530, 18));
  EXPECT_EQ(win->PrzColumn->geometry(), QRect(530, 18, 20, 464));
  EXPECT_EQ(win->CppColumn->geometry(), QRect(550, 18, 30, 464));
  EXPECT_EQ(win->PriceAxis->geometry(), QRect(580, 18, 60, 464));
  EXPECT_EQ(win->TopPanel->geometry(), QRect(0, 0, 640, 18));

  win->SetTopPanelVisible(false);
  win->resize(700, 400);
  EXPECT_EQ(Pane()->geometry(), QRect(0, 0, 590, 382));
  EXPECT_EQ(win->PriceAxis->geometry().left(), 640);

  // The label column shows exactly while some drawn object has a price label.
  EXPECT_FALSE(win->PriceLabelColumn->isVisible());
  Pane()->RootSet().Add(TPrice::CreateAt(&Pane()->Objects, {win->ChartOf()->GetLastDate(), 120}));
  win->ArrangePanes();
  EXPECT_TRUE(win->PriceLabelColumn->isVisible());
  EXPECT_EQ(win->PriceLabelColumn->geometry().left(), Pane()->width());
  EXPECT_EQ(win->PrzColumn->geometry().left(), Pane()->width() + win->PriceLabelColumn->width());
  EXPECT_EQ(win->PriceAxis->geometry().left(), 640);
}

TEST_F(ChartWindowTest, LastBarPanelTurnsRedExactlyOnAFall) {
  std::vector<charttest::DayBar> up = charttest::Weekdays("20200106", 20);
  std::vector<charttest::DayBar> down = up;
  down.back().close = down[down.size() - 2].close - 2.5;
  Open(root.AddBars("Up", up));
  const TColor green = 0x008000;
  EXPECT_EQ(FontColor(win->lastChange), green);
  EXPECT_EQ(FontColor(win->lastClose), green);
  EXPECT_EQ(win->lastChange->text().contains('-'), false);
  EXPECT_EQ(win->lastClose->text().toStdString(), win->ChartOf()->GetCloseText(20));
  // Left to right: the date at 3, each next label 10 right of the one before.
  QLabel* labels[] = {win->lastDate, win->lastOpen, win->lastHIgh, win->lastLow, win->lastClose,
                      win->lastChange};
  EXPECT_EQ(labels[0]->x(), 3);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(labels[i]->x(), labels[i - 1]->geometry().right() + 1 + 10);
  // The panel's colour is the light yellow $E8FFFF.
  EXPECT_EQ(win->LastBarInfoPanel->palette().color(QPalette::Window), QColor(255, 255, 232));

  Open(root.AddBars("Down", down));
  EXPECT_TRUE(win->lastChange->text().contains('-'));
  EXPECT_EQ(FontColor(win->lastChange), clRed);
  EXPECT_EQ(FontColor(win->lastClose), clRed);
}

TEST_F(ChartWindowTest, DoubleClickDragPansAlongTheFirstAxis) {
  Open(root.AddDaily("ES", 1000));
  TChartView& v = Pane()->View;
  v.SetRange(501, 600);  // 100 bars
  Pane()->Refresh();
  const double ppb = v.PixelsPerBar();
  ASSERT_GT(ppb, 3.0);
  const QPoint start(300, 200);
  DoubleClickHold(Pane(), start);
  EXPECT_EQ(Pane()->cursor().shape(), VxCursor(crDragging).shape());
  EXPECT_EQ(Pane()->cursor().shape(), Qt::ClosedHandCursor);
  // 30 left, 10 up: horizontal for the rest of the drag.
  Move(Pane(), start + QPoint(-30, -10), Qt::LeftButton);
  EXPECT_EQ(Pane()->cursor().shape(), Qt::SizeHorCursor);
  const int n = static_cast<int>(std::nearbyint(30 / ppb));
  EXPECT_EQ(v.FirstBar, 501 + n);
  const int marginTop = v.TopMargin;
  Move(Pane(), start + QPoint(-31, -120), Qt::LeftButton);  // mostly vertical now
  EXPECT_EQ(v.TopMargin, marginTop);
  EXPECT_EQ(Pane()->cursor().shape(), Qt::SizeHorCursor);
  Release(Pane(), start + QPoint(-31, -120));
  EXPECT_FALSE(win->Pan.Panning);
  EXPECT_EQ(Pane()->cursor().shape(), Qt::ArrowCursor);

  // Vertical: the price scale follows step by step.
  DoubleClickHold(Pane(), start);
  const int top = v.TopMargin;
  Move(Pane(), start + QPoint(2, -12), Qt::LeftButton);
  EXPECT_EQ(Pane()->cursor().shape(), Qt::SizeVerCursor);
  EXPECT_EQ(v.TopMargin, top - 12);
  Move(Pane(), start + QPoint(2, -20), Qt::LeftButton);
  EXPECT_EQ(v.TopMargin, top - 20);
  Release(Pane(), start);

  // Range guard: a pan that would show bar 0 does nothing for that move.
  v.SetRange(2, 101);
  DoubleClickHold(Pane(), start);
  Move(Pane(), start + QPoint(static_cast<int>(3 * v.PixelsPerBar()), 0), Qt::LeftButton);
  EXPECT_EQ(v.FirstBar, 2);
  Release(Pane(), start);
}

TEST_F(ChartWindowTest, AxisDragsStepTheMarginsAndTheLeftEdge) {
  Open(root.AddDaily("ES", 500));
  TChartView& v = Pane()->View;
  const int top = v.TopMargin, bottom = v.BottomMargin;
  Press(win->PriceAxis, {10, 200});
  Move(win->PriceAxis, {10, 205}, Qt::LeftButton);  // down: wider by 4
  EXPECT_EQ(v.TopMargin, top + 4);
  EXPECT_EQ(v.BottomMargin, bottom + 4);
  Move(win->PriceAxis, {10, 210}, Qt::LeftButton);
  EXPECT_EQ(v.TopMargin, top + 8);
  Move(win->PriceAxis, {10, 190}, Qt::LeftButton);  // up: narrower by 4
  EXPECT_EQ(v.TopMargin, top + 4);
  Release(win->PriceAxis, {10, 190});
  EXPECT_EQ(win->PriceAxisDragY, -1);
  Move(win->PriceAxis, {10, 230}, Qt::LeftButton);  // no drag under way
  EXPECT_EQ(v.TopMargin, top + 4);

  const int first = v.FirstBar;
  Press(win->TimeAxis, {100, 5});
  Move(win->TimeAxis, {110, 5}, Qt::LeftButton);  // right: two more bars on the left
  EXPECT_EQ(v.FirstBar, first - 2);
  Move(win->TimeAxis, {105, 5}, Qt::LeftButton);
  EXPECT_EQ(v.FirstBar, first);
  Release(win->TimeAxis, {105, 5});
}

TEST_F(ChartWindowTest, RightClicksThatEndAModeOpenNoMenu) {
  Open(root.AddDaily("ES", 300));
  QAction* item = win->PicManagementMenu->addAction("Chart item");
  auto rightClick = [&](QPoint p) {
    Click(Pane(), p, Qt::RightButton);
    const bool shown = win->PicManagementMenu->isVisible();
    win->PicManagementMenu->hide();
    QCoreApplication::sendPostedEvents(win.get());  // the posted restore runs
    return shown;
  };
  // Arrow mode: the chart's menu.
  EXPECT_TRUE(rightClick({100, 100}));

  // Cross-hair: on, a right click ends it and opens nothing; the menu is back afterwards.
  win->ToggleCrosshair();
  EXPECT_EQ(Pane()->State.MouseMode, mmTimeStudyCross);
  EXPECT_EQ(Pane()->cursor().shape(), VxCursor(crDot).shape());
  EXPECT_EQ(win->PaneMouse().PanePopup(), nullptr);
  EXPECT_FALSE(rightClick({100, 100}));
  EXPECT_FALSE(host.CrosshairMode());
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
  EXPECT_EQ(win->PaneMouse().PanePopup(), win->PicManagementMenu);
  EXPECT_TRUE(rightClick({100, 100}));

  // Zoom: the zoom-in button took the menu away and made the tool.
  win->SuppressPopup();
  host.zoom = std::make_unique<TZoomTool>(Pane()->View);
  Pane()->State.MouseMode = mmZoom;
  EXPECT_FALSE(rightClick({120, 90}));
  EXPECT_EQ(host.zoom, nullptr);
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);

  // A drawing tool: the right click ends it.
  win->SuppressPopup();
  auto tool = std::make_unique<CountingTool>(win->ToolPane());
  CurrentLineTool() = std::move(tool);
  Pane()->State.MouseMode = mmDrawingTool;
  EXPECT_FALSE(rightClick({120, 90}));
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(rightClick({120, 90}));
  delete item;
}

TEST_F(ChartWindowTest, ZoomAndToolsTakeTheirClicks) {
  Open(root.AddDaily("ES", 300));
  TChartView& v = Pane()->View;
  v.SetRange(201, 300);
  Pane()->Refresh();
  host.zoom = std::make_unique<TZoomTool>(v);
  Pane()->State.MouseMode = mmZoom;
  Click(Pane(), {Pane()->ColumnOfBar(220), 100});
  Move(Pane(), {Pane()->ColumnOfBar(240), 150});
  Click(Pane(), {Pane()->ColumnOfBar(240), 150});
  EXPECT_EQ(host.zoom, nullptr);  // finished
  EXPECT_EQ(v.FirstBar, 220);
  EXPECT_EQ(v.LastBar, 240);
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);

  // Zoom mode without a zoom tool: back to the arrow.
  Pane()->State.MouseMode = mmZoom;
  Click(Pane(), {50, 50});
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);

  // The tool of this pane takes clicks and moves.
  win->Modified = false;
  auto owned = std::make_unique<CountingTool>(win->ToolPane());
  CountingTool* tool = owned.get();
  CurrentLineTool() = std::move(owned);
  Pane()->State.MouseMode = mmDrawingTool;
  Click(Pane(), {60, 60});
  Move(Pane(), {70, 80});
  EXPECT_EQ(tool->downs, 1);
  EXPECT_EQ(tool->moves, 1);
  EXPECT_EQ(host.openPriceTexts.size(), 1u);
  EXPECT_EQ(host.openPriceTexts[0].rfind("P ", 0), 0u);
  Click(Pane(), {90, 90});  // the tool's last click: it ends, the arrow is back
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
}

TEST_F(ChartWindowTest, ATrendToolDrawsThroughTheWindow) {
  Open(root.AddDaily("ES", 300));
  Pane()->View.SetRange(201, 300);
  Pane()->Refresh();
  TLineSet& objects = Pane()->RootSet();
  const int undoBefore = win->UndoManager->GetCount();
  CurrentLineTool() = std::make_unique<TTrendTool>(win->ToolPane());
  Pane()->State.MouseMode = mmDrawingTool;
  EXPECT_EQ(Pane()->cursor().shape(), VxCursor(crTrendLine).shape());
  const int x1 = Pane()->ColumnOfBar(220), x2 = Pane()->ColumnOfBar(260);
  Click(Pane(), {x1, 200});
  Move(Pane(), {x2, 150});
  EXPECT_EQ(Pane()->Objects.XorObjects().size(), 1u);  // the rubber band, over the picture
  EXPECT_EQ(objects.Count(), 0);
  // A right click after the first click ends the tool: nothing drawn, nothing to undo.
  Mouse(Pane(), QEvent::MouseButtonPress, {x2, 150}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_EQ(objects.Count(), 0);
  EXPECT_EQ(win->UndoManager->GetCount(), undoBefore);
  EXPECT_TRUE(Pane()->Objects.XorObjects().empty());
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);

  // Two clicks commit one line with one undo copy; the tool stays for the next line.
  CurrentLineTool() = std::make_unique<TTrendTool>(win->ToolPane());
  Pane()->State.MouseMode = mmDrawingTool;
  Click(Pane(), {x1, 200});
  Move(Pane(), {x2, 150});
  Click(Pane(), {x2, 150});
  ASSERT_EQ(objects.Count(), 1);
  EXPECT_EQ(win->UndoManager->GetCount(), undoBefore + 1);
  EXPECT_TRUE(CurrentLineTool());
  EXPECT_EQ(objects.GetItem(0)->Point1.Date, Pane()->Chart->Bar(220).Date);
  EXPECT_EQ(objects.GetItem(0)->Point2.Date, Pane()->Chart->Bar(260).Date);
  win->RestoreUndoSnapshot();
  EXPECT_EQ(objects.Count(), 0);
}

// A press dragged five pixels or more and let go ends a trend line there; a shorter wobble leaves
// the line to the second click. A price level stands from its first click on: picking another
// tool before the second click keeps it.
TEST_F(ChartWindowTest, ADraggedTrendLineEndsOnReleaseAndAPlacedLevelStays) {
  Open(root.AddDaily("ES", 300));
  Pane()->View.SetRange(201, 300);
  Pane()->Refresh();
  TLineSet& objects = Pane()->RootSet();
  const int x1 = Pane()->ColumnOfBar(220), x2 = Pane()->ColumnOfBar(260);
  CurrentLineTool() = std::make_unique<TTrendTool>(win->ToolPane());
  Pane()->State.MouseMode = mmDrawingTool;

  Press(Pane(), {x1, 200});
  Move(Pane(), {x1 + 3, 198}, Qt::LeftButton);
  Release(Pane(), {x1 + 3, 198});  // a wobble of three pixels: still waiting for the end
  EXPECT_EQ(objects.Count(), 0);
  ASSERT_TRUE(CurrentLineTool());
  EXPECT_EQ(CurrentLineTool()->State, tsSecondClick);
  Click(Pane(), {x2, 150});
  ASSERT_EQ(objects.Count(), 1);

  const int undo = win->UndoManager->GetCount();
  Press(Pane(), {x1, 120});
  Move(Pane(), {x2, 100}, Qt::LeftButton);
  Release(Pane(), {x2, 100});
  ASSERT_EQ(objects.Count(), 2);
  EXPECT_EQ(win->UndoManager->GetCount(), undo + 1);
  EXPECT_EQ(objects.GetItem(1)->Point1.Date, Pane()->Chart->Bar(220).Date);
  EXPECT_EQ(objects.GetItem(1)->Point2.Date, Pane()->Chart->Bar(260).Date);
  EXPECT_EQ(CurrentLineTool()->State, tsFirstClick);  // ready for the next line
  EXPECT_TRUE(Pane()->Objects.XorObjects().empty());
  // The release of the click that ended the line starts nothing.
  Click(Pane(), {x1, 60});
  Release(Pane(), {x2, 60});
  EXPECT_EQ(objects.Count(), 2);
  EXPECT_EQ(CurrentLineTool()->State, tsSecondClick);

  // A level placed by one click, then another tool picked: the level stays, with its undo copy.
  CurrentLineTool() = std::make_unique<TPriceLineTool>(win->ToolPane());
  Pane()->State.MouseMode = mmDrawingTool;
  EXPECT_EQ(objects.Count(), 2);  // the unfinished line went with its tool
  const int before = win->UndoManager->GetCount();
  Click(Pane(), {x2, 80});
  CurrentLineTool() = std::make_unique<TTrendTool>(win->ToolPane());
  ASSERT_EQ(objects.Count(), 3);
  EXPECT_NE(dynamic_cast<TPrice*>(objects.GetItem(2)), nullptr);
  EXPECT_EQ(win->UndoManager->GetCount(), before + 1);
  EXPECT_TRUE(Pane()->Objects.XorObjects().empty());
}

// Only a tool click that changes the objects makes the workspace one to save: a first click, an
// eraser's miss and a level on a future bar leave the window as it was.
TEST_F(ChartWindowTest, OnlyToolClicksThatChangeSomethingModifyTheWindow) {
  Open(root.AddDaily("ES", 300));
  Pane()->View.SetRange(241, 320);  // the last 60 bars and 20 future ones
  Pane()->Refresh();
  TLineSet& objects = Pane()->RootSet();
  const int x1 = Pane()->ColumnOfBar(250), x2 = Pane()->ColumnOfBar(290);
  win->Modified = false;
  CurrentLineTool() = std::make_unique<TTrendTool>(win->ToolPane());
  Pane()->State.MouseMode = mmDrawingTool;
  Click(Pane(), {x1, 200});
  EXPECT_FALSE(win->Modified);  // the first point only
  Move(Pane(), {x2, 150});
  Click(Pane(), {x2, 150});
  ASSERT_EQ(objects.Count(), 1);
  EXPECT_TRUE(win->Modified);
  // The line's middle, from the prices it took (a click may snap to the bar).
  const TLine& line = *objects.GetItem(0);
  const int midRow = Pane()->ValueToRow((line.Point1.Price + line.Point2.Price) / 2.0).value_or(0);

  struct Case {
    const char* name;
    std::function<std::unique_ptr<TLineTool>()> tool;
    QPoint at;
    int objectsAfter;
    bool modified;
  };
  const Case cases[] = {
      {"an eraser's miss",
       [&] { return std::make_unique<TEraseTool>(win->ToolPane(), emOne); },
       {x1, 40},
       1,
       false},
      {"a level on a future bar",
       [&] { return std::make_unique<TCloseLineTool>(win->ToolPane()); },
       {Pane()->ColumnOfBar(310), 120},
       1,
       false},
      {"an eraser's hit",
       [&] { return std::make_unique<TEraseTool>(win->ToolPane(), emOne); },
       {Pane()->ColumnOfBar(270), midRow},
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win->Modified = false;
    CurrentLineTool() = c.tool();
    Pane()->State.MouseMode = mmDrawingTool;
    Click(Pane(), c.at);
    EXPECT_EQ(objects.Count(), c.objectsAfter);
    EXPECT_EQ(win->Modified, c.modified);
  }
}

TEST_F(ChartWindowTest, AToolFollowsOnlyThePaneItWasMadeOn) {
  const int es = root.AddDaily("ES", 300);
  Open(es);
  TChartChildWindow other(&host);
  other.resize(640, 500);
  other.show();
  ASSERT_TRUE(other.OpenChart(Daily(es)));
  auto owned = std::make_unique<CountingTool>(other.ToolPane());
  CountingTool* tool = owned.get();
  CurrentLineTool() = std::move(owned);
  Pane()->State.MouseMode = mmDrawingTool;
  Click(Pane(), {60, 60});
  Move(Pane(), {70, 70});
  EXPECT_EQ(tool->downs, 0);
  EXPECT_EQ(tool->moves, 0);
  win.reset();  // closing another window leaves the tool
  EXPECT_TRUE(CurrentLineTool());
  other.close();  // closing the tool's window ends it
  EXPECT_FALSE(CurrentLineTool());
}

TEST_F(ChartWindowTest, ThePointerMovesTheHotBarAndTheStatus) {
  Open(root.AddDaily("ES", 300));
  Pane()->View.SetRange(201, 300);
  Pane()->Refresh();
  const int col = Pane()->ColumnOfBar(250);
  Move(Pane(), {col, 100});
  EXPECT_EQ(win->Cursors->HotBar.Number, 250);
  ASSERT_FALSE(host.barValues.empty());
  EXPECT_EQ(host.barValues.back(), 250);
  EXPECT_EQ(host.priceTexts.back(), win->ChartOf()->FormatPrice(false, false, Pane()->RowToValue(100)));
  // Hints in arrow mode: the details of the object under the pointer.
  const float price = Pane()->RowToValue(110);
  Pane()->RootSet().Add(TPrice::CreateAt(&Pane()->Objects, {win->ChartOf()->GetBar(201).Date, price}));
  Pane()->Refresh();
  Move(Pane(), {col, 110});
  const std::string label = static_cast<TPrice*>(Pane()->RootSet().GetItem(0))->LabelText();
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(Pane()->toolTip(), QString::fromStdString(label).trimmed());  // " 376.81" trimmed
  Move(Pane(), {col, 200});  // nothing there: no hint
  EXPECT_TRUE(Pane()->toolTip().isEmpty());
  // Swing modes hand the hot bar on, right button as left.
  Pane()->State.MouseMode = mmCompareSwings;
  Click(Pane(), {col, 100}, Qt::RightButton);
  Pane()->State.MouseMode = mmSelectSwingToUpdate;
  Click(Pane(), {col, 100});
  EXPECT_EQ(host.comparePicks, std::vector<int>{250});
  EXPECT_EQ(host.updatePicks, std::vector<int>{250});
}

TEST_F(ChartWindowTest, ADataFileCutInItsLastLineOpensWithTheBarsBeforeItAndSaysSo) {
  const int no = root.AddDaily("Cut", 100, "CUT");
  {
    std::ofstream cut(root.data + "/CUT.txt", std::ios::app | std::ios::binary);
    cut << "20000523,1486";  // a copy that stopped in the middle of the line
  }
  Open(no);
  TChart* chart = Pane()->GetChart();
  ASSERT_EQ(chart->GetRealBarCount(), 100);
  EXPECT_FLOAT_EQ(chart->GetBar(100).Close, 199.0f);
  EXPECT_GT(Pane()->View.TopValue - Pane()->View.ValueSpan, 90.0f);  // no plunge to zero
  QCoreApplication::processEvents();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "1 line of CUT could not be read and was left out (line 101).\n"
            "The chart shows the bars of the lines that could be read.");

  // Once a session: a reload of the same damage says nothing; a mended file reads whole.
  host.SetActiveChartBox(nullptr);  // a window in the back reloads at once
  win->DataFeed().ReloadBars();
  QCoreApplication::processEvents();
  EXPECT_EQ(prompt.Messages.size(), 1u);
  {
    std::ofstream mended(root.data + "/CUT.txt", std::ios::app | std::ios::binary);
    mended << ".5,1490,1480,1488,900\n";
  }
  win->DataFeed().ReloadBars();
  QCoreApplication::processEvents();
  EXPECT_EQ(chart->GetRealBarCount(), 101);
  EXPECT_FLOAT_EQ(chart->GetBar(101).Close, 1488.0f);
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

// Lines out of date order and a date written twice: the chart shows the first line of each date,
// in file order, and says how many lines it left out, why and where.
TEST_F(ChartWindowTest, LinesLeftOutForTheirDatesAreToldWithTheirReasons) {
  std::vector<charttest::DayBar> bars = charttest::Weekdays("20190102", 300);
  auto at = [&](const char* date) {
    for (std::size_t i = 0; i < bars.size(); ++i)
      if (bars[i].date == date) return i;
    ADD_FAILURE() << date;
    return std::size_t(0);
  };
  // 13 September and 22 November written after three later days; 2 December written twice.
  for (const char* date : {"20190913", "20191122"}) {
    const std::size_t i = at(date);
    std::rotate(bars.begin() + long(i), bars.begin() + long(i) + 1, bars.begin() + long(i) + 4);
  }
  const std::size_t twice = at("20191202");
  bars.insert(bars.begin() + long(twice) + 1, bars[twice]);
  bars[twice + 1].close = 1.0;  // not shown: the first line of the date is kept
  const int no = root.AddBars("Order", bars);
  Open(no);
  TChart* chart = Pane()->GetChart();
  ASSERT_EQ(chart->GetRealBarCount(), 298);
  for (int b = 2; b <= 298; ++b) ASSERT_GT(chart->GetBar(b).Date, chart->GetBar(b - 1).Date) << b;
  EXPECT_EQ(chart->GetBar(chart->IndexOfDate(*FromYyyymmdd("20191202"))).Close,
            float(bars[twice].close));
  QCoreApplication::processEvents();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  // Lines are counted from 1: the moved days sit three lines after their places.
  const std::string late1 = std::to_string(at("20190913") + 1),
                    late2 = std::to_string(at("20191122") + 1),
                    again = std::to_string(twice + 2);
  EXPECT_EQ(prompt.Messages[0].Text,
            "3 lines of " + chart->GetFileName() + " were left out: 2 out of date order (lines " +
                late1 + " and " + late2 + ") and 1 repeating a date already read (line " + again +
                ").\nThe chart shows the bars of the lines kept.");
  // Told once: the same file read again says nothing.
  host.SetActiveChartBox(nullptr);
  win->DataFeed().ReloadBars();
  QCoreApplication::processEvents();
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(chart->GetRealBarCount(), 298);
}

TEST_F(ChartWindowTest, BlockedReloadsAreMarkedAndRetriedEvery500ms) {
  Open(root.AddDaily("ES", 200));
  win->ToggleCrosshair();  // the active chart with the cross-hair on: updates wait
  EXPECT_FALSE(win->DataFeed().UpdatesAllowed());
  PostVxEvent(win.get(), evReloadKeepDates);
  QCoreApplication::sendPostedEvents(win.get());
  EXPECT_TRUE(win->ReloadPending);
  EXPECT_TRUE(Pane()->UpdateBlocked);  // the price axis shows the mark
  EXPECT_TRUE(win->BlockedUpdateTimer->isActive());
  EXPECT_EQ(win->BlockedUpdateTimer->interval(), 500);
  QSignalSpy tried(win->BlockedUpdateTimer, &QTimer::timeout);
  ASSERT_TRUE(tried.wait(kEventCeilingMs));
  EXPECT_TRUE(win->ReloadPending);  // still blocked: tried again, waiting again
  EXPECT_TRUE(win->BlockedUpdateTimer->isActive());

  // A dialog in front blocks it too; a chart that is not the active one never waits.
  win->ToggleCrosshair();
  QDialog dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  EXPECT_FALSE(win->DataFeed().UpdatesAllowed());
  host.SetActiveChartBox(nullptr);
  EXPECT_TRUE(win->DataFeed().UpdatesAllowed());
  host.SetActiveChartBox(Pane());
  dialog.hide();
  QApplication::setActiveWindow(win.get());
  EXPECT_TRUE(win->DataFeed().UpdatesAllowed());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !win->ReloadPending; }, kEventCeilingMs));
  EXPECT_FALSE(Pane()->UpdateBlocked);
  EXPECT_FALSE(win->BlockedUpdateTimer->isActive());
}

TEST_F(ChartWindowTest, FeedBars) {
  Open(root.AddDaily("ES MINI", 100));
  TChart* chart = win->ChartOf();
  const TBar last = chart->GetLastRealBar();
  auto bar = [&](double date, float close) {
    TBar b;
    b.Date = date;
    b.Open = b.High = b.Low = close;
    b.Close = close;
    b.High = close + 1;
    b.Low = close - 1;
    return b;
  };
  EXPECT_FALSE(win->ApplyFeedBar("", "D", bar(last.Date + 3, 300)));  // empty key: no chart
  EXPECT_FALSE(win->ApplyFeedBar("NQ", "D", bar(last.Date + 3, 300)));
  EXPECT_FALSE(win->ApplyFeedBar("ES", "D", bar(last.Date - 1, 300)));  // older
  EXPECT_EQ(chart->GetRealBarCount(), 100);

  EXPECT_TRUE(win->ApplyFeedBar("ES", "D", bar(last.Date + 3, 300)));  // newer: appended
  EXPECT_EQ(chart->GetRealBarCount(), 101);
  EXPECT_EQ(chart->GetLastRealBar().Close, 300.0f);
  EXPECT_EQ(Pane()->View.LastBar, 101);

  EXPECT_TRUE(win->ApplyFeedBar("ES", "D", bar(last.Date + 3, 302.5f)));  // same date: new close
  EXPECT_EQ(chart->GetLastRealBar().Close, 302.5f);
  EXPECT_EQ(win->LastTickClose, 302.5f);
  EXPECT_TRUE(win->ApplyFeedBar("ES", "D", bar(last.Date + 3, 302.5f)));  // the close it has
  EXPECT_EQ(chart->GetLastRealBar().Close, 302.5f);
  // The feed's last close is skipped only while the last bar has it.
  chart->GetLastRealBar().Close = 1;
  EXPECT_TRUE(win->ApplyFeedBar("ES", "D", bar(last.Date + 3, 302.5f)));
  EXPECT_EQ(chart->GetLastRealBar().Close, 302.5f);
  EXPECT_EQ(chart->GetRealBarCount(), 101);
}

// A market bar arriving while a what-if bar stands after the real bars goes on the real bars:
// the what-if bar is taken off first, whatever the feed bar's date.
TEST_F(ChartWindowTest, FeedBarsTakeTheWhatIfBarOff) {
  struct Case {
    const char* name;
    int daysAfterLast;  // the feed bar's day after the last real bar (the what-if bar's is 3)
    int realBars;       // real bars afterwards
  };
  const Case cases[] = {{"the real last bar's day", 0, 100},
                        {"the what-if bar's day", 3, 101},
                        {"a later day", 4, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(root.AddDaily("ES MINI", 100));
    TChart* chart = win->ChartOf();
    const double last = chart->GetLastRealBar().Date;
    ASSERT_TRUE(chart->AddProvisionalBar());
    ASSERT_EQ(chart->GetLastRealBar().Date, last + 3);  // the Monday after a Friday
    chart->GetLastRealBar().Close = 999;
    TBar b;
    b.Date = last + c.daysAfterLast;
    b.Open = b.Low = 299;
    b.High = 301;
    b.Close = 300;
    EXPECT_TRUE(win->ApplyFeedBar("ES", "D", b));
    EXPECT_FALSE(chart->ProvisionalBar);
    EXPECT_EQ(chart->GetRealBarCount(), c.realBars);
    EXPECT_EQ(chart->GetLastRealBar().Date, b.Date);
    EXPECT_EQ(chart->GetLastRealBar().Close, 300.0f);
    for (int i = 1; i <= chart->GetRealBarCount(); ++i) ASSERT_NE(chart->GetClose(i), 999.0f) << i;
  }
}

// A file that writes its weeks or months itself dates each by a day of its vendor's choosing:
// the first or the last. Every day of the last one the feed sends goes into it, the day that dates
// it too, whichever comes first: its high, low and volume, and the latest day's date and close.
TEST_F(ChartWindowTest, EveryDayOfAFilesOwnLastWeekOrMonthGoesIntoItInAnyOrder) {
  auto day = [](const char* date, float open, float high, float low, float close, float volume) {
    TBar b;
    b.Date = *FromYyyymmdd(date);
    b.Open = open, b.High = high, b.Low = low, b.Close = close, b.Volume = volume;
    return b;
  };
  // The date of the week or month Back before the one of 24-Apr-2020, of its Monday or Friday,
  // or of its first or last day.
  auto week = [](double day) { return [day](int back) { return day - 7 * back; }; };
  auto month = [](bool last) {
    return [last](int back) {
      const int index = 2020 * 12 + 3 - back, y = index / 12, m = index % 12 + 1;
      return EncodeDate(y, m, last ? DaysInMonth(y, m) : 1);
    };
  };
  const struct {
    const char* Name;
    char Periodicity;
    std::function<double(int)> DateOf;
  } files[] = {
      {"weeks dated by their Friday", 'W', week(EncodeDate(2020, 4, 24))},
      {"weeks dated by their Monday", 'W', week(EncodeDate(2020, 4, 20))},
      {"months dated by their last day", 'M', month(true)},
      {"months dated by their first day", 'M', month(false)},
  };
  for (const auto& file : files) {
    // A year of them, the last as the vendor wrote it so far.
    std::vector<charttest::DayBar> bars;
    for (int back = 11; back >= 0; --back)
      bars.push_back({std::to_string(ToYyyymmdd(file.DateOf(back))), "", 2800, 2850, 2750, 2800,
                      1500000});
    const std::string dated = bars.back().date;
    bars.back() = {dated, "", 2845.62, 2868.98, 2727.10, 2736.56, 2000000};
    const int chartNo = root.AddBars(std::string("S&P 500 ") + file.Name, bars);
    const TBar dating = day(dated.c_str(), 2740, 2950, 2700, 2900, 1000000);
    // Wednesday 22-Apr: after the first day that dates its week or month, before the last.
    const TBar other = day("20200422", 2860, 2910, 2650, 2905, 500000);
    const TBar& later = dating.Date > other.Date ? dating : other;
    const struct {
      const char* Name;
      std::vector<TBar> Sent;
      std::vector<double> Want;  // date, open, high, low, close, volume
    } orders[] = {
        {"the dating day alone", {dating}, {dating.Date, 2845.62f, 2950, 2700, 2900, 3000000}},
        {"the dating day after another day",
         {other, dating},
         {later.Date, 2845.62f, 2950, 2650, later.Close, 3500000}},
        {"the dating day before another day",
         {dating, other},
         {later.Date, 2845.62f, 2950, 2650, later.Close, 3500000}},
    };
    for (const auto& order : orders) {
      SCOPED_TRACE(std::string(file.Name) + ": " + order.Name);
      win = std::make_unique<TChartChildWindow>(&host);
      win->resize(640, 500);
      win->show();
      ASSERT_TRUE(win->OpenChart(Daily(chartNo, file.Periodicity)));
      const TChart* chart = win->ChartOf();
      ASSERT_EQ(chart->GetPeriodicity(), file.Periodicity);
      const int count = chart->GetRealBarCount();
      for (const TBar& b : order.Sent) EXPECT_TRUE(win->ApplyFeedBar("S&P 500", "D", b));
      EXPECT_EQ(chart->GetRealBarCount(), count);
      const TBar& last = chart->GetLastRealBar();
      EXPECT_EQ(
          (std::vector<double>{last.Date, last.Open, last.High, last.Low, last.Close, last.Volume}),
          order.Want);
      // The day the feed gave last, again: a new close when it is the latest day, as on a chart
      // of days; else a day before the last bar's.
      TBar again = order.Sent.back();
      again.Close = 2880;
      again.Volume = 7;
      const float close = last.Close;
      const bool latest = std::all_of(order.Sent.begin(), order.Sent.end(),
                                      [&](const TBar& b) { return b.Date <= again.Date; });
      EXPECT_EQ(win->ApplyFeedBar("S&P 500", "D", again), latest);
      EXPECT_EQ(last.Close, latest ? 2880.0f : close);
      EXPECT_EQ(last.Volume, order.Want.back());
    }
  }
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(ChartWindowTest, AutoUpdateOfAFileInUseRetriesFiveTimesThenSays) {
  const std::string path = root.data + "/SP.csv";
  {
    std::ofstream f(path);
    f << "SP,D\n\n01/05/2001,x,100,101,99,100.5,1,0\n01/08/2001,x,100,102,99,101.5,1,0\n";
  }
  TChartRec rec;
  rec.SetName("SP");
  rec.Type = 'D';
  rec.Vendor = "QLK";
  rec.Dir = root.data;
  rec.File = "SP";
  rec.Append();
  Open(rec.Key);
  ASSERT_EQ(win->RealBarCount(), 2);

  win->UpdateFrequency = 10;  // 10 seconds
  win->DataFeed().SetAutoUpdate(true);
  EXPECT_EQ(win->DataFeed().Light(), TAutoUpdateLight::On);
  EXPECT_EQ(FontColor(win->AutoUpdateButton), 0x008000);
  EXPECT_EQ(win->AutoUpdateTimer->interval(), 10000);

  const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(writer, 0);
  std::vector<size_t> messages;
  for (int i = 0; i < 7; ++i) {
    win->AutoUpdateFromFile();
    messages.push_back(prompt.Messages.size());
    if (i == 0) {
      EXPECT_TRUE(win->RetryUpdateTimer->isActive());
      EXPECT_EQ(win->DataFeed().Light(), TAutoUpdateLight::Failed);
      EXPECT_EQ(FontColor(win->AutoUpdateButton), clWhite);
    }
  }
  EXPECT_EQ(messages, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(prompt.Messages[0].Text, "Cannot update. File is in use by another application.");

  // Two seconds or less: no retry timer after a failure.
  win->RetryUpdateTimer->stop();
  win->UpdateFrequency = 2;
  win->DataFeed().SetAutoUpdate(true);
  win->AutoUpdateFromFile();
  EXPECT_FALSE(win->RetryUpdateTimer->isActive());

  // Free again: the new bar comes in.
  {
    std::ofstream f(path, std::ios::app);
    f << "01/09/2001,x,101,103,100,102.5,1,0\n";
  }
  ::close(writer);
  win->AutoUpdateFromFile();
  EXPECT_EQ(win->RealBarCount(), 3);
  EXPECT_EQ(win->Retry.Count, 0);
  EXPECT_EQ(win->DataFeed().Light(), TAutoUpdateLight::On);
  win->DataFeed().SetAutoUpdate(false);
  EXPECT_EQ(FontColor(win->AutoUpdateButton), clRed);
  EXPECT_FALSE(win->AutoUpdateTimer->isActive());
}

TEST_F(ChartWindowTest, TrainingModeRefusesAutoUpdate) {
  Open(root.AddDaily("ES", 60));
  Pane()->IsTraining = true;
  win->DataFeed().SetAutoUpdate(true);
  EXPECT_FALSE(win->AutoUpdateButton->isChecked());
  EXPECT_FALSE(win->AutoUpdateTimer->isActive());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Please exit from Training Mode before using Auto Update.");
}

TEST_F(ChartWindowTest, CloseIsRefusedWhileTheReportRunnerStays) {
  struct Runner : IRunReportForm {
    bool visible = true, closes = false;
    bool IsVisible() const override { return visible; }
    void Close() override { visible = !closes ? visible : false; }
    void ReleaseHistogram(TVxAnalysis*) override {}
  } runner;
  host.services.ToolWindows.RunReport = &runner;
  Open(root.AddDaily("ES", 60));
  win->DataFeed().SetAutoUpdate(true);
  EXPECT_FALSE(win->close());
  EXPECT_TRUE(win->isVisible());
  EXPECT_FALSE(win->AutoUpdateTimer->isActive());  // the timers stop either way
  runner.closes = true;
  EXPECT_TRUE(win->close());
  host.services.ToolWindows.RunReport = nullptr;
}

TEST(CursorTable, NumbersAndNames) {
  EXPECT_STREQ(VxCursorName(32), "DOT_CURSOR");
  EXPECT_STREQ(VxCursorName(40), "DRAGGING_CURSOR");
  EXPECT_STREQ(VxCursorName(44), "DRAGGING_HZ_CURSOR");
  EXPECT_STREQ(VxCursorName(45), "DRAGGING_VT_CURSOR");
  EXPECT_STREQ(VxCursorName(1), "ERASE_ONE_CURSOR");
  EXPECT_STREQ(VxCursorName(49), "MOVE_LINE_CURSOR");
  EXPECT_STREQ(VxCursorName(50), "");
  EXPECT_EQ(VxCursor(crDot).shape(), Qt::CrossCursor);
  EXPECT_EQ(VxCursor(crLine).shape(), Qt::BitmapCursor);
  EXPECT_FALSE(VxCursor(crLine).pixmap().isNull());
  EXPECT_EQ(VxCursor(0).shape(), Qt::ArrowCursor);
}

}  // namespace

namespace {

TEST_F(ChartWindowTest, LiveTicksReloadTheLastBarOrWait) {
  Open(root.AddDaily("ES", 120));
  const size_t before = host.newBars.size();
  PostVxEvent(win.get(), evLiveTick);
  QCoreApplication::sendPostedEvents(win.get());
  EXPECT_EQ(host.newBars.size(), before + 1);  // recomputed, the last bar to the alerts
  win->ToggleCrosshair();
  PostVxEvent(win.get(), evLiveTick);
  QCoreApplication::sendPostedEvents(win.get());
  EXPECT_TRUE(win->ReloadPending);  // blocked: the reload waits
  EXPECT_EQ(host.newBars.size(), before + 1);
}

}  // namespace

namespace {

TEST_F(ChartWindowTest, AChartOpenedBeforeTheWindowShowsKeepsItsRange) {
  const int no = root.AddDaily("ES", 1000);
  win = std::make_unique<TChartChildWindow>(&host);
  ASSERT_TRUE(win->OpenChart(Daily(no)));
  EXPECT_EQ(win->ChartBox->width(), win->width() - win->PriceAxis->width());
  win->show();
  EXPECT_EQ(win->ChartBox->View.FirstBar, 737);
  EXPECT_EQ(win->ChartBox->View.LastBar, 1000);
  // A wider window shows more bars at the same spacing, ending at the same bar.
  const double ppb = win->ChartBox->View.PixelsPerBar();
  win->resize(win->width() + 200, win->height());
  EXPECT_EQ(win->ChartBox->View.LastBar, 1000);
  EXPECT_NEAR(win->ChartBox->View.PixelsPerBar(), ppb, 0.05);
}

}  // namespace

namespace {

// A chart window put into a document area opens at its own outer size (654 x 546), not at the
// sliver the area gives a form without a layout, so the range it opens with is set at the width
// it shows; maximising then keeps the bar spacing and shows a few hundred bars, not thousands. A
// chart with fewer bars than the wider window holds at that spacing shows them all, from bar 1,
// spread out, never a stretch before its first bar.
TEST_F(ChartWindowTest, AWindowInADocumentAreaOpensAtItsSizeAndKeepsItsSpacingWhenMaximised) {
  for (const int bars : {1000, 300}) {
    SCOPED_TRACE(::testing::Message() << bars << " bars");
    const int no = root.AddDaily("ES", bars);
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* w = new TChartChildWindow(&host);
    QMdiSubWindow* sub = w->AddToArea(area);
    ASSERT_TRUE(w->OpenChart(Daily(no)));
    QApplication::processEvents();
    EXPECT_EQ(sub->size(), QSize(654, 546));
    TChartView& view = w->ChartBox->View;
    EXPECT_EQ(view.FirstBar, bars - 263);
    EXPECT_EQ(view.LastBar, bars);
    const int narrow = w->ChartBox->width();
    EXPECT_GT(narrow, 500);
    const double spacing = view.PixelsPerBar();
    sub->showMaximized();
    QApplication::processEvents();
    const int wide = w->ChartBox->width();
    ASSERT_GT(wide, narrow + 400);
    EXPECT_EQ(view.LastBar, bars);
    if (bars == 1000) {
      EXPECT_NEAR(view.PixelsPerBar(), spacing, 0.05);
      // The bars shown grow with the width: 263 x wide / narrow of them, within one.
      EXPECT_NEAR(view.LastBar - view.FirstBar, 263.0 * wide / narrow, 1.0);
    } else {
      ASSERT_GT(263.0 * wide / narrow, 299);  // more than the chart has before its last bar
      EXPECT_EQ(view.FirstBar, 1);
    }
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(view.FirstBar, bars - 263);
    delete sub;
  }
}

}  // namespace

}  // namespace vx
