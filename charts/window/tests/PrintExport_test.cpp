// The printed page's layout, the capture's picture and placement, the CSV file under several
// locales, the bar list's rows, and the rules of the auto-update, tick-bar and what-if dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "charts/window/AutoUpdateChoice.h"
#include "charts/window/BarListModel.h"
#include "charts/window/BarsCsv.h"
#include "charts/window/CaptureGeometry.h"
#include "core/chart/Charts.h"
#include "platform/testsupport/CommaLocale.h"
#include "charts/window/GenTickSettings.h"
#include "charts/window/PrintLayout.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"
#include "charts/window/WhatIfPrices.h"
#include "platform/ini/IniFile.h"

namespace vx {

using namespace vx;

namespace {

// ---- Printing ----

TEST(PrintLayout, PaneSlotsAndColumnsAtSixHundredDpi) {
  // The page (0, 0, 4800, 6000) at 600 x 600 dpi; the price axis is 60 screen pixels at 96 dpi,
  // 375 printed.
  struct Case {
    const char* name;
    int slots;
    bool prz, cpp, labels;
    int cb, cr;
  } cases[] = {
      {"panes hidden or none", 0, false, false, false, 5850, 4425},
      {"three stacked", 3, false, false, false, 4500, 4425},
      {"three tabbed: one slot", 1, false, false, false, 5400, 4425},
      {"rhythm-zone column", 0, true, false, false, 5850, 4275},
      {"both study columns", 0, true, true, false, 5850, 4125},
      // A 40-pixel label column prints 250 wide.
      {"labels and both columns", 3, true, true, true, 4500, 3875},
  };
  for (const Case& c : cases) {
    TPrintLayoutInput in;
    in.Right = 4800;
    in.Bottom = 6000;
    in.DpiX = in.DpiY = 600;
    in.PriceAxisWidth = 60;
    in.LabelColumnShown = c.labels;
    in.LabelColumnWidth = 40;
    in.PrzShown = c.prz;
    in.CppShown = c.cpp;
    in.PaneSlots = c.slots;
    const TPrintLayout l = PrintChartLayout(in);
    EXPECT_EQ(l.PaneBottom, c.cb) << c.name;
    EXPECT_EQ(l.PaneRight, c.cr) << c.name;
    EXPECT_EQ(l.PricePane, (TPrintRect{0, 0, c.cr, c.cb})) << c.name;
    EXPECT_EQ(l.TimeAxis, (TPrintRect{0, c.cb, c.cr, c.cb + 150})) << c.name;
    // The columns follow the pane, each where the one before ends; the axis ends at the page's
    // right edge.
    int x = c.cr;
    if (c.labels) {
      EXPECT_EQ(l.LabelColumn, (TPrintRect{x, 0, x + 250, c.cb})) << c.name;
      x += 250;
    }
    if (c.prz) {
      EXPECT_EQ(l.Prz, (TPrintRect{x, 0, x + 150, c.cb})) << c.name;
      x += 150;
    }
    if (c.cpp) {
      EXPECT_EQ(l.Cpp, (TPrintRect{x, 0, x + 150, c.cb})) << c.name;
      x += 150;
    }
    EXPECT_EQ(l.FrameRight, x) << c.name;
    EXPECT_EQ(l.PriceAxis, (TPrintRect{x, 0, 4800, c.cb})) << c.name;
    // Slots of 450 below the time axis; the bottom line under the last.
    ASSERT_EQ(l.Slots.size(), size_t(c.slots)) << c.name;
    for (int i = 0; i < c.slots; ++i)
      EXPECT_EQ(l.Slots[size_t(i)],
                (TPrintRect{0, c.cb + 150 + 450 * i, c.cr, c.cb + 150 + 450 * (i + 1)}))
          << c.name;
    EXPECT_EQ(l.BottomLineY, 6000) << c.name;
  }
}

TEST(PrintLayout, QuarterInchesRoundToTheNearestPixelHalvesToEven) {
  struct Case {
    int dpi, quarter, threeQuarters;
  } cases[] = {{203, 51, 152}, {602, 150, 452}, {606, 152, 454}, {300, 75, 225}};
  for (const Case& c : cases) {
    TPrintLayoutInput in;
    in.Right = 2000;
    in.Bottom = 3000;
    in.DpiX = in.DpiY = c.dpi;
    in.PrzShown = true;
    in.PriceAxisShown = false;
    in.PaneSlots = 1;
    const TPrintLayout l = PrintChartLayout(in);
    EXPECT_EQ(l.Qx, c.quarter) << c.dpi;
    EXPECT_EQ(l.Qy, c.quarter) << c.dpi;
    EXPECT_EQ(l.Ph, c.threeQuarters) << c.dpi;
    EXPECT_EQ(l.PaneRight, 2000 - c.quarter) << c.dpi;
    EXPECT_EQ(l.PaneBottom, 3000 - c.quarter - c.threeQuarters) << c.dpi;
  }
  // A printed price axis is at least as wide as its labels need on paper.
  TPrintLayoutInput axis;
  axis.Right = 4800;
  axis.Bottom = 6000;
  axis.DpiX = axis.DpiY = 600;
  axis.PriceAxisWidth = 60;  // 375 printed
  axis.PriceAxisMinWidth = 400;
  EXPECT_EQ(PrintChartLayout(axis).PaneRight, 4400);
  axis.PriceAxisMinWidth = 300;
  EXPECT_EQ(PrintChartLayout(axis).PaneRight, 4425);
  // Screen widths scale by the printer's over the pane's own pixels per inch.
  EXPECT_EQ(ScaleToPrinter(60, 600, 120), 300);
  EXPECT_EQ(ScaleToPrinter(61, 300, 96), 191);  // 190.625
}

// ---- Capture ----

TEST(Capture, PictureSizeBandsAndQuestion) {
  const TCaptureGeometry g = CaptureGeometry(600, 400, 18, false);
  EXPECT_EQ(g.Width, 600);
  EXPECT_EQ(g.Height, 433);
  EXPECT_EQ(CaptureQuestion(g.Width, g.Height),
            "Window size is 600 x 433. Do you want to proceed with capture?");
  // The window's own caption bar is taken in above the client area.
  EXPECT_EQ(g.Source, (TCaptureRect{0, -18, 600, 400}));
  EXPECT_EQ(g.Dest, (TCaptureRect{0, 0, 600, 418}));
  EXPECT_EQ(g.FooterTop, 418);

  // Maximised: the client area under a band left for a drawn caption and its line.
  const TCaptureGeometry m = CaptureGeometry(600, 400, 18, true);
  EXPECT_EQ(m.Height, 433);
  EXPECT_EQ(m.Source, (TCaptureRect{0, 0, 600, 400}));
  EXPECT_EQ(m.Dest, (TCaptureRect{0, 18, 600, 418}));
  EXPECT_EQ(m.CaptionLine, 18);
}

TEST(Capture, PrintedOnOnePage) {
  struct Case {
    const char* name;
    int pageW, pageH, w, h;
    TCapturePlacement want;
  } cases[] = {
      // Factor 8 (the height would allow 13), centred across, a third of the free height down.
      {"whole factor", 4800, 6000, 600, 433, {0, 845, 4800, 3464}},
      {"height limits", 4800, 3000, 600, 433, {600, 134, 3600, 2598}},
      // Larger than the page: scaled down to fit, proportions kept (0.8 across).
      {"too wide", 4800, 6000, 6000, 433, {0, 1884, 4800, 346}},
      {"too tall", 4800, 6000, 600, 9000, {2200, 0, 400, 6000}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CapturePrintPlacement(c.pageW, c.pageH, c.w, c.h), c.want) << c.name;
}

TEST(Capture, GifExtension) {
  EXPECT_TRUE(HasGifExtension("/tmp/x.GIF"));
  EXPECT_TRUE(HasGifExtension("x.gif"));
  EXPECT_FALSE(HasGifExtension("/tmp/week.png"));
  EXPECT_EQ(WithGifExtension("/tmp/week.png"), "/tmp/week.gif");
  EXPECT_EQ(WithGifExtension("/tmp/x.GIF"), "/tmp/x.GIF");
  EXPECT_EQ(WithGifExtension("/tmp/a.b/week"), "/tmp/a.b/week.gif");
  EXPECT_EQ(GifExtensionMessage("/tmp/week.png"),
            "week.png is not valid. File extension changed to \".gif\"");
}

// ---- CSV ----

double Day(int y, int m, int d) { return EncodeDate(y, m, d); }
double At(int y, int m, int d, int h, int n) { return Day(y, m, d) + (h * 60 + n) / 1440.0; }

// A chart of the given bars, held in memory.
std::unique_ptr<TChart> MemoryChart(const std::vector<TBar>& bars, char periodicity,
                                    int priceFormat = 2) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  for (const TBar& b : bars) {
    auto bar = std::make_unique<TBar>(b);
    bar->Number = chart->BarList->Count() + 1;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = chart->BarList->Count();
  chart->BarList->Periodicity = periodicity;
  chart->BarList->PriceFormat = priceFormat;
  return chart;
}

TBar Bar(double date, float o, float h, float l, float c, float v = 0, float oi = 0) {
  TBar b;
  b.Date = date;
  b.Open = o;
  b.High = h;
  b.Low = l;
  b.Close = c;
  b.Volume = v;
  b.OpenInterest = oi;
  return b;
}

TEST(BarsCsv, SameBytesUnderEveryLocale) {
  auto daily = MemoryChart({Bar(Day(2000, 12, 29), 1230, 1240, 1229.5f, 1234.5f, 1500, 0),
                            Bar(Day(2001, 1, 2), 1234.5f, 1240.25f, 1234, 1235, 2000000, 12),
                            Bar(Day(2001, 1, 3), 0.5f, 1, 0.5f, 1, 0.1f, 1234.56f)},
                           'D');
  auto intraday = MemoryChart({Bar(At(2024, 3, 4, 16, 0), 10, 11, 9, 10.5f),
                               Bar(At(2024, 3, 5, 9, 5), 10.5f, 12, 10, 11),
                               Bar(At(2024, 3, 5, 14, 30), 11, 11.25f, 10.75f, 11.125f)},
                              'I');
  const std::string wantDaily =
      "Date,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"
      "12/29/2000,1230,1240,1229.5,1234.5,4.5,10.5,1500,0\r\n"
      "1/2/2001,1234.5,1240.25,1234,1235,0.5,6.25,2000000,12\r\n"
      // Change 1 - 1235 = -1234; a volume of 0.1 and an open interest of 1234.56 as whole
      // numbers, as the bar list shows them.
      "1/3/2001,0.5,1,0.5,1,-1234,0.5,0,1235\r\n";
  // Changes of an intraday chart count from the close of the day before.
  const std::string wantIntraday =
      "Date,Time,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"
      "3/4/2024,16:00,10,11,9,10.5,0.5,2,0,0\r\n"
      "3/5/2024,9:05,10.5,12,10,11,0.5,2,0,0\r\n"
      "3/5/2024,14:30,11,11.25,10.75,11.125,0.625,0.5,0,0\r\n";
  for (const char* name : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
    ScopedLocale locale(name);
    if (std::string(name) != "C" && !locale.Active()) {
      ADD_FAILURE() << name << " is not available";
      continue;
    }
    EXPECT_EQ(BarsCsvText(*daily, -1, -1), wantDaily) << name;
    EXPECT_EQ(BarsCsvText(*intraday, -1, -1), wantIntraday) << name;
    // A range; none when it is empty.
    EXPECT_EQ(BarsCsvText(*daily, 2, 2),
              "Date,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"
              "1/2/2001,1234.5,1240.25,1234,1235,0.5,6.25,2000000,12\r\n")
        << name;
    EXPECT_EQ(BarsCsvText(*daily, 3, 2), "Date,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n");
    // A range of an intraday chart starting mid-day keeps the day's reference close.
    EXPECT_EQ(BarsCsvText(*intraday, 3, -1),
              "Date,Time,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"
              "3/5/2024,14:30,11,11.25,10.75,11.125,0.625,0.5,0,0\r\n");
  }
}

// Change and range are differences of the prices as written (a single holds 1234.56 as
// 1234.5600586): 1234.56 - 1234.5 is 0.06, not 0.06006, and 10000.3 - 9999.9 is 0.4.
TEST(BarsCsv, ChangeAndRangeOfThePricesAsWritten) {
  auto daily = MemoryChart({Bar(Day(2001, 1, 2), 1234.5f, 1234.56f, 1234.5f, 1234.5f),
                            Bar(Day(2001, 1, 3), 1234.5f, 10000.3f, 9999.9f, 1234.56f)},
                           'D');
  EXPECT_EQ(BarsCsvText(*daily, -1, -1),
            "Date,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"
            "1/2/2001,1234.5,1234.56,1234.5,1234.5,0,0.06,0,0\r\n"
            "1/3/2001,1234.5,10000.3,9999.9,1234.56,0.06,0.4,0,0\r\n");
  auto intraday = MemoryChart({Bar(At(2024, 3, 4, 16, 0), 4321.07f, 4321.07f, 4321.07f, 4321.07f),
                               Bar(At(2024, 3, 5, 9, 5), 4321.07f, 4321.07f, 4320.96f, 4320.96f),
                               Bar(At(2024, 3, 5, 9, 10), 4320.96f, 4321.18f, 4320.96f, 4321.18f)},
                              'I');
  EXPECT_EQ(BarsCsvText(*intraday, 2, -1),
            "Date,Time,Open,High,Low,Close,Change,Range,Volume,Op Int\r\n"
            "3/5/2024,9:05,4321.07,4321.07,4320.96,4320.96,-0.11,0.11,0,0\r\n"
            "3/5/2024,9:10,4320.96,4321.18,4320.96,4321.18,0.11,0.22,0,0\r\n");
}

TEST(BarsCsv, PriceTexts) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0, "0"},           {-0.0f, "0"},        {0.5f, "0.5"},
               {-0.5f, "-0.5"},    {1234.5f, "1234.5"}, {1234.56f, "1234.56"},
               {1.0f / 3, "0.33333"}, {2.0f / 3, "0.66667"}, {1e-6f, "0"},
               {100000, "100000"}, {0.00001f, "0.00001"}, {123456789.0f, "123456792"}};
  for (const Case& c : cases) EXPECT_EQ(CsvPriceText(c.value), c.text) << c.value;
  EXPECT_EQ(CsvTimeText(At(2024, 3, 5, 9, 5)), "9:05");
  EXPECT_EQ(CsvTimeText(At(2024, 3, 5, 0, 0)), "0:00");
  EXPECT_EQ(CsvDateText(Day(2001, 1, 2)), "1/2/2001");
}

