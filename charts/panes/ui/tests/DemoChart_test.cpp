// The demo S&P 500 chart through the chart table, the loader and the data library, painted by
// the price pane and by the vxrender tool.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <gif_lib.h>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "objects/view/ZoomTool.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/ChartFixtures.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxdb.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Pictures.h"

namespace vx {

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct DemoRoot : ::testing::Test {
  TestRoot rootDir;  // the programs' root while the test runs
  std::string root = rootDir.Path();
  int chartNo = 0;

  void SetUp() override {
    const std::string source =
        std::getenv("VX_SOURCE_DIR") ? std::getenv("VX_SOURCE_DIR") : "../../..";
    fs::create_directories(root + "/data");
    fs::copy(source + "/demo/SP500.txt", root + "/data/SP500.txt");
    fs::copy(source + "/demo/SP500.inf", root + "/data/SP500.inf");
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = root + "/data";
    rec.File = "SP500";
    rec.Append();
    chartNo = rec.Key;
  }
};

}  // namespace

TEST_F(DemoRoot, PricePaneDrawsTheDemoChart) {
  TScriptedPrompt prompt;
  TVxChartBox box;
  box.resize(800, 500);
  ASSERT_EQ(box.OpenChart(chartNo, 'D'), 0);
  EXPECT_TRUE(prompt.Messages.empty());
  ASSERT_NE(box.GetChart(), nullptr);
  EXPECT_EQ(box.Caption(), "S&P 500");
  const int real = box.Chart->RealBarCount();
  EXPECT_EQ(real, 5105);
  box.View.SetRange(1, real);
  const QImage img = box.ShownImage();
  // The bar of the highest high reaches the top margin's row; the lowest low the bottom's.
  int top = 1, bottom = 1;
  for (int n = 1; n <= real; ++n) {
    if (box.Chart->Bar(n).High > box.Chart->Bar(top).High) top = n;
    if (box.Chart->Bar(n).Low < box.Chart->Bar(bottom).Low) bottom = n;
  }
  EXPECT_EQ(ColorOfRgb(img.pixel(box.ColumnOfBar(top), 6)), clBlack);
  EXPECT_EQ(ColorOfRgb(img.pixel(box.ColumnOfBar(bottom), 500 - 4 - 2)), clBlack);
  EXPECT_EQ(ColorOfRgb(img.pixel(box.ColumnOfBar(top), 3)), clWhite);
  // An analysis on this pane writes prices as the chart does: two decimals here.
  TChartBoxAnalysisView view(box);
  EXPECT_EQ(view.FormatPrice(1234.5f), "1234.50");

  EXPECT_EQ(box.OpenChart(chartNo + 50, 'D'), -1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unable to open file.\n\rIt may be missing or corrupted");
}

// A text file whose descriptor gives no close column, or whose close column is empty on every
// line, is refused, by the price pane and by the render tool alike, with the file and why named:
// no bar of it is drawn on a close of 0. The empty column was "Unable to open file".
TEST_F(DemoRoot, AFileWithoutClosesIsRefusedWithWhy) {
  const std::string highsAndLows =
      "Date,High,Low\r\n04/16/2020,2806.51,2761.54\r\n04/17/2020,2879.22,2830.88\r\n";
  const struct {
    const char* name;
    const char* columns;
    std::string lines;
    std::string why;  // after the file's path
  } cases[] = {
      {"HL", "hi = 2\r\nlo = 3\r\n", highsAndLows,
       "\" gives no closes (its fields are the date, high and low): a chart stands on its closes, "
       "so its bars are not read."},
      {"H", "hi = 2\r\n", highsAndLows,
       "\" gives no closes (its fields are the date and high): a chart stands on its closes, so "
       "its bars are not read."},
      {"EC", "op = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\nvol = 6\r\n",
       "Date,Open,High,Low,Close,Volume\r\n01/23/2020,3315.77,3326.88,3301.87,,3764860000\r\n"
       "01/24/2020,3333.10,3333.18,3281.53,,3707130000\r\n",
       "\" holds no bar that could be read: 2 lines of EC could not be read and were left out "
       "(lines 2 and 3)."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root + "/data/" + c.name + ".inf", std::ios::binary)
        << "delimit = ,\r\nskip = 1\r\ndt = 1\r\n" << c.columns
        << "dtformat = MM_DD_CCYY\r\next = txt\r\n";
    std::ofstream(root + "/data/" + c.name + ".txt", std::ios::binary) << c.lines;
    TChartRec rec;
    rec.SetName(c.name);
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = root + "/data";
    rec.File = c.name;
    rec.Append();
    const std::string why = "The data file \"" + root + "/data/" + c.name + c.why;

    TScriptedPrompt prompt;
    TVxChartBox box;
    EXPECT_EQ(box.OpenChart(rec.Key, 'D'), -1);
    EXPECT_FALSE(box.Chart);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, why);

    for (const QStringList& more : {QStringList{}, QStringList{"--window"}}) {
      QProcess p;
      p.start(QStringLiteral(VXRENDER_PATH),
              QStringList{QString::fromStdString(root), QString::number(rec.Key),
                          QString::fromStdString(rootDir.File("refused.png"))} +
                  more);
      ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
      EXPECT_EQ(p.exitCode(), 1) << more.join(' ').toStdString();
      EXPECT_NE(p.readAllStandardError().toStdString().find("Vexor: " + why), std::string::npos)
          << more.join(' ').toStdString();
      EXPECT_FALSE(fs::exists(rootDir.File("refused.png")));
    }
  }
}

