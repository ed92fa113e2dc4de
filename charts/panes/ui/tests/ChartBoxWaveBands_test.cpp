// The price pane's wave bands: toggled by number, drawn in the pane's scale behind the bars,
// clamped to the chart's last bar, their colours reloaded with the pane's.
#include <gtest/gtest.h>

#include "objects/tests/FakeChart.h"
#include "objects/tests/FakeSwings.h"
#include "charts/panes/ui/VxChartBox.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx;
using namespace vx::test;

TEST(PaneWaveBands, ToggledDrawnToTheLastBarAndRecoloured) {
  TempDir dir;
  dir.Write("VX.INI", "[WaveBand]\nW2TRange1High=400\n");  // wave 2 ends 80 bars after bar 30
  TVxChartBox box;
  box.SettingsFile = dir / "VX.INI";
  box.WaveBands.Band(0).LoadRanges();
  box.LoadColors();
  box.resize(600, 300);
  box.Chart = std::make_unique<FakeBars>(FakeBars::Daily(45, 45293, true, 15));  // bars 1..60
  box.AttachLoadedChart();
  box.Swings = std::make_unique<FakeSwings>(std::vector<PivotAt>{{10, 'L', 100}, {30, 'H', 150},
                                                                 {40, 'L', 130}});
  box.View.SetRange(1, 60);
  box.State.SetBarsVisibility(vsBarsHidden);
  auto picture = [&] {
    box.InvalidateContent();
    box.RenderContent();
    return box.ContentImage();
  };
  box.FreezeScale = true;
  box.FreezeScaleMin = 90;
  box.FreezeScaleMax = 160;
  QImage img = picture();
  const int top = *box.ValueToRow(126.5), bottom = *box.ValueToRow(116.5);
  const int left = box.ColumnOfBar(37), right = box.ColumnOfBar(60);
  EXPECT_EQ(ColorOfRgb(img.pixel((left + right) / 2, (top + bottom) / 2)), clWhite);

  box.ToggleWaveBand(0);
  img = picture();
  EXPECT_EQ(ColorOfRgb(img.pixel((left + right) / 2, (top + bottom) / 2)), 16776960);
  // The time target (bar 110) lies past the last future bar: the box ends on bar 60's column.
  EXPECT_EQ(ColorOfRgb(img.pixel(right, (top + bottom) / 2)), 8421504);
  EXPECT_EQ(ColorOfRgb(img.pixel(right + 1, (top + bottom) / 2)), clWhite);
  EXPECT_EQ(ColorOfRgb(img.pixel(left, (top + bottom) / 2)), 8421504);

  dir.Write("VX.INI", "[WaveBand]\nw2color1=255\n");
  box.ReloadColors();
  img = picture();
  EXPECT_EQ(ColorOfRgb(img.pixel((left + right) / 2, (top + bottom) / 2)), clRed);
  box.ToggleWaveBand(0);
  EXPECT_FALSE(box.WaveBands.IsSelected(0));
}

}  // namespace vx