TEST(BarsCsv, ExportThroughTheSaveDialogAndFailedWrites) {
  TestRoot root;
  TScriptedPrompt prompt;
  auto chart = MemoryChart({Bar(Day(2001, 1, 2), 1234.5f, 1240, 1234, 1235)}, 'D');
  // Cancelled: nothing written.
  EXPECT_FALSE(ExportBarsCsv(chart.get(), -1, -1));
  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  EXPECT_TRUE(prompt.FileChoices[0].Save);
  EXPECT_EQ(prompt.FileChoices[0].InitialDir, GetExportFolder());
  EXPECT_EQ(prompt.FileChoices[0].Filter, "csv files (*.csv)|*.csv");
  EXPECT_EQ(prompt.FileChoices[0].DefaultExt, "csv");

  const std::string path = GetExportFolder() + "bars.csv";
  prompt.Files.push_back(path);
  EXPECT_TRUE(ExportBarsCsv(chart.get(), -1, -1));
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), BarsCsvText(*chart, -1, -1));
  EXPECT_TRUE(prompt.Messages.empty());

  // A folder that is not there: the message names the file and nothing is left behind.
  const std::string bad = root.Str() + "missing/bars.csv";
  prompt.Files.push_back(bad);
  EXPECT_FALSE(ExportBarsCsv(chart.get(), -1, -1));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "An error occurred saving: " + bad + MessageLineBreak +
                                         "Cannot create a temporary file for \"" + bad +
                                         "\": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(root.Str() + "missing"));

  // An export the user may not write over (for root, one whose mode gives no write bit) is kept
  // byte for byte, and the message says why.
  const std::string kept = GetExportFolder() + "kept.csv";
  { std::ofstream(kept, std::ios::binary) << "last week's bars"; }
  ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
  prompt.Files.push_back(kept);
  EXPECT_FALSE(ExportBarsCsv(chart.get(), -1, -1));
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, "An error occurred saving: " + kept + MessageLineBreak + "\"" +
                                         kept +
                                         "\" is read-only and is not replaced: Permission denied");
  std::ifstream back(kept, std::ios::binary);
  std::stringstream bytes;
  bytes << back.rdbuf();
  EXPECT_EQ(bytes.str(), "last week's bars");
}