// The overlays are drawn over a kept picture from which only what they touched is restored: at
// every step of a cross-hair walk, a hot bar and a rubber band the pane shows exactly what
// drawing the overlays over a fresh copy of the contents gives.
TEST_F(DemoRoot, OverlaysOverTheKeptPictureEqualAFullComposition) {
  TScriptedPrompt prompt;
  TVxChartBox box;
  box.resize(900, 540);
  ASSERT_EQ(box.OpenChart(chartNo, 'D'), 0);
  box.View.SetRange(4806, box.Chart->RealBarCount());
  box.RenderContent();
  auto fresh = [&box] {
    QImage composed = box.ContentImage().copy();
    GdiCanvas canvas(composed);
    box.PaintOverlays(canvas);
    canvas.Image();
    return composed;
  };
  int step = 0;
  auto same = [&](const char* what) {
    ++step;
    const QImage shown = box.ShownImage();
    EXPECT_EQ(shown, fresh()) << what << " (step " << step << ")";
  };
  TZoomTool zoom(box.View);
  zoom.BandChanged = [&box] { box.UpdateOverlays(); };
  box.SetZoomBand(&zoom);
  box.CrosshairPending = true;
  for (int x = 5; x < 900; x += 97) {
    box.MoveCrosshair(x, 20 + (x * 7) % 500);
    same("cross-hair");
    box.DrawHotBar(4806 + x / 4);
    same("hot bar");
  }
  zoom.Click(120, 200);
  for (int x = 130; x < 700; x += 60) {
    zoom.MouseMove(x, 100 + x / 3);
    box.MoveCrosshair(x, 300);
    same("rubber band and cross-hair");
  }
  for (int x = 700; x > 60; x -= 90) {
    zoom.MouseMove(x, 400);
    same("rubber band shrinking past its anchor");
  }
  box.InvalidateContent();  // the contents change under the overlays
  same("after a new rendering");
  box.HideCrosshair();
  box.HideHotBar();
  box.SetZoomBand(nullptr);
  same("all hidden");
  EXPECT_EQ(box.ShownImage(), box.ContentImage());
}

