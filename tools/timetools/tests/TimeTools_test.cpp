// The time tools on a test pane of weekday bars (10 pixels a bar).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "objects/LineSet.h"
#include "objects/TimeLine.h"
#include "objects/tests/FakeSwings.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/tests/ToolFixtures.h"
#include "tools/timetools/DateFile.h"
#include "tools/timetools/FibTimeTools.h"
#include "tools/timetools/TimeCountTools.h"

namespace vx {
namespace {

using namespace tooltest;

struct TimeTools : ToolTest {
  // The dates of a group's members from the first one on.
  static std::vector<double> Dates(const TLine* group, int from = 0) {
    std::vector<double> dates;
    const auto* set = dynamic_cast<const TLineSet*>(group);
    for (int32_t i = from; set && i < set->Count(); ++i) dates.push_back(set->GetItem(i)->Date1());
    return dates;
  }
  static const TLine* Last(SpyPane& s) { return s.Root().GetItem(s.Root().Count() - 1); }
  // Clicks at bars, the mouse passing each on the way.
  static void Click(SpyPane& s, TLineTool& tool, int bar, float price = 105) {
    tool.MouseMove(s.X(bar), s.Y(price), false);
    tool.MouseDown(s.X(bar), s.Y(price), false);
  }
};

TEST_F(TimeTools, TwoDatesProjectFromTheLaterAndInsideFromTheEarlierInBothOrders) {
  Desk("[Time2Ratios]\nR1=1,1.618\nR13=1,0.5\nUseInternal=True\n");
  struct Case {
    const char* name;
    int first, second;
  } cases[] = {{"in order", 20, 30}, {"reversed", 30, 20}};
  for (const Case& c : cases) {
    SpyPane s(60);
    TFibTime2Tool tool(s);
    Click(s, tool, c.first);
    EXPECT_EQ(tool.State, tsSecondClick) << c.name;
    Click(s, tool, c.second);
    ASSERT_EQ(tool.State, tsFinished) << c.name;
    // The earlier date first, the later, then 1.618 after the later and 0.5 inside the span.
    EXPECT_EQ(Dates(Last(s)), (std::vector<double>{s.pane.Date(20), s.pane.Date(30),
                                                   s.pane.Date(46), s.pane.Date(25)}))
        << c.name;
    EXPECT_EQ(s.snapshots, 1) << c.name;
  }
}

TEST_F(TimeTools, TwoDatesInCalendarDaysAndLabelsOffLinesSurviveAReload) {
  Desk("[Time2Ratios]\nR1=1,1.618\nShowLabels=False\n");
  SpyPane s(15, 20);
  s.pane.calendar = true;
  TFibTime2Tool tool(s);
  // Tuesday 2 January and Friday 12 January 2024 are ten days apart.
  Click(s, tool, 1);
  Click(s, tool, 9);
  ASSERT_EQ(tool.State, tsFinished);
  const std::vector<double> dates = Dates(Last(s));
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates[2], EncodeDate(2024, 1, 28));