// ---- Bar list ----

TEST(BarList, RealBarsOnlyExtremesAndCells) {
  // Two highs of 12 and two lows of 8: the earlier bar of each keeps it.
  std::vector<TBar> bars = {Bar(Day(2024, 1, 2), 10, 12, 9, 11, 1234567, 0),
                            Bar(Day(2024, 1, 3), 11, 12, 8, 10, 0, 42),
                            Bar(Day(2024, 1, 4), 10, 11.5f, 8, 11.25f)};
  auto chart = MemoryChart(bars, 'D');
  // Future bars after the real ones (a higher one would win if it counted).
  chart->BarList->AddBar(std::make_unique<TBar>(Bar(Day(2024, 1, 5), 50, 50, 1, 50)));
  chart->BarList->TotalCount = 4;

  TBarListModel m;
  m.Fill(chart.get(), 2, 4);  // the view reaches into the future bar
  EXPECT_EQ(m.FirstRow, 2);
  EXPECT_EQ(m.LastRow, 3);
  EXPECT_EQ(m.Rows(), 2);
  EXPECT_EQ(m.CountText, "3 bars, 2 visible");
  EXPECT_EQ(m.HighText, "high 12.00  " + chart->GetBarLongDateText(1));
  EXPECT_EQ(m.LowText, "low 8.00  " + chart->GetBarLongDateText(2));
  // A positive change follows one blank, a negative one keeps its minus sign.
  EXPECT_EQ(m.Cell(1, 5), " " + chart->GetNetChangeText(3));
  EXPECT_EQ(m.Cell(0, 5), chart->GetNetChangeText(2));
  EXPECT_EQ(m.Cell(0, 5)[0], '-');
  EXPECT_EQ(m.Cell(1, 0), chart->GetBarLongDateText(3));
  EXPECT_EQ(m.Cell(1, 6), "3.50");
  EXPECT_EQ(m.Cell(0, 8), "42");
  EXPECT_EQ(m.Cell(2, 0), "");
  m.Fill(chart.get(), 0, 3);
  EXPECT_EQ(m.FirstRow, 1);
  EXPECT_EQ(m.Cell(0, 7), "1,234,567");
  EXPECT_EQ(std::string(TBarListModel::Header(7)), " Volume");
  EXPECT_EQ(std::string(TBarListModel::Header(8)), " Op Int");

  EXPECT_EQ(GroupedWholeNumber(-1234.6, "."), "-1.235");
  EXPECT_EQ(GroupedWholeNumber(999, ","), "999");
}

