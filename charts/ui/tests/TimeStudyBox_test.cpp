// The time-study pane: its value scale, time band, legend, crosshair and printing; the pane
// manager's panes, crosshairs and "timeStudies" element.
#include "TimeStudyBox.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <pugixml.hpp>
#include <sstream>

#include "../../tests/FakeChart.h"
#include "../../tests/FakeSwings.h"
#include "ChartBox.h"
#include "ChartBoxAnalysisView.h"
#include "ScriptedPrompt.h"
#include "TimeStudyManager.h"
#include "VxGlobals.h"

using namespace vx;
using namespace vx::test;

namespace {

// An analysis with a given value range (none when not Ranged) that draws a line from its low at
// the first visible bar to its high at the last.
class RangeAnalysis : public TVxAnalysis {
 public:
  RangeAnalysis(IAnalysisView& view, IAnalysisPane& pane, float low, float high, bool ranged)
      : TVxAnalysis(view), pane_(pane), low_(low), high_(high), ranged_(ranged) {}
  bool GetValueRange(int32_t, int32_t, float& max, float& min) const override {
    max = high_;
    min = low_;
    return ranged_;
  }
  void Draw(TCanvas& canvas) override {
    canvas.Pen = TPen{clBlue, 1, TPenStyle::Solid, TPenMode::Copy};
    if (pane_.MoveToValue(canvas, View.XOfBar(View.FirstVisibleBar()), low_))
      pane_.LineToValue(canvas, View.XOfBar(View.LastVisibleBar()), high_);
  }
  void GetElementName(std::string& name) const override { name = "test"; }

 private:
  IAnalysisPane& pane_;
  float low_, high_;
  bool ranged_;
};

struct TimeStudyTest : ::testing::Test {
  QWidget window;
  TVxChartBox* box = new TVxChartBox(&window);
  TVxTimeStudyBox* pane = new TVxTimeStudyBox(&window);
  TChartBoxAnalysisView view{*box};
  bool savedShow = ShowIndicatorValues;

  TimeStudyTest() {
    ShowIndicatorValues = false;
    box->resize(400, 300);
    auto bars = std::make_unique<FakeBars>(FakeBars::Daily(40, 45293, true, 5));
    box->Chart = std::move(bars);
    box->AttachLoadedChart();
    box->View.SetRange(1, 40);
    pane->LinkTo(*box);
    pane->resize(400, 106);
  }
  ~TimeStudyTest() override { ShowIndicatorValues = savedShow; }
  double DateOf(int bar) const { return box->Chart->Bar(bar).Date; }
  int Col(int bar) const { return *pane->XToColumn(box->BarToX(box->Chart->Bar(bar))); }
  QImage Content() {
    pane->InvalidateContent();
    pane->RenderContent();
    return pane->ContentImage();
  }
  static int Count(const QImage& img, TColor c, int row = -1) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((row < 0 || y == row) && ColorOfRgb(img.pixel(x, y)) == c) ++n;
    return n;
  }
};

}  // namespace

TEST_F(TimeStudyTest, ValueScaleFixedOrFittedToTheAnalysis) {
  pane->SetValueRange(-50, 50);
  EXPECT_EQ(pane->ValueToRow(50), 2);
  EXPECT_EQ(pane->ValueToRow(0), 52);
  EXPECT_EQ(pane->ValueToRow(-50), 102);

  // No analysis, or one that gives no range: 105 down to -105.
  pane->resize(400, 210);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(0), 104);
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, -3, 9, false);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(0), 104);

  pane->resize(400, 106);
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, -50, 50, true);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(50), 2);
  EXPECT_EQ(pane->ValueToRow(-50), 102);
  // A flat indicator is scaled 0..100.
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, 7, 7, true);
  pane->UpdateScale();
  EXPECT_EQ(pane->ValueToRow(100), 2);
  EXPECT_EQ(pane->ValueToRow(0), 102);
}

TEST_F(TimeStudyTest, BandLinesAtTheTopOrBottomEqualOffsetsDrawNoLine) {
  TTimeBand band;
  band.Time = DateOf(10);
  band.PrevTime = DateOf(5);
  band.TopLeft = band.TopRight = 2;  // equal: no upper line
  band.BottomLeft = 1;
  band.BottomRight = 9;
  pane->SetTimeBand(band);
  QImage img = Content();
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Count(img, clPurple, row), 0) << row;
  // Teal from the column of bar 6 to that of bar 14 on row 6, three pixels wide.
  EXPECT_EQ(ColorOfRgb(img.pixel((Col(6) + Col(14)) / 2, 6)), clTeal);
  EXPECT_EQ(ColorOfRgb(img.pixel(Col(6) - 3, 6)), clWhite);
  EXPECT_EQ(ColorOfRgb(img.pixel(Col(14) + 3, 6)), clWhite);

  band.TopLeft = 0;
  band.TopRight = 28;
  band.BottomLeft = band.BottomRight = 0;  // no lower line and no lower text
  band.IsHigh = true;                      // rows height - 6 and - 3, partly under the legend's box
  pane->SetTimeBand(band);
  img = Content();
  EXPECT_EQ(ColorOfRgb(img.pixel(Col(37), 106 - 6)), clPurple);
  EXPECT_EQ(Count(img, clTeal), 0);
  EXPECT_EQ(Count(img, clPurple, 6), 0);
}