TEST_F(DemoRoot, RenderToolWritesThePictureOfThePane) {
  const QString out = QString::fromStdString(rootDir.File("pane.png"));
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH), {QString::fromStdString(root), QString::number(chartNo),
                                          out, "--size", "640x400", "--bars", "300", "--no-axes"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(p.readAllStandardOutput().contains("S&P 500: 5105 bars, showing 4806..5105"));
  QImage img(out);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(640, 400));
  int ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (ColorOfRgb(img.pixel(x, y)) == clBlack) ++ink;
  EXPECT_GT(ink, 300 * 5);  // every bar has a line and two ticks
  EXPECT_LT(ink, 640 * 400 / 4);
  // The four automatic swing degrees of a fresh settings file, each in its colour: grey, navy,
  // maroon and lime.
  for (TColor degreeColour : {clGray, clNavy, clMaroon, TColor(0x00FF00)}) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += ColorOfRgb(img.pixel(x, y)) == degreeColour;
    EXPECT_GT(n, 100) << std::hex << degreeColour;
  }

  // By default the price axis stands right of the pane and the time axis below it.
  const QString withAxes = QString::fromStdString(rootDir.File("axes.png"));
  QProcess axes;
  axes.start(QStringLiteral(VXRENDER_PATH), {QString::fromStdString(root), QString::number(chartNo),
                                             withAxes, "--size", "640x400", "--bars", "300"});
  ASSERT_TRUE(axes.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(axes.exitCode(), 0) << axes.readAllStandardError().toStdString();
  QImage both(withAxes);
  ASSERT_FALSE(both.isNull());
  EXPECT_EQ(both.height(), 420);
  ASSERT_GT(both.width(), 640 + 20);
  EXPECT_EQ(both.copy(0, 0, 640, 400), img);  // the pane itself is unchanged
  auto inkIn = [&both](QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += ColorOfRgb(both.pixel(x, y)) == clBlack;
    return n;
  };
  for (int y = 50; y < 350; y += 50)
    EXPECT_EQ(ColorOfRgb(both.pixel(640 + 6, y)), clBlack) << y;       // axis line
  EXPECT_GT(inkIn(QRect(640 + 10, 0, both.width() - 650, 400)), 100);  // price labels
  EXPECT_EQ(inkIn(QRect(0, 400, 640, 1)), 640);                        // the time axis's top line
  EXPECT_GT(inkIn(QRect(0, 405, 640, 15)), 100);                       // its labels

  QProcess bad;
  bad.start(QStringLiteral(VXRENDER_PATH), {QString::fromStdString(root), "999", out});
  ASSERT_TRUE(bad.waitForFinished(kEventCeilingMs));
  EXPECT_NE(bad.exitCode(), 0);
}