// Volume and open interest as the file held them, not the digits their singles widen to
// (7,402,180,000 is held as 7,402,180,096), in the grid and in the CSV alike: whole numbers,
// rounded alike (a live bar's volume can be a fraction: ties go to the even number).
TEST(BarList, VolumesAndOpenInterestAsTheDataHeldThem) {
  struct Case {
    float value;
    const char* grid;
    const char* csv;
  } cases[] = {{7402180000.0f, "7,402,180,000", "7402180000"},
               {3401050000.0f, "3,401,050,000", "3401050000"},
               {123456789.0f, "123,456,790", "123456790"},
               {16777217.0f, "16,777,216", "16777216"},
               {1234567, "1,234,567", "1234567"},
               {241.75f, "242", "242"},
               {1234.5f, "1,234", "1234"},
               {1235.5f, "1,236", "1236"},
               {0.1f, "0", "0"},
               {0, "0", "0"}};
  for (const Case& c : cases) {
    auto chart = MemoryChart({Bar(Day(2024, 1, 2), 1, 1, 1, 1, c.value, c.value)}, 'D');
    TBarListModel m;
    m.Fill(chart.get(), 1, 1);
    EXPECT_EQ(m.Cell(0, 7), c.grid) << c.grid;
    EXPECT_EQ(m.Cell(0, 8), c.grid) << c.grid;
    const std::string csv = BarsCsvText(*chart, -1, -1);
    EXPECT_TRUE(csv.ends_with(std::string(",") + c.csv + "," + c.csv + "\r\n")) << csv;
  }
}