  // The projection lies on the future bars: without labels it must come back from the file.
  pugi::xml_document doc;
  s.Root().WriteXml(doc);
  TLineSet reread(&s.pane.objects);
  reread.ReadMembers(doc.first_child());
  reread.PurgeOutOfRange();
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_EQ(Dates(reread.GetItem(0)), dates);
  for (double d : Dates(reread.GetItem(0))) EXPECT_GT(d, 0);
  const auto* group = dynamic_cast<const TLineSet*>(reread.GetItem(0));
  EXPECT_EQ(group->GetItem(2)->LabelType, ltFutureNoLabel);
}

TEST_F(TimeTools, ThreeDatesLayTheFirstSpanOffFromTheThird) {
  Desk("[Time3Ratios]\nR1=1,0.618\n");
  SpyPane s(60);
  TFibTime3Tool tool(s);
  Click(s, tool, 20);
  // Left of the first line the second one does not show.
  tool.MouseMove(s.X(15), s.Y(105), false);
  EXPECT_EQ(s.Overlay(), 1u);
  Click(s, tool, 10);  // a second date before the first: the same span
  EXPECT_EQ(tool.State, tsThirdClick);
  Click(s, tool, 30);
  ASSERT_EQ(tool.State, tsFinished);
  EXPECT_EQ(Dates(Last(s), 2),
            (std::vector<double>{s.pane.Date(30), s.pane.Date(36)}));
}

TEST_F(TimeTools, FastFibTimeFromTheLastPivots) {
  Desk("[FibTimeAutoAPPRatios]\nR1=1,1\n[FibTimeAutoHHLLRatios]\nR1=1,1\n"
       "[FibTimeAutoRETRatios]\nR1=1,0.618\n");
  SpyPane s(70);
  test::FakeSwings swings;
  s.pane.objects.SwingsManagerSource = [&swings] { return &swings; };
  TAutoFibTimeTool few(s);
  EXPECT_EQ(few.MouseDown(s.X(60), s.Y(105), false), tsFinished);
  EXPECT_EQ(prompt.Messages.back().Text, kNotEnoughPivotsForFastFibTime);

  for (int bar : {5, 15, 22, 40, 48, 60})
    swings.Pivots.push_back({bar, 'H', 110, s.pane.Date(bar)});
  s.textHeight = 31;  // the chart's canvas measures "X" this high
  TAutoFibTimeTool tool(s);
  const float clicked = s.pane.view.RowToPrice(s.Y(100));
  EXPECT_EQ(tool.MouseDown(s.X(60), s.Y(100), false), tsFinished);
  ASSERT_EQ(s.Root().Count(), 3);
  // The label rows step by the measured height (the last close, 105, is not below the click):
  // the APP labels at the click, the HHLL labels a step on, the RET labels two.
  const float step = s.pane.view.RowToPrice(31 + 65) - s.pane.view.RowToPrice(40);
  for (int g = 0; g < 3; ++g) {
    const auto* group = static_cast<const TLineSet*>(s.Root().GetItem(g));
    EXPECT_NEAR(group->GetItem(0)->Point2.Price, clicked + g * step, 0.01) << g;
  }
  EXPECT_EQ(s.snapshots, 3);
  // APP from pivots 22, 40, 48; HHLL 15, 40 from 40 (no third line); RET 40, 48 from 48.
  EXPECT_EQ(Dates(s.Root().GetItem(0)),
            (std::vector<double>{s.pane.Date(22), s.pane.Date(40), s.pane.Date(48), s.pane.Date(66)}));
  EXPECT_EQ(Dates(s.Root().GetItem(1)),
            (std::vector<double>{s.pane.Date(15), s.pane.Date(40), s.pane.Date(65)}));
  EXPECT_EQ(Dates(s.Root().GetItem(2)),
            (std::vector<double>{s.pane.Date(40), s.pane.Date(48), s.pane.Date(53)}));
}

TEST_F(TimeTools, CountsRepeatUpToTheLastBarAndNoFurther) {
  Desk("[TDTimeCounts]\nR1=1,13\nR2=1,21\nR3=0,5\nRepeatEnabled=True\n");
  SpyPane s(20, 11);  // bar 31 is the last, 30 bars after bar 1
  TTimeCountsTool tool(s);
  Click(s, tool, 1);
  Click(s, tool, 1, 108);
  ASSERT_EQ(tool.State, tsFinished);
  EXPECT_EQ(Dates(Last(s)), (std::vector<double>{s.pane.Date(1), s.pane.Date(14), s.pane.Date(27),
                                                 s.pane.Date(22)}));
  const auto* group = dynamic_cast<const TLineSet*>(Last(s));
  EXPECT_FLOAT_EQ(static_cast<const TTime*>(group->GetItem(1))->Value, 13);
  EXPECT_EQ(group->GetItem(1)->LabelType, ltBarCountDate);
  EXPECT_NEAR(group->GetItem(1)->Point2.Price, 108, 0.1);  // the labels followed the mouse

  // A count that reaches the last bar exactly is not drawn.
  Desk("[TDTimeCounts]\nR1=1,30\n");
  TTimeCountsTool exact(s);
  Click(s, exact, 1);
  Click(s, exact, 1);
  EXPECT_EQ(Dates(Last(s)).size(), 1u);
}

TEST_F(TimeTools, CycleAccordionStretchesWithTheMouse) {
  Desk("[CycleAccordion]\nLineCount=4\n");
  SpyPane s(40, 100);
  s.pane.Show(1, 120);
  TCycleAccordionTool tool(s);
  Click(s, tool, 10);
  tool.MouseMove(s.X(30), s.Y(105), false);
  EXPECT_EQ(Dates(tool.OwnSet()), (std::vector<double>{s.pane.Date(30), s.pane.Date(50),
                                                       s.pane.Date(70), s.pane.Date(90)}));
  const auto* line = static_cast<const TTime*>(tool.OwnSet()->GetItem(3));
  EXPECT_FLOAT_EQ(line->Value, 80);

  // Left of the first line: both ways.
  tool.MouseMove(s.X(5), s.Y(105), false);
  EXPECT_EQ(Dates(tool.OwnSet()).size(), 4u + 1);  // bars 0, -5, ... have no dates
  tool.MouseDown(s.X(5), s.Y(105), false);
  EXPECT_EQ(tool.State, tsFinished);
  const std::vector<double> kept = Dates(Last(s));
  EXPECT_EQ(kept.back(), s.pane.Date(10));  // the first line joins the group last
}

// The accordion's lines take the form a time count's lines take from the same two clicks: long,
// from the first click's price up to the labels, where a click between the two finds them; or
// short ticks at the labels.
TEST_F(TimeTools, CycleAccordionLinesHaveTheTimeCountsForm) {
  for (const bool longLines : {true, false}) {
    const std::string on = longLines ? "1" : "0";
    Desk("[TDTimeCounts]\nR1=1,10\nUseLongLines=" + std::string(longLines ? "True" : "False") +
         "\n[CycleAccordion]\nLineCount=2\nLong Lines=" + on + "\n");
    SpyPane counted(40), cycled(40);
    TTimeCountsTool counts(counted);
    Click(counted, counts, 10, 100);
    Click(counted, counts, 20, 110);
    TCycleAccordionTool cycle(cycled);
    Click(cycled, cycle, 10, 100);
    Click(cycled, cycle, 20, 110);
    ASSERT_EQ(cycle.State, tsFinished) << on;
    const TLine& count = *static_cast<const TLineSet*>(Last(counted))->GetItem(1);
    auto& group = *static_cast<TLineSet*>(cycled.Root().GetItem(cycled.Root().Count() - 1));
    ASSERT_EQ(group.Count(), 3) << on;  // the lines at +10 and +20, then the first line
    for (int i = 0; i < group.Count(); ++i) {
      const TLine& line = *group.GetItem(i);
      EXPECT_EQ(line.Extension, count.Extension) << on << " " << i;
      EXPECT_EQ(line.Point1.Price, count.Point1.Price) << on << " " << i;
      EXPECT_EQ(line.Point2.Price, count.Point2.Price) << on << " " << i;
    }
    EXPECT_EQ(count.Extension, longLines ? 1 : 3) << on;
    EXPECT_NE(count.Point1.Price, count.Point2.Price) << on;
    int best = 4;
    EXPECT_EQ(group.HitTest(cycled.X(20), cycled.Y(105), best), group.GetItem(0)) << on;
  }
}

TEST_F(TimeTools, CycleAccordionToTheEndOfTheScreenWithoutAHang) {
  Desk("[CycleAccordion]\nToEndOfScreen=1\n");
  SpyPane s(40, 300);
  s.pane.calendar = true;
  s.pane.Show(1, 20);  // 14 pixels a day
  TCycleAccordionTool tool(s);
  Click(s, tool, 10);
  // A cycle shorter than half a day rounds to nothing: no lines.
  tool.MouseMove(s.X(10) + 5, s.Y(105), false);
  EXPECT_EQ(tool.OwnSet()->Count(), 0);
  tool.MouseMove(s.X(11), s.Y(105), false);
  const int count = tool.OwnSet()->Count();
  EXPECT_GT(count, 10);
  EXPECT_LE(count, kMaxCycleLines);
  EXPECT_GE(Dates(tool.OwnSet()).back(), s.pane.view.LastVisibleDate());
}

struct DateFiles : TimeTools {
  void Options(const std::string& file) {
    Desk("[DateFileOptions]\nShowLabels=1\nDatafilename=" + file + "\n");
  }
};

TEST_F(DateFiles, APictureCommentsAndABadLine) {
  root.Write("Dates/moons.txt",
             "' full moons\r\n\r\nmm/dd/yyyy\r\n01/15/2024, Full moon\r\n"
             "'02/14/2024, hidden\r\n13/40/2024 nonsense\r\n03/29/2099 out of range\r\n");
  Options(root / "Dates/moons.txt");
  SpyPane s(40);
  TDateFileTool tool(s);
  Click(s, tool, 3);
  Click(s, tool, 3);
  ASSERT_EQ(tool.State, tsFinished);
  const auto* group = dynamic_cast<const TLineSet*>(Last(s));
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->GetItem(0)->Date1(), EncodeDate(2024, 1, 15));
  EXPECT_EQ(group->GetItem(0)->Text, "Full moon");
  EXPECT_EQ(group->GetItem(0)->LabelType, ltDateText);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  // The first line that did not read, by its number in the file.
  EXPECT_EQ(prompt.Messages[0].Text,
            std::string(kCouldNotImportDates) + ": line 6: \"13/40/2024\" is not a date.");
}