// Charts of one price drawn by the render tool, the pane with its axes and the chart window:
// every price 2900 and a single close-only bar. The bars stand on the pane's middle rows, and the
// axis labels prices above and below them (kept in the tests' picture folder to look at).
TEST_F(DemoRoot, RenderToolDrawsAChartOfOnePriceMidPane) {
  std::vector<charttest::DayBar> suspended;
  for (const auto& b : charttest::Weekdays("20240102", 40))
    suspended.push_back({b.date, "", 2900, 2900, 2900, 2900, 0});
  charttest::WriteTxt(root + "/data", "FLAT", suspended);
  charttest::WriteTxt(root + "/data", "ONE",
                      {{"19880819", "", 1308.62, 1308.62, 1308.62, 1308.62, 0}});
  const struct {
    const char* name;
    int chartNo;
  } cases[] = {{"flat", charttest::AddChartRow(root + "/data", "FLAT", 'D')},
               {"single", charttest::AddChartRow(root + "/data", "ONE", 'D')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pane =
        QString::fromStdString(PicturePath(std::string("one-price-") + c.name + ".png"));
    const QString window =
        QString::fromStdString(PicturePath(std::string("one-price-") + c.name + "-window.png"));
    for (const QString& out : {pane, window}) {
      QStringList args = {QString::fromStdString(root), QString::number(c.chartNo), out, "--size",
                          "640x400"};
      if (out == window) args << "--window";
      QProcess p;
      p.start(QStringLiteral(VXRENDER_PATH), args);
      ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
      ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QImage img(pane);
    ASSERT_FALSE(img.isNull());
    ASSERT_GT(img.width(), 640 + 20);
    // The bars: black on the pane, all of it on the middle rows.
    const double mid = (7 - 1 + 400 - 4 - 1) / 2.0;
    int onMiddle = 0, elsewhere = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        if (ColorOfRgb(img.pixel(x, y)) == clBlack)
          (std::abs(y - mid) <= 3 ? onMiddle : elsewhere)++;
    EXPECT_GT(onMiddle, 0);
    EXPECT_EQ(elsewhere, 0);
    // The axis: label text above and below the price's rows.
    int inkAbove = 0, inkBelow = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 640 + 12; x < img.width(); ++x)
        if (ColorOfRgb(img.pixel(x, y)) == clBlack) {
          inkAbove += y < mid - 12;
          inkBelow += y > mid + 12;
        }
    EXPECT_GT(inkAbove, 20);
    EXPECT_GT(inkBelow, 20);
    // The window: the bars black on the middle rows of its pane, below the 18-pixel top panel
    // when shown; nothing black on the pane's lower third.
    QImage win(window);
    ASSERT_FALSE(win.isNull());
    int low = 0, middle = 0;
    for (int y = 0; y < win.height() - 40; ++y)
      for (int x = 0; x < win.width() - 80; ++x)
        if (ColorOfRgb(win.pixel(x, y)) == clBlack) {
          middle += std::abs(y - win.height() / 2) < 40;
          low += y > win.height() * 2 / 3;
        }
    EXPECT_GT(middle, 0);
    EXPECT_EQ(low, 0);
  }
}

// Files of closes alone (a date and a close a line, as vendors' sample files are) drawn by the
// render tool: the pane with its axes is the picture of the same bars written with four equal
// prices; a single close stands mid-pane, several reach from the highest close on the top
// margin's row to the lowest on the bottom margin's (kept in the tests' picture folder).
TEST_F(DemoRoot, RenderToolDrawsClosesAloneAtTheirCloses) {
  const struct {
    const char* name;
    std::vector<charttest::DayClose> closes;
    int top, bottom;  // the rows of the highest and the lowest close
  } cases[] = {
      {"one", {{"20200417", 2874.56}}, 200, 201},
      {"four",
       {{"20200414", 2799.55}, {"20200415", 2874.56}, {"20200416", 2790}, {"20200417", 2823.16}},
       7 - 1,
       400 - 4 - 1}};
  const std::string data = root + "/data";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string closes = std::string("closes-") + c.name,
                      twin = std::string("ohlc-") + c.name;
    charttest::WriteCloses(data, closes, c.closes);
    std::vector<charttest::DayBar> bars;
    for (const charttest::DayClose& d : c.closes)
      bars.push_back({d.date, "", d.close, d.close, d.close, d.close, 0});
    charttest::WriteTxt(data, twin, bars);
    QImage pictures[2];
    for (int k = 0; k < 2; ++k) {
      const std::string file = k == 0 ? closes : twin;
      const QString out = QString::fromStdString(PicturePath(file + ".png"));
      QProcess p;
      p.start(QStringLiteral(VXRENDER_PATH),
              {QString::fromStdString(root),
               QString::number(charttest::AddChartRow(data, file, 'D')), out, "--size", "640x400"});
      ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
      ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
      pictures[k] = QImage(out);
      ASSERT_FALSE(pictures[k].isNull());
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "closes alone drawn unlike four equal prices";
    int top = 400, bottom = -1;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        if (ColorOfRgb(pictures[0].pixel(x, y)) == clBlack) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_NEAR(top, c.top, 2);
    EXPECT_NEAR(bottom, c.bottom, 2);
  }
}

// The numbers of the render tool are taken up to their bounds (those past them are refused:
// apps/tests): the last bar alone, more bars than the chart has with the most future bars, the
// smallest picture at the finest print.
TEST_F(DemoRoot, RenderToolTakesItsNumbersUpToTheirBounds) {
  const QString out = QString::fromStdString(rootDir.File("bounds.png"));
  const struct {
    QStringList Options;
    const char* Said;
  } rows[] = {
      {{"--bars", "1", "--bartype", "0"}, "S&P 500: 5105 bars, showing 5105..5105"},
      {{"--bars", "2147483647", "--future", "300", "--bartype", "4"},
       "S&P 500: 5105 bars, showing 1..5405"},
      {{"--size", "1x1", "--dpi", "1200", "--future", "0"}, "S&P 500: 5105 bars, showing 1..5105"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Options.join(' ').toStdString());
    QFile::remove(out);
    QProcess p;
    p.start(QStringLiteral(VXRENDER_PATH),
            QStringList{QString::fromStdString(root), QString::number(chartNo), out} + r.Options);
    ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains(r.Said));
    EXPECT_FALSE(QImage(out).isNull());
  }
}