// A spread below zero throughout: its high is its own, not the zero a search starts from.
TEST(BarList, ExtremesOfAChartBelowZero) {
  auto chart = MemoryChart({Bar(Day(2024, 1, 2), -5, -3, -6, -4), Bar(Day(2024, 1, 3), -4, -2, -7, -3),
                            Bar(Day(2024, 1, 4), -3, -2, -5, -4)},
                           'D');
  TBarListModel m;
  m.Fill(chart.get(), 1, 3);
  EXPECT_EQ(m.HighText, "high -2.00  " + chart->GetBarLongDateText(2));
  EXPECT_EQ(m.LowText, "low -7.00  " + chart->GetBarLongDateText(2));
}

TEST(BarList, ScrollsToTheLastBarsPastThirtyRows) {
  std::vector<TBar> bars;
  for (int i = 0; i < 100; ++i) bars.push_back(Bar(Day(2024, 1, 1) + i, 1, 2, 1, 1));
  auto chart = MemoryChart(bars, 'D');
  TBarListModel m;
  m.Fill(chart.get(), 1, 30);  // 31 grid rows: 31 - 16 is not above 15
  EXPECT_EQ(m.FirstRowInView(), -1);
  m.Fill(chart.get(), 1, 31);  // 32 grid rows: the top grid row becomes 16, bar 16
  EXPECT_EQ(m.FirstRowInView(), 15);
  EXPECT_EQ(m.BarOfRow(m.FirstRowInView()), 16);
}