TEST_F(TimeStudyTest, ValidateTimeBandDropsABandOutsideTheReloadedBars) {
  TTimeBand band;
  band.Time = DateOf(30);
  band.PrevTime = DateOf(20);
  band.TopRight = 3;
  pane->SetTimeBand(band);
  pane->ValidateTimeBand();
  EXPECT_TRUE(pane->TimeBandOn);
  // The bars now end before the band's date (future bars do not count).
  static_cast<FakeBars&>(*box->Chart).real = 25;
  pane->ValidateTimeBand();
  EXPECT_FALSE(pane->TimeBandOn);
  // A date before bar 1.
  static_cast<FakeBars&>(*box->Chart).real = 40;
  band.PrevTime = DateOf(1) - 3;
  pane->SetTimeBand(band);
  pane->ValidateTimeBand();
  EXPECT_FALSE(pane->TimeBandOn);
}

TEST_F(TimeStudyTest, APrintAt600DpiStaysInItsRectangle) {
  pane->Analysis = std::make_unique<RangeAnalysis>(view, *pane, -100, 100, false);  // fixed scale
  TTimeBand band;
  band.Time = DateOf(10);
  band.PrevTime = DateOf(8);
  band.TopRight = 12;
  band.BottomRight = 6;
  band.Name = "ES";
  pane->SetTimeBand(band);
  ShowIndicatorValues = true;
  QImage page(3000, 2400, QImage::Format_RGB32);
  page.fill(Qt::yellow);
  page.setDotsPerMeterX(23622);  // 600 dpi
  page.setDotsPerMeterY(23622);
  GdiCanvas canvas(page);
  pane->SetPrintRect(400, 900, 2900, 1560);
  RenderContext ctx = pane->PrintContext(canvas);
  pane->Render(ctx);
  int inside = 0, blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const bool in = x >= 400 && x < 2900 && y >= 900 && y < 1560;
      const TColor c = ColorOfRgb(page.pixel(x, y));
      if (!in) {
        ASSERT_EQ(c, clYellow) << x << "," << y;
      } else if (c != clWhite) {
        ++inside;
      }
      if (c == clBlue) ++blue;
    }
  EXPECT_GT(inside, 0);
  EXPECT_GT(blue, 0) << "the analysis drew in the rectangle";
  // 3 pixels on the screen are 19 at 600 dpi: the upper line is 19 wide around row 900 + 19.
  int top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (ColorOfRgb(page.pixel(x, y)) == clPurple && y < 1200) top = std::min(top, y), bottom = y;
  EXPECT_GE(top, 909);
  EXPECT_LE(bottom, 929);
  EXPECT_GE(bottom - top, 16);
}

TEST_F(TimeStudyTest, TheCrosshairIsOverlayStateOverTheContentImage) {
  const QImage content = Content();
  pane->CrosshairPending = true;
  pane->MoveCrosshair(120, 40);
  QImage shown = pane->ShownImage();
  EXPECT_NE(shown, content);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      if (x == 120) continue;
      ASSERT_EQ(shown.pixel(x, y), content.pixel(x, y));
    }
  // A repaint keeps the line; the next move leaves no trace of the old one.
  pane->InvalidateContent();
  EXPECT_EQ(pane->ShownImage(), shown);
  pane->MoveCrosshair(200, 40);
  shown = pane->ShownImage();
  for (int y = 0; y < shown.height(); ++y) ASSERT_EQ(shown.pixel(120, y), content.pixel(120, y));
  pane->HideCrosshair();
  EXPECT_EQ(pane->ShownImage(), content);
}

