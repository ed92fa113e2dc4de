// The legends of the indicators in the main window: the values of the indicator panes and of the
// price pane's overlays follow the bar under the mouse, as the status panels do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "analysis/tests/Reference.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/tests/ChartFixtures.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/testsupport/Pictures.h"

namespace vx {

namespace {

struct IndicatorLegends : MainWindowTest<> {
  TProgramIndicators indicators;
  ref::Series closes;

  void BeforeStart() override { indicators.Provide(services); }

  // A chart of waves in the thousands, with a 14-bar RSI in a pane, and a 10-bar simple average
  // and the middle line of 20-bar Bollinger bands over the bars.
  void OpenWaves() {
    std::vector<charttest::DayBar> bars = charttest::Weekdays("20000103", 300);
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const double c =
          std::round((2000 + 400 * std::sin(double(i) / 9.0) + double(i % 7)) * 100) / 100;
      bars[i].open = bars[i].close = c;
      bars[i].high = c + 2;
      bars[i].low = c - 2;
      closes.push_back(c);
    }
    ASSERT_TRUE(Sm().OpenChartNumber(root.AddBars("Waves", bars), 0));
    Chart()->parentWidget()->showMaximized();
    pugi::xml_document d;
    d.load_string(R"(<chart><timeStudies><rsi length="14" drawRSI="1"/></timeStudies>)"
                  R"(<indicators><ma drawLine1="1" length1="10" offset1="0" maType1="0"/>)"
                  R"(<bollinger drawMiddle1="1" length1="20" std1="2"/></indicators></chart>)");
    Chart()->TimeStudyManager->ReadXml(d.first_child().child("timeStudies"));
    Chart()->IndicatorPanes().ReadOverlayIndicators(d.first_child().child("indicators"));
    QApplication::processEvents();
    ASSERT_EQ(Chart()->TimeStudyManager->PaneCount(), 1);
  }
  TVxTimeStudyBox& RsiPane() { return *Chart()->TimeStudyManager->Pane(0); }

  // The mouse over the price pane at bar n, as the window system moves it.
  void PointAt(int bar) {
    QTest::mouseMove(Pane(), QPoint(Pane()->ColumnOfBar(bar), Pane()->height() / 2));
    QApplication::processEvents();
  }
  // The value a legend shows after "  Name = " on the screen, over the pane's picture.
  static std::string Shown(TVxGraphBox& pane, const std::string& name) {
    TRecordingCanvas canvas(pane.width(), pane.height());
    pane.PaintOverlays(canvas);
    const auto texts = canvas.Of(TRecordingCanvas::Op::Text);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i].Text == "  " + name + " = ") return texts[i + 1].Text;
    return "(no legend)";
  }
  // The value the pane's picture itself shows after "  Name = ", beneath what stands over it.
  static std::string InPicture(TVxGraphBox& pane, const std::string& name) {
    TRecordingCanvas canvas(pane.width(), pane.height());
    RenderContext ctx = pane.ScreenContext(canvas);
    pane.Render(ctx);
    const auto texts = canvas.Of(TRecordingCanvas::Op::Text);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i].Text == "  " + name + " = ") return texts[i + 1].Text;
    return "(no legend)";
  }
  static double Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end != text.c_str() ? v : NAN;
  }
};

}  // namespace

TEST_F(IndicatorLegends, FollowTheBarUnderTheMouse) {
  OpenWaves();
  const ref::Series rsi = ref::Rsi(closes, 14), average = ref::Sma(closes, 10),
                    middle = ref::Sma(closes, 20);
  const int last = static_cast<int>(closes.size());
  // The last 200 bars and 10 future ones on the screen.
  Pane()->View.SetRange(last - 199, last + 10);
  Chart()->RepaintChart();
  QApplication::processEvents();
  for (int bar : {last - 150, last - 37}) {
    SCOPED_TRACE(bar);
    PointAt(bar);
    EXPECT_EQ(Pane()->HotBar, bar);
    EXPECT_NEAR(Number(Shown(RsiPane(), "RSI")), rsi[bar - 1], 0.006);
    EXPECT_NEAR(Number(Shown(*Pane(), "MA1")), average[bar - 1], 0.006);
    EXPECT_NEAR(Number(Shown(*Pane(), "Boll")), middle[bar - 1], 0.006);
  }
  // Past the last real bar no legend has a value to show: each says so with blanks, as the status
  // bar's prices do, and none keeps the values of the bar pointed at before.
  PointAt(last + 3);
  EXPECT_EQ(Pane()->HotBar, last + 3);
  for (auto [pane, name] : {std::pair<TVxGraphBox*, const char*>{&RsiPane(), "RSI"},
                            {Pane(), "MA1"},
                            {Pane(), "Boll"}}) {
    EXPECT_EQ(Shown(*pane, name), "    ") << name;
    // Beneath the blanks no legend: the last real bar's longer values would show past them.
    EXPECT_EQ(InPicture(*pane, name), "(no legend)") << name;
  }
  EXPECT_TRUE(
      main->grab().save(QString::fromStdString(PicturePath("legends-past-the-last-bar.png"))));
  // Back on a real bar, its values.
  PointAt(last - 37);
  EXPECT_NEAR(Number(Shown(*Pane(), "MA1")), average[last - 37 - 1], 0.006);
  EXPECT_NEAR(Number(Shown(*Pane(), "Boll")), middle[last - 37 - 1], 0.006);
}

}  // namespace vx