// ---- Dialogs' rules ----

TEST(AutoUpdateChoice, UnitsAndPeriod) {
  TestRoot root;
  TAutoUpdateChoice c;
  EXPECT_EQ(c.UnitIndex(), 0);
  c.Accept(10, 1);
  EXPECT_EQ(c.PeriodMs(), 600000);
  SaveAutoUpdateDefaults(c);
  // Interval is written before Frequency.
  std::ifstream in(GetVXIniPath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  ASSERT_NE(s.find("Interval=60"), std::string::npos);
  EXPECT_LT(s.find("Interval=60"), s.find("Frequency=10"));
  EXPECT_EQ(ReadAutoUpdateDefaults().PeriodMs(), 600000);

  // A unit of 7 seconds (an edited workspace) shows "Seconds" and becomes 1 on OK.
  TAutoUpdateChoice odd{3, 7};
  EXPECT_EQ(odd.UnitIndex(), 0);
  odd.Accept(3, odd.UnitIndex());
  EXPECT_EQ(odd.UnitSeconds, 1);
  // Nothing chosen: the unit stays.
  TAutoUpdateChoice none{5, 60};
  none.Accept(4, -1);
  EXPECT_EQ(none.UnitSeconds, 60);
  EXPECT_EQ(none.Frequency, 4);
}

TEST(GenTickRules, RangesAndEnabling) {
  TGenTickSettings s;  // the defaults: 10 bars per day, merge at 10 percent
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::None);
  s.BarsPerDay = 50;
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::BarsPerDay);
  s.BarsPerDay = 1;
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::BarsPerDay);
  s.BarsPerDay = 40;
  s.MinutesPerBar = 0;  // disabled in bars-per-day mode: not checked
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::None);
  s.IsBarsPerDay = false;
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::MinutesPerBar);
  s.MinutesPerBar = 99;
  s.ExtendPercent = 100;
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::ExtendPercent);
  s.BarsPerDay = 0;  // disabled in minutes mode
  s.ExtendPercent = 0;
  EXPECT_EQ(InvalidGenTickField(s), TGenTickField::None);

  EXPECT_EQ(GenTickEnabling(true), (TGenTickEnabling{true, false, false}));
  EXPECT_EQ(GenTickEnabling(false), (TGenTickEnabling{false, true, true}));
}

