#include <gtest/gtest.h>

#include <QKeyEvent>

#include "objects/tests/FakeChart.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/MarkerKeys.h"
#include "charts/panes/ui/PriceAxes.h"
#include "objects/PriceLevel.h"
#include "platform/canvas/RecordingCanvas.h"
#include "charts/panes/ui/VxTimeBox.h"

namespace vx {

using namespace vx;
using namespace vx::test;

namespace {

struct AxesFixture : ::testing::Test {
  TVxChartBox box;
  TVxPriceBox axis;
  TVxTimeBox time;
  FakeBars* bars = nullptr;

  void Load(int n = 30) {
    box.resize(400, 300);
    auto owned = std::make_unique<FakeBars>(FakeBars::Daily(n, 45293, true));
    bars = owned.get();
    box.Chart = std::move(owned);
    box.AttachLoadedChart();
    box.View.SetRange(1, n);
    box.RenderContent();  // computes the scales
    axis.LinkTo(box);
    axis.resize(60, 300);
    time.LinkTo(box);
    time.resize(400, 30);
  }
  static TColor At(const QImage& img, int x, int y) { return ColorOfRgb(img.pixel(x, y)); }
  static int Count(const QImage& img, TColor c, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += At(img, x, y) == c;
    return n;
  }
};

TEST_F(AxesFixture, PriceAxisDrawsItsLineLabelsAndLastPrice) {
  Load();
  const QImage img = axis.ShownImage();
  // The axis line at column 6 runs the height of the pane.
  EXPECT_EQ(At(img, 6, 150), clBlack);
  EXPECT_EQ(At(img, 6, 290), clBlack);
  // Labels right of it, in black.
  EXPECT_GT(Count(img, clBlack, QRect(10, 0, 50, 300)), 50);
  // The last close (115 at bar 30, visible) on yellow.
  const int row = *axis.ValueToRow(bars->Bar(30).Close);
  EXPECT_GT(Count(img, clYellow, QRect(7, row - 3, 50, 7)), 20);
  // The cross-hair's price as white on navy, gone again after it is hidden.
  axis.ShowCursor(108.0f);
  const int crow = *axis.ValueToRow(108.0);
  EXPECT_GT(Count(axis.ShownImage(), clNavy, QRect(7, crow - 3, 50, 7)), 20);
  axis.ShowCursor(std::nullopt);
  EXPECT_EQ(axis.ShownImage(), img);
}

TEST_F(AxesFixture, TimeAxisTicksUnderTheBars) {
  Load();
  const QImage img = time.ShownImage();
  EXPECT_EQ(At(img, 200, 0), clBlack);  // the top line
  // About 13 pixels a bar: ticks at the last bar of each week, Friday 5 January is bar 4.
  const int c = *time.XToColumn(box.BarToX(bars->Bar(4)));
  EXPECT_EQ(c, box.ColumnOfBar(4));
  EXPECT_EQ(At(img, c, 2), clBlack);
  EXPECT_GT(Count(img, clBlack, QRect(c + 2, 4, 10, 12)), 3);  // its label
  time.ShowCursor(4);
  EXPECT_GT(Count(time.ShownImage(), clNavy, QRect(c - 30, 2, 60, 12)), 20);
}

TEST_F(AxesFixture, LinkedAxesFollowTheCrosshairTheScrollAndTheGrid) {
  Load();
  const QImage plain = axis.ShownImage();
  const QImage plainTime = time.ShownImage();
  box.MoveCrosshair(box.ColumnOfBar(4), 150);
  EXPECT_GT(Count(axis.ShownImage(), clNavy, QRect(7, 140, 50, 20)), 20);
  EXPECT_GT(Count(time.ShownImage(), clNavy, QRect(0, 0, 400, 30)), 20);
  box.HideCrosshair();
  EXPECT_EQ(axis.ShownImage(), plain);
  EXPECT_EQ(time.ShownImage(), plainTime);

  // Grid lines lie exactly at the axis's labels.
  box.Grid = true;
  box.Refresh();
  const QImage pane = box.ShownImage();
  const auto values = axis.LabelValues();
  ASSERT_GT(values.size(), 3u);
  for (double v : values) {
    const int row = *box.ValueToRow(v);
    EXPECT_GT(Count(pane, 0xC0C0C0, QRect(0, row, 400, 1)), 50) << v;
  }

  QImage lineImage(400, 300, QImage::Format_RGB32);
  lineImage.fill(Qt::white);
  GdiCanvas lineCanvas(lineImage);
  ASSERT_TRUE(DrawHorizontalLine(box, lineCanvas, 108.0));
  EXPECT_EQ(Count(lineImage, clBlack, QRect(0, *box.ValueToRow(108.0), 400, 1)), 400);  // 0 to 399
  box.View.ValueSpan = 0;
  EXPECT_FALSE(DrawHorizontalLine(box, lineCanvas, 108.0));

  // Scrolling repaints the linked panes with the new scale.
  box.View.SetRange(11, 30);
  box.Refresh();
  box.RenderContent();
  EXPECT_NE(axis.ShownImage(), plain);
  EXPECT_NE(time.ShownImage(), plainTime);

  // A strip that goes away leaves the pane's hooks.
  {
    TVxTimeBox gone;
    gone.LinkTo(box);
  }
  EXPECT_FALSE(box.ShowTimeCursor);
  box.MoveCrosshair(10, 10);
  box.HideCrosshair();
}

TEST_F(AxesFixture, LinkedPanesTakeThePricePanesColoursAndFollowTheirChanges) {
  Load();
  EXPECT_EQ(At(axis.ShownImage(), 0, 0), clWhite);
  EXPECT_EQ(At(time.ShownImage(), 0, 29), clWhite);
  box.SetColors(clNavy, clRed, box.ColorBarBackground, box.ColorBarDecreasing,
                box.ColorBarIncreasing, box.ReferenceSwing, box.SwingDown, box.SwingUp);
  const QImage a = axis.ShownImage(), t = time.ShownImage();
  EXPECT_EQ(At(a, 0, 0), clNavy);
  EXPECT_EQ(At(a, 6, 150), clRed);  // the axis line in the foreground colour
  EXPECT_EQ(At(t, 0, 29), clNavy);
  EXPECT_EQ(At(t, 200, 0), clRed);  // the top line

  // A pane linked later starts with the colours in force.
  TVxTimeBox later;
  later.LinkTo(box);
  later.resize(400, 30);
  EXPECT_EQ(At(later.ShownImage(), 0, 29), clNavy);
}

TEST_F(AxesFixture, StudyColumnShowsItsAnalysisOrTheBackground) {
  Load();
  box.ChartBackground = clYellow;
  TVxPriceStudyBox column;
  column.LinkTo(box);
  column.resize(30, 300);
  column.show();
  QImage img = column.ShownImage();
  EXPECT_EQ(Count(img, clYellow, QRect(0, 0, 30, 300)), 30 * 300);

  // An analysis drawing one black line at the row of 108 through the pane's view.
  struct Level : TVxAnalysis {
    Level(IAnalysisView& v, TVxPriceStudyBox& c) : TVxAnalysis(v), column(c) {}
    void Draw(TCanvas& canvas) override {
      const int row = *column.ValueToRow(108.0);
      canvas.Pen.Color = clBlack;
      canvas.MoveTo(0, row);
      canvas.LineTo(30, row);
    }
    TVxPriceStudyBox& column;
  };
  TChartBoxAnalysisView view(box);
  EXPECT_EQ(view.RealBarCount(), 30);
  EXPECT_EQ(view.BarOfDate(bars->Bar(7).Date), 7);
  column.Analysis = std::make_unique<Level>(view, column);
  column.InvalidateContent();
  img = column.ShownImage();
  EXPECT_EQ(Count(img, clBlack, QRect(0, *column.ValueToRow(108.0), 30, 1)), 30);
}

// On paper each column draws at its own place on the page: the level's label at the level's row
// in the price pane's print rectangle (not at its row on the screen), an empty study column's
// background over its rectangle.
TEST_F(AxesFixture, PrintedColumnsDrawAtTheirPlaceOnThePage) {
  Load();
  const float price = 108.0f;
  box.RootSet().Add(TPrice::CreateAt(&box.Objects, {bars->Bar(5).Date, price}));
  TVxPriceLabelBox labels;
  labels.LinkTo(box);
  labels.resize(80, 300);
  labels.show();
  TVxPriceStudyBox column;
  column.LinkTo(box);
  column.resize(30, 300);
  column.show();
  // 600 dpi: the pane at (300, 500)-(4300, 3500), the label column and a study column right of it.
  box.SetPrintRect(300, 500, 4300, 3500);
  labels.SetPrintRect(4300, 500, 4800, 3500);
  column.SetPrintRect(4800, 500, 4950, 3500);
  TRecordingCanvas page(6000, 6000, 6, 12, 600);
  labels.PrintContents(page);
  const int row =
      static_cast<int>(std::nearbyint(500 + 3000 * (box.TopValue() - price) / box.ValueSpan() - 1));
  const auto ticks = page.Of(TRecordingCanvas::Op::Line);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(std::make_pair(ticks[0].X1, ticks[0].Y1), std::make_pair(4300, row));
  const auto texts = page.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Y1, row - 6);
  // The pane's screen rows are its own again afterwards.
  EXPECT_EQ(box.PlotTop(), 0);
  EXPECT_EQ(box.PlotHeight(), 300);

