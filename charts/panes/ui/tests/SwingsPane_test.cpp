// The price pane with its swings manager: zigzags in the painted picture, the marker walking
// the manager's pivots, the swings following new bars, and the pane's answers about swings.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <map>
#include <set>

#include "core/swings/ATRSwings.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "objects/view/ChartLoad.h"
#include "core/swings/ManualSwings.h"
#include "charts/panes/ui/MarkerKeys.h"
#include "core/services/ScriptedPrompt.h"
#include "core/swings/SwingFile.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/studies/SwingParams.h"
#include "core/indicators/SwingsATR.h"
#include "core/tests/TestRoot.h"

namespace vx {

using namespace vx;

namespace {

// Two waves, a slow one and a quick one, so every degree has swings.
std::vector<swingtest::HLC> Waves(int n) {
  std::vector<swingtest::HLC> rows;
  for (int i = 0; i < n; ++i) {
    const float c = 200 + 40 * std::sin(i / 11.0f) + 12 * std::sin(i / 2.7f);
    rows.push_back({c + 2, c - 2, c});
  }
  return rows;
}

struct SwingsPaneTest : ::testing::Test {
  TestRoot root;  // before the pane: it reads its colours and the automatic swings' settings
  TScriptedPrompt prompt;
  TIndicatorATRSeries atr;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    return s;
  }();
  std::unique_ptr<TVxChartBox> box;
  TChart* chart = nullptr;

  // The pane over a chart of the rows, with the [AutoATR] settings given.
  void Load(const std::string& autoATR, int bars = 240,
            std::function<void(TVxChartBox&)> beforeLoad = {}) {
    root.Write("VX.INI", "[AutoATR]\n" + autoATR);
    box = std::make_unique<TVxChartBox>();
    box->SetServices(services);
    box->resize(720, 400);
    if (beforeLoad) beforeLoad(*box);
    auto owned = std::make_shared<std::unique_ptr<TChart>>(swingtest::MakeChart(Waves(bars)));
    chart = owned->get();
    box->Loader = [owned](const TChartLoadRequest&) -> std::unique_ptr<IChartBars> {
      return std::make_unique<TChartBars>(std::move(*owned));
    };
    ASSERT_EQ(box->LoadChart(7, 'D', 0, 1000, 1), 0);
    box->View.SetRange(1, chart->GetRealBarCount());
    box->State.ShowSwings();
    box->State.SetBarsVisibility(vsBarsHidden);  // the lines alone in the picture
  }
  QImage Picture() {
    box->InvalidateContent();
    box->RenderContent();
    return box->ContentImage();
  }
  static std::map<TColor, int> Colours(const QImage& img, TColor background) {
    std::map<TColor, int> n;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (const TColor c = ColorOfRgb(img.pixel(x, y)); c != background) ++n[c];
    return n;
  }
  // Pixels a one-pixel line between the degree's pivots covers (the longer side of each step).
  int LineLength(int degree) {
    int length = 0;
    TSwingsManager& m = *box->Swings;
    for (int i = 1; i < m.GetLastPivotIndex(degree); ++i) {
      TPivotRef a, b;
      m.GetPivot(degree, i, a);
      m.GetPivot(degree, i + 1, b);
      length += std::max(std::abs(box->ColumnOfBar(b.BarNo) - box->ColumnOfBar(a.BarNo)),
                         std::abs(*box->ValueToRow(b.Price) - *box->ValueToRow(a.Price)));
    }
    return length;
  }
};

TEST_F(SwingsPaneTest, PrimaryAndReferenceAreTwoZigzagsTheReferenceTwiceAsWide) {
  Load("DegreeCount=3\nPrimary=1\nReference=3\nvisible1=0\nvisible2=0\nvisible3=0\n");
  ASSERT_TRUE(box->HasPrimarySwings());
  ASSERT_TRUE(box->HasReferenceSwings());
  const auto colours = Colours(Picture(), box->ChartBackground);
  std::set<TColor> seen;
  for (auto [c, n] : colours) seen.insert(c);
  EXPECT_EQ(seen, (std::set<TColor>{box->SwingUp, box->SwingDown, box->ReferenceSwing}));
  // The reference is drawn last, over the primary: its pixels per step of its lines tell its
  // width.
  const double reference = double(colours.at(box->ReferenceSwing)) / LineLength(3);
  EXPECT_GT(reference, 1.7);
  EXPECT_LT(reference, 2.4);
  // The primary alone: one pixel per step.
  box->Swings->ClearReference();
  const auto alone = Colours(Picture(), box->ChartBackground);
  EXPECT_EQ(alone.size(), 2u);
  const double primary = double(alone.at(box->SwingUp) + alone.at(box->SwingDown)) / LineLength(1);
  EXPECT_GT(primary, 0.85);
  EXPECT_LE(primary, 1.05);
}

TEST_F(SwingsPaneTest, ASelectedSeventhDegreeIsBlack) {
  std::string ini = "DegreeCount=7\n";
  for (int d = 1; d <= 6; ++d) ini += "visible" + std::to_string(d) + "=0\n";
  Load(ini + "MinBars7=1\nATRfactor7=1\n");
  ASSERT_GE(box->Swings->GetLastPivotIndex(7), 3);
  const auto colours = Colours(Picture(), box->ChartBackground);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours.begin()->first, clBlack);
  EXPECT_GT(colours.begin()->second, LineLength(7) * 0.9);
}