TEST_F(DemoRoot, RenderToolWritesTheChartWindow) {
  const QString out = QString::fromStdString(rootDir.File("window.png"));
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH),
          {QString::fromStdString(root), QString::number(chartNo), out, "--window", "--size",
           "800x500"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The window opens on its last 263 bars and is captioned with the chart and its period.
  EXPECT_TRUE(p.readAllStandardOutput().contains("S&P 500-D: 5105 bars, showing 4842..5105"));
  QImage img(out);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(800, 500));
  // The last-bar panel's light yellow along the top; bars below it; the time axis at the bottom.
  int yellow = 0, ink = 0;
  for (int x = 0; x < 800; ++x) yellow += ColorOfRgb(img.pixel(x, 2)) == 0xE8FFFF;
  for (int y = 18; y < 482; ++y)
    for (int x = 0; x < 700; ++x) ink += ColorOfRgb(img.pixel(x, y)) == clBlack;
  EXPECT_GT(yellow, 400);
  EXPECT_GT(ink, 263 * 5);
}

// The sample of one chart object of each class on the demo chart: all read, drawn on the pane
// in their colours, with the levels' labels in the column beside it.
TEST_F(DemoRoot, RenderToolDrawsTheSampleObjects) {
  const std::string source =
      std::getenv("VX_SOURCE_DIR") ? std::getenv("VX_SOURCE_DIR") : "../../..";
  const QString out = QString::fromStdString(rootDir.File("objects.png"));
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH),
          {QString::fromStdString(root), QString::number(chartNo), out, "--size", "800x500",
           "--bars", "240", "--future", "60", "--objects",
           QString::fromStdString(source + "/demo/objects-sample.xml")});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QByteArray printed = p.readAllStandardOutput();
  EXPECT_TRUE(printed.contains("objects: 19 read")) << printed.toStdString();
  EXPECT_TRUE(printed.contains("showing 4866..5165")) << printed.toStdString();
  QImage img(out);
  ASSERT_FALSE(img.isNull());
  auto count = [&img](QRect r, TColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += ColorOfRgb(img.pixel(x, y)) == c;
    return n;
  };
  const QRect pane(0, 0, 800, 500);
  EXPECT_GT(count(pane, clRed), 200);      // the thick trend line
  EXPECT_GT(count(pane, clBlue), 500);     // levels, the square's border, time lines
  EXPECT_GT(count(pane, 0x808000), 100);   // the channel's middle line
  EXPECT_GT(count(QRect(800, 0, 60, 500), clBlue), 20);  // labels of the blue levels

  QProcess missing;
  missing.start(QStringLiteral(VXRENDER_PATH),
                {QString::fromStdString(root), QString::number(chartNo), out, "--objects",
                 QString::fromStdString(rootDir.File("none.xml"))});
  ASSERT_TRUE(missing.waitForFinished(kEventCeilingMs));
  EXPECT_NE(missing.exitCode(), 0);
}