  page.Entries.clear();
  column.PrintContents(page);
  ASSERT_EQ(page.Entries.size(), 1u);
  const auto& fill = page.Entries[0];
  EXPECT_EQ(fill.Kind, TRecordingCanvas::Op::Fill);
  EXPECT_EQ(std::make_tuple(fill.X1, fill.Y1, fill.X2, fill.Y2),
            std::make_tuple(4800, 500, 4949, 3499));
}

TEST_F(AxesFixture, MarkerKeysMoveTheLineOnThePane) {
  Load();
  box.State.ShowSwings();
  TChartBoxCursors cursors(box);
  // Pivots of their own in place of a swings manager's (the fake chart has none).
  cursors.PrimaryPivotBars = [] { return std::vector<int>{5, 12, 20}; };
  box.HasPrimarySwings = [] { return true; };
  int told = 0;
  auto listener = cursors.Marker.Listen([&told](int bar) { told = bar; });
  cursors.ResetMarker();  // on the last primary pivot
  EXPECT_EQ(cursors.Marker.Number, 20);
  EXPECT_EQ(box.MarkerBar, 20);
  EXPECT_TRUE(HandleMarkerKey(cursors.Marker, Qt::Key_M, Qt::NoModifier));
  EXPECT_TRUE(box.State.IsMarkerShown());
  box.InvalidateContent();
  QImage img = box.ShownImage();
  const int c20 = box.View.DateToColumn(bars->Bar(20).Date);
  EXPECT_GT(
      [&] {
        int n = 0;
        for (int y = 20; y < 280; ++y) n += At(img, c20, y) == clMaroon;
        return n;
      }(),
      50);
  HandleMarkerKey(cursors.Marker, Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(told, 12);
  EXPECT_EQ(box.MarkerBar, 12);
  HandleMarkerKey(cursors.Marker, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(told, 11);
  // Home places the marker without telling anyone; the pane's marker bar (where "start at
  // marker" begins) follows it all the same.
  HandleMarkerKey(cursors.Marker, Qt::Key_Home, Qt::NoModifier);
  EXPECT_EQ(cursors.Marker.Number, 5);
  EXPECT_EQ(told, 11);
  EXPECT_EQ(box.MarkerBar, 5);
  box.View.StartAtMarker();
  EXPECT_EQ(box.View.FirstBar, 5);
  cursors.HotBar.MoveTo(box.ColumnOfBar(7), 100, false);
  EXPECT_EQ(box.HotBar, 7);
}

}  // namespace

}  // namespace vx