TEST(WhatIfPrices, AppliesEveryChangeButWhileLoading) {
  TBar bar = Bar(Day(2024, 1, 2), 10, 12, 9, 11);
  int recalculations = 0;
  TWhatIfPrices w(bar, [&] { ++recalculations; });
  w.Loading = true;
  w.Changed({1, 2, 3, 4});
  EXPECT_EQ(recalculations, 0);
  EXPECT_EQ(bar.Close, 11);
  w.Loading = false;
  // A change that makes no bar (a price half typed, a close over the high) keeps the last one.
  w.Changed({10, 8, 9.5, 12.25});
  EXPECT_EQ(recalculations, 0);
  EXPECT_EQ(bar.High, 12);
  w.Changed({10, 13, 9.5, 12.25});
  EXPECT_EQ(recalculations, 1);
  EXPECT_EQ(bar.High, 13);
  EXPECT_EQ(bar.Low, 9.5f);
  EXPECT_EQ(bar.Close, 12.25f);
  // Each check names the price to correct.
  using F = TWhatIfPrices::TField;
  const struct {
    TWhatIfPrices::TPrices Prices;
    F Field;
    const char* Text;
  } checks[] = {
      {{10, 12, 9, 11}, F::None, ""},
      {{9, 9, 9, 9}, F::None, ""},  // a bar of one price
      {{10, 8, 9.5, 9}, F::High, "The high (8) is below the low (9.5)."},
      {{12.5, 12, 9, 11}, F::Open, "The open (12.5) is above the high (12)."},
      {{8.75, 12, 9, 11}, F::Open, "The open (8.75) is below the low (9)."},
      {{10, 2879.22, 9, 2950.56}, F::Close, "The close (2950.56) is above the high (2879.22)."},
      {{10, 12, 9, 8}, F::Close, "The close (8) is below the low (9)."},
      // prices no chart shows, whatever their order
      {{10, 2e9, 9, 11}, F::High, "The high (2e+09) is outside what a chart shows (from 1e-06 to "
                                  "1e+09)."},
      {{0, 12, 0, 11}, F::Open, "The open (0) is outside what a chart shows (from 1e-06 to "
                                "1e+09)."},
      {{10, 12, 9, std::nan("")}, F::Close, "The close (nan) is not a finite number."},
      {{10, 12, -1, 11}, F::Low, "The low (-1) is negative."},
      {{10, 1e9, 1e-6, 11}, F::None, ""},
  };
  for (const auto& c : checks) {
    const TWhatIfPrices::TProblem p = TWhatIfPrices::Check(c.Prices);
    EXPECT_EQ(p.Field, c.Field) << c.Text;
    EXPECT_EQ(p.Text, c.Text);
  }

  // The edits as read: the first one refused is named by its own refusal, and no bar is made.
  const TTypedPrice good{12.0, {}};
  const TTypedPrice refused{{}, "High: \"2000000000.00\" is outside what a chart shows."};
  const TTypedPrice empty{{}, "Close is empty: type a number."};
  const TWhatIfPrices::TProblem p = TWhatIfPrices::Check({good, refused, good, empty});
  EXPECT_EQ(p.Field, F::High);
  EXPECT_EQ(p.Text, refused.Refusal);
  EXPECT_EQ(TWhatIfPrices::Check({good, good, good, empty}).Field, F::Close);
  EXPECT_EQ(TWhatIfPrices::Check({good, {13.0, {}}, good, good}).Field, F::None);
  const int applied = recalculations;
  // A refused edit puts the prices the bar was handed with back, once.
  w.Changed(TWhatIfPrices::TTypedPrices{good, refused, good, good});
  EXPECT_EQ(recalculations, applied + 1);
  EXPECT_EQ(std::vector<float>({bar.Open, bar.High, bar.Low, bar.Close}),
            std::vector<float>({10, 12, 9, 11}));
  w.Changed(TWhatIfPrices::TTypedPrices{good, good, good, empty});
  EXPECT_EQ(recalculations, applied + 1);
  w.Changed(TWhatIfPrices::TTypedPrices{good, {14.0, {}}, good, good});
  EXPECT_EQ(recalculations, applied + 2);
  EXPECT_EQ(bar.High, 14);

  EXPECT_EQ(DenominatorLabel(32), "1/32");
  EXPECT_EQ(DenominatorLabel(8), "1/8");
  EXPECT_EQ(DenominatorLabel(100), "");
  EXPECT_EQ(DenominatorLabel(10), "");
}

}  // namespace

}  // namespace vx