// Automatic swings with the five wave bands on them, and an RSI pane below the time axis with a
// time band from the last two primary pivots.
TEST_F(DemoRoot, RenderToolDrawsWaveBandsAndATimeStudyPane) {
  const QString out = QString::fromStdString(rootDir.File("bands.png"));
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH),
          {QString::fromStdString(root), QString::number(chartNo), out, "--size", "800x500",
           "--bars", "200", "--future", "50", "--wave-bands", "--time-study"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QImage img(out);
  ASSERT_FALSE(img.isNull());
  ASSERT_EQ(img.height(), 500 + 20 + 140);
  auto count = [&img](QRect r, TColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += ColorOfRgb(img.pixel(x, y)) == c;
    return n;
  };
  const QRect pane(0, 0, 800, 500), study(0, 520, 800, 140);
  EXPECT_GT(count(pane, 16776960), 1000);   // aqua boxes of waves 2 and 4
  EXPECT_GT(count(pane, 8421504), 100);     // their grey borders
  EXPECT_GT(count(study, clFuchsia), 200);  // the RSI line
  EXPECT_GT(count(QRect(0, 520, 800, 10), clPurple), 20);  // the band's upper range
  EXPECT_GT(count(QRect(0, 520, 800, 10), clTeal), 20);    // and its lower one
  EXPECT_EQ(count(QRect(0, 520, 800, 1), clBlack), 800);   // the pane's frame
}

// The demo chart's window printed to a PDF file and captured as a GIF file, both kept in the
// tests' picture folder for a person to look at.
TEST_F(DemoRoot, RenderToolPrintsAndCapturesTheChartWindow) {
  const std::string pdf = PicturePath("demo-chart.pdf");
  const std::string gif = PicturePath("demo-chart.gif");
  fs::remove(pdf);
  fs::remove(gif);
  for (const std::string& out : {pdf, gif}) {
    QProcess p;
    p.start(QStringLiteral(VXRENDER_PATH),
            {QString::fromStdString(root), QString::number(chartNo), QString::fromStdString(out),
             "--window", "--size", "800x500", "--top-panel", "--panes", "1"});
    ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  std::ifstream in(pdf, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  EXPECT_TRUE(bytes.starts_with("%PDF"));
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1))
    pages += bytes.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 1u);

  int error = 0;
  GifFileType* file = DGifOpenFileName(gif.c_str(), &error);
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(DGifSlurp(file), GIF_OK);
  // The client area with a caption band above it and a 15-pixel footer below; a black frame.
  EXPECT_EQ(file->SWidth, 800);
  EXPECT_GT(file->SHeight, 500 + 15);
  const SavedImage& image = file->SavedImages[0];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
  auto at = [&](int x, int y) {
    const GifColorType c = map->Colors[image.RasterBits[y * file->SWidth + x]];
    return c.Red | (c.Green << 8) | (c.Blue << 16);
  };
  EXPECT_EQ(at(0, 0), clBlack);
  EXPECT_EQ(at(799, file->SHeight - 1), clBlack);
  DGifCloseFile(file, &error);
}