TEST_F(DateFiles, MissingFilesDrawNothingAndOldPathsFindTheDatesFolder) {
  for (const char* stored : {"", "/nowhere/dates.txt"}) {
    Options(stored);
    SpyPane s(40);
    TDateFileTool tool(s);
    Click(s, tool, 3);
    EXPECT_EQ(tool.State, tsFirstClick) << stored;
    EXPECT_EQ(s.Root().Count(), 0) << stored;
    EXPECT_EQ(prompt.Messages.back().Text, std::string("Unable to open \"") + stored + "\"");
  }
  root.Write("Dates/Eclipses.geo", "2024-01-10 eclipse\n");
  Options("C:\\VX\\Dates\\Eclipses.geo");
  SpyPane s(40);
  TDateFileTool tool(s);
  Click(s, tool, 3);
  EXPECT_EQ(tool.State, tsSecondClick);
}

TEST(DatePictures, ReadTheirFieldsAndRefuseWhatDoesNotFit) {
  struct Case {
    const char* picture;
    const char* text;
    double expected;  // 0: refused
  } cases[] = {
      {"mm/dd/yyyy", "01/15/2024", EncodeDate(2024, 1, 15)},
      {"m/d/yy", "1/5/24", EncodeDate(2024, 1, 5)},
      {"m/d/yy", "1/5/99", EncodeDate(1999, 1, 5)},
      {"m/d/yy", "1/5/26", EncodeDate(2026, 1, 5)},  // next year
      {"m/d/yy", "1/5/27", EncodeDate(1927, 1, 5)},
      {"dd-mmm-yy", "15-Mar-74", EncodeDate(1974, 3, 15)},
      {"dd.mm.yyyy", "15-01-2024", EncodeDate(2024, 1, 15)},
      {"dd-mmm-yyyy", "15-JAN-2024", EncodeDate(2024, 1, 15)},
      {"YYYYMMDD", "20240115", EncodeDate(2024, 1, 15)},
      {"mm/dd/yyyy", "02/30/2024", 0},  // no such day
      {"mm/dd/yyyy", "01/15/2024x", 0},
      {"mm/dd/yyyy", "", 0},
  };
  for (const Case& c : cases) {
    const auto d = ParseDatePicture(c.picture, c.text, 2025);
    if (c.expected == 0)
      EXPECT_FALSE(d) << c.picture << " " << c.text;
    else
      EXPECT_EQ(d.value_or(-1), c.expected) << c.picture << " " << c.text;
  }
  EXPECT_EQ(ParsePlainDate("2024-01-15").value_or(0), EncodeDate(2024, 1, 15));
  EXPECT_EQ(ParsePlainDate("1/15/2024").value_or(0), EncodeDate(2024, 1, 15));
  EXPECT_FALSE(ParsePlainDate("15.01.2024"));  // would be the locale's: refused
  EXPECT_FALSE(ParsePlainDate("12/11/10"));
}

}  // namespace
}  // namespace vx