TEST(TimeStudyManager, NinePanesAtMostStackedWithTheirCrosshairsAndElements) {
  TScriptedPrompt prompt;
  QWidget window;
  window.resize(600, 700);
  auto* box = new TVxChartBox(&window);
  box->resize(500, 400);
  box->Chart = std::make_unique<FakeBars>(FakeBars::Daily(60, 45293, true, 5));
  box->AttachLoadedChart();
  box->View.SetRange(1, 60);
  box->Swings = std::make_unique<FakeSwings>(std::vector<PivotAt>{{10, 'L', 100}, {30, 'H', 120}});
  TTimeStudyManager manager(&window, nullptr, nullptr, box, TTimeStudyManager::kLarge);
  int relayouts = 0;
  manager.Relayout = [&] { ++relayouts; };

  EXPECT_FALSE(manager.HasPanes());
  EXPECT_EQ(manager.GetPane(1), nullptr);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unable to open time study window.");
  for (int i = 1; i <= 9; ++i) ASSERT_NE(manager.GetPane(0), nullptr) << i;
  EXPECT_EQ(manager.GetPane(0), nullptr);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text,
            "Unable to open a new window. Close an existing time study window and try again.");
  EXPECT_EQ(relayouts, 9);

  // Stacked from the bottom, pane 1 lowest, as wide as the price pane.
  TVxTimeStudyBox* first = manager.GetPane(1);
  TVxTimeStudyBox* third = manager.GetPane(3);
  EXPECT_EQ(manager.PaneNumber(third), 3);
  const int h = manager.PaneHeight();
  EXPECT_EQ(manager.LayoutPanes(9000, 500, 9000), 9 * h);
  EXPECT_EQ(first->geometry(), QRect(0, 9000 - h, 500, h));
  EXPECT_EQ(third->geometry(), QRect(0, 9000 - 3 * h, 500, h));
  manager.ClosePane(third);
  EXPECT_EQ(manager.PaneCount(), 8);
  EXPECT_EQ(manager.PaneNumber(third), -1);
  manager.CloseAllPanes();
  EXPECT_FALSE(manager.HasPanes());

  // Crosshairs move, reset and hide with the price pane's.
  TVxTimeStudyBox* a = manager.GetPane(0);
  TVxTimeStudyBox* b = manager.GetPane(0);
  manager.ResetCrosshairs();
  manager.MoveCrosshairs(77, 5);
  EXPECT_TRUE(a->CrosshairDrawn && b->CrosshairDrawn);
  EXPECT_EQ(b->CrosshairX, 77);
  manager.HideCrosshairs();
  EXPECT_FALSE(a->CrosshairDrawn || b->CrosshairDrawn);

  // The element: each pane's analysis element with its band; panes read back keep what they
  // held, an element without a reader included.
  TChartBoxAnalysisView view(*box);
  a->Analysis = std::make_unique<RangeAnalysis>(view, *a, 0, 1, true);
  TTimeBand band;
  band.Time = box->Chart->Bar(20).Date;
  band.PrevTime = box->Chart->Bar(12).Date;
  band.TopLeft = 1;
  band.TopRight = 7;
  band.BottomRight = 4;
  band.Name = "Bull high";
  a->SetTimeBand(band);
  pugi::xml_document doc;
  pugi::xml_node chart = doc.append_child("chart");
  manager.WriteXml(chart);
  std::ostringstream text;
  chart.print(text, "", pugi::format_raw);
  EXPECT_EQ(text.str(), R"(<chart><timeStudies timeStudySize="3" selectedIndex="-1"><test>)"
                        R"(<timeBand time="1/29/2024" prevTime="1/17/2024" isHigh="0" topLeft="1" )"
                        R"(topRight="7" bottomLeft="0" bottomRight="4" name="Bull high"/></test>)"
                        R"(</timeStudies></chart>)");

  TTimeStudyManager other(&window, nullptr, nullptr, box, 0);
  pugi::xml_document saved;
  saved.load_string(
      R"(<timeStudies timeStudySize="1"><rsi length="14"><timeBand time="2024-01-29" )"
      R"(prevTime="17.1.2024" topRight="7" name="Bull high"/></rsi><!-- note --><macd/>)"
      R"(</timeStudies>)");
  other.ReadXml(saved.first_child());
  ASSERT_EQ(other.PaneCount(), 2);
  EXPECT_EQ(other.SizeIndex, 1);
  TVxTimeStudyBox* rsi = other.GetPane(1);
  ASSERT_TRUE(rsi->TimeBandOn);
  EXPECT_EQ(rsi->TimeBand.Time, band.Time);
  EXPECT_EQ(rsi->TimeBand.PrevTime, band.PrevTime);
  EXPECT_EQ(rsi->TimeBand.TopRight, 7);
  EXPECT_FALSE(other.GetPane(2)->TimeBandOn);
  pugi::xml_document again;
  pugi::xml_node c2 = again.append_child("chart");
  other.WriteXml(c2);
  std::ostringstream text2;
  c2.first_child().print(text2, "", pugi::format_raw);
  EXPECT_EQ(text2.str(),
            R"(<timeStudies timeStudySize="1" selectedIndex="-1"><rsi length="14">)"
            R"(<timeBand time="1/29/2024" prevTime="1/17/2024" isHigh="0" topLeft="0" )"
            R"(topRight="7" bottomLeft="0" bottomRight="0" name="Bull high"/></rsi><macd/>)"
            R"(</timeStudies>)");

  // Without primary swings the bands are not read.
  box->Swings->ClearPrimary();
  TTimeStudyManager third2(&window, nullptr, nullptr, box, 0);
  third2.ReadXml(saved.first_child());
  EXPECT_FALSE(third2.GetPane(1)->TimeBandOn);
}