TEST_F(SwingsPaneTest, MarkerKeysWalkThePrimaryPivots) {
  std::unique_ptr<TChartBoxCursors> cursors;
  Load("Primary=2\n", 240,
       [&](TVxChartBox& b) { cursors = std::make_unique<TChartBoxCursors>(b); });
  // The pivots of degree 2 as the ATR finder makes them for this chart.
  TSwingParams p;
  p.isATR = true;
  p.ATRLength = 10;
  p.ATRFactor = 4;
  p.MinBars = 5;
  auto degree2 = TSwings::CreateFromTool(chart, 7, 'D', p, &atr);
  std::vector<int> pivots;
  for (const auto& pivot : degree2->Pivots()) pivots.push_back(pivot->GetBarNumber());
  ASSERT_GE(pivots.size(), 4u);

  // Loading put the marker on the last primary pivot.
  EXPECT_EQ(cursors->Marker.Number, pivots.back());
  EXPECT_EQ(box->MarkerBar, pivots.back());
  HandleMarkerKey(cursors->Marker, Qt::Key_M, Qt::NoModifier);  // shows it
  HandleMarkerKey(cursors->Marker, Qt::Key_Home, Qt::NoModifier);
  EXPECT_EQ(cursors->Marker.Number, pivots.front());
  HandleMarkerKey(cursors->Marker, Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(cursors->Marker.Number, pivots[1]);
  HandleMarkerKey(cursors->Marker, Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(cursors->Marker.Number, pivots[2]);
  HandleMarkerKey(cursors->Marker, Qt::Key_End, Qt::NoModifier);
  EXPECT_EQ(cursors->Marker.Number, pivots.back());
  HandleMarkerKey(cursors->Marker, Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(cursors->Marker.Number, pivots[pivots.size() - 2]);
}

TEST_F(SwingsPaneTest, NewBarsRebuildTheDegreesAndTrimTheFiles) {
  Load("Primary=1\n");
  EXPECT_EQ(chart->SwingsManager, box->Swings.get());  // the chart's way to its swings
  const int before = chart->GetRealBarCount();
  // A crash after the last bar: the degrees find it once the pane hears of the bars.
  for (int i = 0; i < 20; ++i) {
    const float c = 150 - 4.0f * i;
    swingtest::AppendBar(*chart, {c + 2, c - 2, c});
  }
  box->AfterBarsChanged();
  TPivotRef last;
  box->Swings->Pivots().GetLastPrimaryPivot(last);
  EXPECT_GT(last.BarNo, before);

  // A manual file with pivots past the loaded bars keeps them aside from the loaded ones.
  auto manual = std::make_unique<TManualSwings>(&box->SwingsPane, &box->State, services);
  manual->AttachChart(chart);
  TSwingParams p;
  p.SwingPct = 5;
  p.MinBars = 1;
  manual->BuildSwings(7, 'D', true, p);
  const int all = manual->GetLastPivotIndex(1);
  const bool modified = manual->IsPrimaryModified();
  box->Swings = std::move(manual);
  for (int i = 0; i < 30; ++i) chart->DeleteLastBar();
  box->AfterBarsChanged();
  TPivotRef ref;
  box->Swings->Pivots().GetLastPrimaryPivot(ref);
  EXPECT_LE(ref.Bar.Date, chart->GetLastRealBar().Date);
  EXPECT_LT(box->Swings->GetLastPivotIndex(1), all);
  EXPECT_EQ(box->IsPrimaryModified(), modified);  // trimming changes nothing stored
}

TEST_F(SwingsPaneTest, XOfPointPlacesDates) {
  Load("");
  const double first = chart->GetBar(1).Date;
  EXPECT_EQ(box->XOfPoint(first - 1), -1);
  EXPECT_EQ(box->XOfPoint(chart->GetBar(17).Date), 17);
  box->State.SetDayCount(vsCalendarDays);
  EXPECT_EQ(box->XOfPoint(chart->GetBar(17).Date), chart->GetBar(17).Date);
  box->FreeChart();
  EXPECT_EQ(box->XOfPoint(first), -1);
  EXPECT_FALSE(box->HasPrimarySwings());
}

}  // namespace

}  // namespace vx