// The demo chart's last 300 bars with what the indicator dialogs make by default: the
// moving-average lines 34, 21, 13 and 5 over the bars with the first Bollinger set, and the RSI
// and MACD panes stacked below; kept in the build's root for a person to look at.
TEST_F(DemoRoot, RenderToolDrawsTheIndicators) {
  const fs::path out = PicturePath("demo-indicators.png");
  fs::remove(out);
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH),
          {QString::fromStdString(root), QString::number(chartNo), QString::fromStdString(out),
           "--window", "--size", "1100x800", "--bars", "300", "--indicators"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(p.readAllStandardOutput().contains("showing 4806..5105"));
  QImage img(QString::fromStdString(out));
  ASSERT_FALSE(img.isNull());
  auto count = [&img](QRect r, TColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += ColorOfRgb(img.pixel(x, y)) == c;
    return n;
  };
  // Which rows hold the panes: a pane's frame is a black row across the pane's width.
  std::vector<int> frames;
  for (int y = 0; y < img.height(); ++y)
    if (count(QRect(0, y, 1000, 1), clBlack) >= 990) frames.push_back(y);
  ASSERT_GE(frames.size(), 4u);  // the top and bottom edges of the two panes
  const int panesTop = frames.front();
  const QRect price(0, 20, 1000, panesTop - 60);
  EXPECT_GT(count(price, 0xFF0000), 300);  // the 34-bar line (blue)
  EXPECT_GT(count(price, 0x0000FF), 300);  // the 21-bar line and the Bollinger bands (red)
  EXPECT_GT(count(price, 0x008000), 300);  // the 13-bar line
  EXPECT_GT(count(price, clFuchsia), 100);  // the dotted 5-bar line
  const QRect panes(0, panesTop, 1000, img.height() - panesTop);
  EXPECT_GT(count(panes, clFuchsia), 300);  // the RSI line and the MACD's falling bars
  EXPECT_GT(count(panes, 0xFF0000), 100);   // the MACD's rising bars
}

// The formula study of "CL > HH(20,1)" on the demo chart: it marks every bar from the 21st on
// whose close rises above the highest high of the 20 bars before (earlier bars reach before the
// first bar and are passed over); the window is kept in the build's root for a person to look at.
TEST_F(DemoRoot, RenderToolMarksTheBarsOfAFormula) {
  int expected = 0;
  {
    TScriptedPrompt prompt;
    TVxChartBox box;
    ASSERT_EQ(box.OpenChart(chartNo, 'D'), 0);
    const int real = box.Chart->RealBarCount();
    for (int b = 21; b <= real; ++b) {
      float high = box.Chart->Bar(b - 20).High;
      for (int k = b - 19; k < b; ++k) high = std::max(high, box.Chart->Bar(k).High);
      expected += box.Chart->Bar(b).Close > high;
    }
  }
  const fs::path out = PicturePath("demo-formula.png");
  fs::remove(out);
  QProcess p;
  p.start(QStringLiteral(VXRENDER_PATH),
          {QString::fromStdString(root), QString::number(chartNo), QString::fromStdString(out),
           "--window", "--bars", "250", "--formula", "CL > HH(20,1)"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const std::string said = p.readAllStandardOutput().toStdString();
  EXPECT_NE(said.find("formula CL > HH(20,1): " + std::to_string(expected) + " bars marked"),
            std::string::npos)
      << said;
  QImage img(QString::fromStdString(out));
  ASSERT_FALSE(img.isNull());
  int marks = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) marks += ColorOfRgb(img.pixel(x, y)) == clFuchsia;
  EXPECT_GT(marks, 100);
}

// A formula that cannot be read is an error of the run: its message is said, no count of marked
// bars is, no picture is written, and the status is not 0 ("CL >" said "0 bars marked" and 0).
TEST_F(DemoRoot, RenderToolFailsOnAFormulaThatCannotBeRead) {
  for (const bool window : {false, true}) {
    const std::string out = root + "/formula.png";
    QStringList arguments{QString::fromStdString(root), QString::number(chartNo),
                          QString::fromStdString(out), "--formula", "CL >"};
    if (window) arguments << "--window";
    QProcess p;
    p.start(QStringLiteral(VXRENDER_PATH), arguments);
    ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0) << window;
    const std::string said = p.readAllStandardOutput().toStdString();
    EXPECT_EQ(said.find("bars marked"), std::string::npos) << said;
    EXPECT_NE(p.readAllStandardError().toStdString().find("CL >"), std::string::npos);
    EXPECT_FALSE(fs::exists(out)) << window;
  }
}

