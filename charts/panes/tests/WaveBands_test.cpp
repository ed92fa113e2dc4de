// Wave bands: target boxes from the last primary pivots, the settings they read, their drawing
// and the "waveBands" element.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "objects/tests/FakeSwings.h"
#include "platform/canvas/GdiCanvas.h"
#include "platform/testsupport/TempDir.h"
#include "charts/panes/WaveBands.h"

namespace vx {

using namespace vx;
using vx::test::FakeSwings;

namespace {

// Bar n at column 10 n (bars clamped to 1..60, the last future bar), price p at row 2 (200 - p).
struct Pane : IWaveBandPane {
  FakeSwings* Swings = nullptr;
  std::string Settings;
  TSwingsManager* WaveBandSwings() const override { return Swings; }
  bool WaveBandHasPrimarySwings() const override { return Swings && Swings->HasPrimary(); }
  std::optional<int> WaveBandPriceRow(double price) const override {
    return int(std::nearbyint(2 * (200 - price)));
  }
  int WaveBandBarColumn(int bar) const override { return 10 * std::clamp(bar, 1, 60); }
  std::string WaveBandSettingsFile() const override { return Settings; }
};

struct WaveBandsTest : ::testing::Test {
  TempDir dir;
  // L 100 at bar 10, H 150 at bar 30, L 130 at bar 40 (the last).
  FakeSwings swings{{{10, 'L', 100}, {30, 'H', 150}, {40, 'L', 130}}};
  Pane pane;
  WaveBandsTest() {
    pane.Swings = &swings;
    pane.Settings = dir / "VX.INI";
  }
};

TTargetBox Box(int first, float upper, int last, float lower, TColor color) {
  return {first, upper, last, lower, color, true};
}

}  // namespace

TEST_F(WaveBandsTest, BoxesFromTheLastPrimaryPivots) {
  TWaveBands bands(pane);
  // Wave 2: A = B = the high 150 at bar 30, C = the low at bar 10; a high base projects below:
  // 150 - 50 x 47% .. 67%, bars 30 + round(20 x 33%) .. 30 + round(20 x 133%).
  TWaveBand& w2 = bands.Band(0);
  w2.Calculate();
  EXPECT_EQ(w2.Boxes[0], Box(37, 126.5f, 57, 116.5f, 16776960));
  // Wave 4 measures the same swing the other way round (SwingFrom 2, SwingTo 1): 150 - 50 x
  // 33% .. 55%, bars 30 + round(6.6) .. 30 + round(15).
  TWaveBand& w4 = bands.Band(2);
  w4.Calculate();
  EXPECT_EQ(w4.Boxes[0], Box(37, 133.5f, 45, 122.5f, 16776960));

  // A new last pivot, a high: wave 2 now stands on the low 130 at bar 40 and projects above it
  // by the swing 150 -> 130: 130 + 20 x 47% .. 67%, bars 40 + round(3.3) .. 40 + round(13.3).
  swings.Pivots.push_back({50, 'H', 160});
  w2.Calculate();
  EXPECT_EQ(w2.Boxes[0], Box(43, 143.4f, 53, 139.4f, 16776960));
}

TEST_F(WaveBandsTest, ARangeWithoutItsPivotsHasNoBoxWhileTheOthersDraw) {
  TWaveBands bands(pane);
  for (int n = 0; n < TWaveBands::kCount; ++n) bands.SetSelected(n, true);
  QImage image(700, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  GdiCanvas canvas(image);
  bands.Draw(canvas);
  // Three pivots: waves 3, 5 and C need pivots 3 or 5 places before the last.
  for (int n : {1, 3, 4})
    for (const TTargetBox& box : bands.Band(n).Boxes) EXPECT_FALSE(box.Valid) << "band " << n;
  EXPECT_TRUE(bands.Band(0).Boxes[0].Valid);
  // Five pivots are still one short of wave 5 (SwingFrom 5 is the sixth from the end).
  swings.Pivots.insert(swings.Pivots.begin(), {{2, 'L', 90}, {6, 'H', 120}});
  bands.Band(3).Calculate();
  for (const TTargetBox& box : bands.Band(3).Boxes) EXPECT_FALSE(box.Valid);
  swings.Pivots.insert(swings.Pivots.begin(), {1, 'H', 125});
  bands.Band(3).Calculate();
  for (const TTargetBox& box : bands.Band(3).Boxes) EXPECT_TRUE(box.Valid);
}

TEST_F(WaveBandsTest, PercentagesGivenInReverseStillGiveABox) {
  dir.Write("VX.INI",
            "[WaveBand]\nW2PRange1Low=67\nW2PRange1High=47\nW2TRange1Low=133\nW2TRange1High=33\n"
            "w2color1=255\n");
  TWaveBands bands(pane);
  bands.Band(0).Calculate();
  EXPECT_EQ(bands.Band(0).Boxes[0], Box(37, 126.5f, 57, 116.5f, 255));
}

TEST_F(WaveBandsTest, DrawFillsTheBoxToTheRightAndBottomEdgeWithAGreyBorder) {
  TWaveBands bands(pane);
  QImage image(700, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  GdiCanvas canvas(image);
  bands.Draw(canvas);
  EXPECT_EQ(image, [] {
    QImage blank(700, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
  }()) << "a band that is not selected draws nothing";

  bands.Toggle(0);
  canvas.Pen.Color = clRed;
  canvas.Brush = TBrush{clYellow, TBrushStyle::Clear};
  bands.Draw(canvas);
  auto at = [&](int x, int y) { return ColorOfRgb(image.pixel(x, y)); };
  // Columns 370..570 and rows 2 (200 - 126.5) = 147 .. 2 (200 - 116.5) = 167, both edges drawn.
  EXPECT_EQ(at(470, 157), 16776960);
  for (auto [x, y] : {std::pair{370, 147}, {570, 167}, {370, 167}, {570, 147}, {470, 147}})
    EXPECT_EQ(at(x, y), 8421504) << x << "," << y;
  EXPECT_EQ(at(571, 157), clWhite);
  EXPECT_EQ(at(470, 168), clWhite);
  EXPECT_EQ(at(369, 157), clWhite);
  // Pen and brush as they were.
  EXPECT_EQ(canvas.Pen.Color, clRed);
  EXPECT_EQ(canvas.Brush, (TBrush{clYellow, TBrushStyle::Clear}));

  // Without primary swings nothing is drawn.
  swings.ClearPrimary();
  QImage other(700, 400, QImage::Format_RGB32);
  other.fill(Qt::white);
  GdiCanvas c2(other);
  bands.Draw(c2);
  EXPECT_EQ(ColorOfRgb(other.pixel(470, 157)), clWhite);
}

TEST_F(WaveBandsTest, ElementRoundTripAndDefaults) {
  TWaveBands bands(pane);
  bands.SetSelected(1, true);
  bands.SetSelected(4, true);
  bands.SetPriceRangeSelected(1, 2, false);
  bands.Band(3).PriceRanges[1].Color = 255;
  bands.Band(1).TimeRanges[0].Selected = false;
  pugi::xml_document doc;
  pugi::xml_node chartbox = doc.append_child("chartbox");
  bands.WriteXml(chartbox);
  std::ostringstream text;
  chartbox.child("waveBands").child("band1").print(text, "", pugi::format_raw);
  EXPECT_EQ(text.str(), R"(<band1 selected="1" color0="65535" pSelected0="1" color1="16776960" )"
                        R"(pSelected1="1" color2="16711935" pSelected2="0"/>)");

  TWaveBands read(pane);
  read.ReadXml(chartbox.child("waveBands"));
  for (int n = 0; n < TWaveBands::kCount; ++n) {
    EXPECT_EQ(read.IsSelected(n), bands.IsSelected(n)) << n;
    for (size_t k = 0; k < bands.Band(n).PriceRanges.size(); ++k) {
      EXPECT_EQ(read.IsPriceRangeSelected(n, int(k)), bands.IsPriceRangeSelected(n, int(k)));
      EXPECT_EQ(read.Band(n).PriceRanges[k].Color, bands.Band(n).PriceRanges[k].Color);
    }
  }

  // A band without attributes: not selected, its ranges as they were; time ranges selected.
  pugi::xml_document partial;
  partial.load_string(R"(<waveBands><band3 pSelected0="0"/><band9 selected="1"/></waveBands>)");
  read.Band(3).TimeRanges[2].Selected = false;
  read.SetSelected(3, true);
  read.ReadXml(partial.first_child());
  EXPECT_FALSE(read.IsSelected(3));
  EXPECT_FALSE(read.IsPriceRangeSelected(3, 0));
  EXPECT_TRUE(read.IsPriceRangeSelected(3, 1));
  EXPECT_EQ(read.Band(3).PriceRanges[1].Color, 255);
  EXPECT_TRUE(read.Band(3).TimeRanges[2].Selected);
  EXPECT_TRUE(read.IsSelected(4)) << "bands without a child keep their selection";
}

}  // namespace vx
