// The overlays in the slots of a real price pane on the demo chart: what they paint, the
// "indicators" element, and that scrolling computes nothing.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QImage>
#include <sstream>

#include "charts/panes/ui/VxChartBox.h"
#include "analysis/tests/IndicatorFixtures.h"
#include "charts/panes/ui/OverlayIndicators.h"
#include "analysis/ui/ProgramIndicators.h"
#include "core/services/Services.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "analysis/indicators/PriceOverlays.h"
#include "core/services/ScriptedPrompt.h"

namespace vx {

using namespace vx;
using namespace indtest;

namespace {

// Fixture with one price pane on the demo chart. The pane is declared last, so it is destroyed
// first, while the services and indicators it was set up with still exist.
struct DemoPane : ::testing::Test {
  TScriptedPrompt prompt;
  TServices services;
  TProgramIndicators indicators;  // as the program has them
  TVxChartBox box;
  void SetUp() override {
    DemoRoot();
    // The indicators go into the services before the pane is given them and opens its chart.
    indicators.Provide(services);
    box.SetServices(services);
    box.resize(800, 500);
    ASSERT_EQ(box.OpenChart(DemoChartNumber(), 'D'), 0);
    // Both ends count: 5105 - 4806 + 1 = 300. Bar 5000, probed below, lies inside this range.
    box.View.SetRange(4806, 5105);  // the last 300 bars
  }
  // Counts the pixels of the shown image that match the colour exactly, each comparison adding 0
  // or 1; a blended shade of the colour does not count.
  int Pixels(TColor color) {
    const QImage img = box.ShownImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += ColorOfRgb(img.pixel(x, y)) == color;
    return n;
  }
};

// Raw format leaves out indentation and line breaks, so two elements can be compared as plain
// strings.
std::string Written(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// An overlay that counts its calculations.
struct Counting : TTiMainWindowAnalysis {
  explicit Counting(IAnalysisView& view) : TTiMainWindowAnalysis(view) {}
  int Computed = 0;
  // The count rises before the comparison, so the first call already returns true.
  bool Compute(const TChart&, int32_t) override { return ++Computed > 0; }
};

}  // namespace

TEST_F(DemoPane, OverlaysPaintInTheirWindowsColours) {
  // With the bars hidden, the zero count below is the baseline for the overlay's own pixels.
  box.State.SetBarsVisibility(vsBarsHidden);
  EXPECT_EQ(Pixels(clFuchsia), 0);
  TTiMovingAverageLineAnalysis::Sets lines;
  lines[0].DrawLine = true;
  lines[0].Length = 34;  // the default colour 16711935
  lines[0].Offset = 0;
  auto& ma = PutOverlay<TTiMovingAverageLineAnalysis>(box, lines);
  EXPECT_TRUE(ma.Ok);
  EXPECT_GT(Pixels(clFuchsia), 250);
  EXPECT_EQ(OverlayOf<TTiMovingAverageLineAnalysis>(box), &ma);
  // The bands' default colour 8421376 is teal.
  TTiBollingerAnalysis::Sets bands;
  bands[0].DrawBand = true;
  bands[0].Length = 21;
  PutOverlay<TTiBollingerAnalysis>(box, bands);
  // 8421376 is 0x808000: read with blue in the high byte, blue 128, green 128 and red 0.
  EXPECT_GT(Pixels(clTeal), 150);
  // The line passes through the pixel of its value at a bar.
  const int bar = 5000;
  const float value = ma.Series[0].Average->GetValue(bar);
  const QImage img = box.ShownImage();
  // The row is dereferenced unchecked, so the value at this bar must have a row in the pane.
  EXPECT_EQ(ColorOfRgb(img.pixel(box.ColumnOfBar(bar), *box.ValueToRow(value))), clFuchsia);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(DemoPane, TheIndicatorsElementHoldsTheShowingOverlays) {
  TTiMovingAverageLineAnalysis::Sets lines;
  // The second set is used and the first left at its defaults, so the round trip must also keep a
  // set's position; the offset of 3 is looked up at the same index after reading.
  lines[1].DrawLine = true;
  lines[1].Length = 21;
  lines[1].Offset = 3;
  PutOverlay<TTiMovingAverageLineAnalysis>(box, lines);
  PutOverlay<TTiTrueRangeMovingAverageAnalysis>(box, {});  // switched off: left out
  TTiBollingerAnalysis::Sets bands;
  bands[0].DrawBand = true;
  bands[0].Length = 21;
  PutOverlay<TTiBollingerAnalysis>(box, bands);
  pugi::xml_document doc;
  pugi::xml_node chart = doc.append_child("chart");
  WriteOverlayIndicators(box, chart);
  const pugi::xml_node indicators = chart.child("indicators");
  std::vector<std::string> names;
  for (pugi::xml_node c : indicators.children()) names.push_back(c.name());
  // The comparison covers order as well as names.
  EXPECT_EQ(names, (std::vector<std::string>{"ma", "bollinger"}));

  // Read into another pane: the same overlays, written the same.
  TVxChartBox other;
  other.SetServices(services);
  other.resize(800, 500);
  ASSERT_EQ(other.OpenChart(DemoChartNumber(), 'D'), 0);
  ReadOverlayIndicators(other, indicators);
  EXPECT_EQ(OverlayAnalysis(other, osTrueRangeMA), nullptr);
  pugi::xml_document again;
  WriteOverlayIndicators(other, again.append_child("chart"));
  EXPECT_EQ(Written(again.first_child().child("indicators")), Written(indicators));
  EXPECT_EQ(OverlayOf<TTiMovingAverageLineAnalysis>(other)->Settings[1].Offset, 3);

  // Elements without attributes take the defaults; unknown children are skipped.
  pugi::xml_document bare;
  bare.load_string("<indicators><vma/><rsi/><!-- note --><maPercent/></indicators>");
  ReadOverlayIndicators(other, bare.first_child());
  ASSERT_NE(OverlayOf<TTiVexicMovingAverageAnalysis>(other), nullptr);
  EXPECT_EQ(OverlayOf<TTiVexicMovingAverageAnalysis>(other)->Settings[0].BandColor, 8421376);
  EXPECT_NE(OverlayOf<TTiMovingAveragePercentAnalysis>(other), nullptr);
  // The bare element has no "ma" child, so this average comes from the earlier read: reading adds
  // to the pane's overlays without clearing the others.
  EXPECT_NE(OverlayOf<TTiMovingAverageLineAnalysis>(other), nullptr);  // kept
}

TEST_F(DemoPane, ScrollingRepaintsWithoutCalculating) {
  auto overlay = std::make_unique<TIndicatorOverlay>(box);
  auto counting = std::make_unique<Counting>(overlay->View());
  // Taken before the move below; moving the unique_ptr hands over ownership but leaves the object
  // where it is, so the reference stays valid.
  Counting& c = *counting;
  c.Calculate();
  overlay->SetAnalysis(std::move(counting));
  box.Overlays[osBollinger] = std::move(overlay);
  box.RenderContent();
  for (int i = 0; i < 5; ++i) {
    box.View.ScrollBack(100);
    box.InvalidateContent();
    box.RenderContent();
  }
  box.View.ScrollToEnd();
  box.Refresh();
  box.RenderContent();
  // The one calculation is the explicit Calculate above; five scrolls, the jump to the end and the
  // refresh added none.
  EXPECT_EQ(c.Computed, 1);
  box.AfterBarsChanged();  // new bars: now it computes
  EXPECT_EQ(c.Computed, 2);
}

}  // namespace vx