// Every file vxrender writes over follows the read-only rule of every save: the pane's picture,
// a print at a resolution, the window's picture, its printed page and its captured GIF, and a
// dialog's picture. A file the user may not write (for root, one whose mode gives no write bit)
// is kept byte for byte, nothing is left beside it, and the run fails saying why.
TEST_F(DemoRoot, RenderToolKeepsAFileItMayNotWrite) {
  const struct {
    const char* Name;
    const char* File;
    QStringList Options;
  } outputs[] = {
      {"the pane", "ro.png", {"--bars", "50"}},
      {"a print of the pane", "ro.png", {"--bars", "50", "--dpi", "150"}},
      {"the window", "ro.png", {"--window", "--bars", "50"}},
      {"the window printed", "ro.pdf", {"--window", "--bars", "50"}},
      {"the window captured", "ro.gif", {"--window", "--bars", "50"}},
      {"a dialog", "ro.png", {"--window", "--bars", "50", "--dialog", "whatif"}},
  };
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.Name);
    const fs::path folder = fs::path(root) / "out";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string out = (folder / o.File).string();
    { std::ofstream(out, std::ios::binary) << "kept as it is"; }
    fs::permissions(out, fs::perms(0444));
    QProcess p;
    p.start(QStringLiteral(VXRENDER_PATH),
            QStringList{QString::fromStdString(root), QString::number(chartNo),
                        QString::fromStdString(out)} +
                o.Options);
    ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(p.exitCode(), 1);
    const std::string said = p.readAllStandardError().toStdString();
    EXPECT_NE(said.find("vxrender: \"" + out +
                        "\" is read-only and is not replaced: Permission denied\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms(0444));
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "kept as it is");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
  }
}

// Under a file-size limit (a quota, "ulimit -f") smaller than the picture, vxrender is not ended
// by the limit's signal: the pane's picture, the captured window and the printed window are each
// refused saying why ("File too large"), and nothing is left in the folder, neither the picture
// nor its temporary file; a file of that name stays as it was, byte for byte (the PDF writer
// itself says nothing of a write that fails).
TEST_F(DemoRoot, RenderToolRefusesAPicturePastAFileSizeLimit) {
  const struct {
    const char* Name;
    const char* File;
    QStringList Options;
  } outputs[] = {
      {"the pane", "out.png", {"--bars", "50"}},
      {"the window captured", "out.gif", {"--window", "--bars", "50"}},
      {"the window printed", "out.pdf", {"--window", "--bars", "50"}},
  };
  const std::string old(3000, 'o');  // past the limit: only the new file is limited
  for (const auto& o : outputs) {
    for (const bool standing : {false, true}) {
      SCOPED_TRACE(std::string(o.Name) + (standing ? ", over a file" : ", a new file"));
      const fs::path folder = fs::path(root) / "out";
      fs::remove_all(folder);
      fs::create_directories(folder);
      const std::string out = (folder / o.File).string();
      if (standing) std::ofstream(out, std::ios::binary) << old;
      QProcess p;
      // The limit's signal at its default, as a shell leaves it.
      p.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      });
      p.start(QStringLiteral(VXRENDER_PATH),
              QStringList{QString::fromStdString(root), QString::number(chartNo),
                          QString::fromStdString(out)} +
                  o.Options);
      ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal";
      EXPECT_EQ(p.exitCode(), 1);
      const std::string said = p.readAllStandardError().toStdString();
      EXPECT_NE(said.find("File too large"), std::string::npos) << said;
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), standing ? 1 : 0);
      if (standing) {
        std::ifstream in(out, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str(), old);
      }
    }
  }
}

}  // namespace vx
