#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"
#include "core/dates/MktHours.h"
#include "core/dates/HolidayList.h"

namespace vx {

using namespace vx;
namespace fs = std::filesystem;

namespace {
double Time(int h, int m) { return *TryEncodeTime(h, m); }

// The market hours come back to the root's file after each test.
using MarketHours = GlobalsTest;
}  // namespace

TEST(HolidayList, LinesOfYyyymmdd) {
  // Written with CR LF and out of order, a blank line between; one line carries further text,
  // which makes it no holiday and is named.
  TempDir tmp;
  const auto path = tmp.Write("Holidays.Vx", "20030704\r\n20021225\r\n\r\n20030101 New Year\r\n");
  std::string reported;
  THolidayList list(path, [&](const std::string& m) { reported = m; });
  EXPECT_EQ(reported, "The holiday list \"" + path +
                          "\" has lines that are no dates; no day is taken for a holiday from "
                          "them:" +
                          MessageLineBreak +
                          "line 4: \"20030101 New Year\" is not a date of eight digits (yyyymmdd)");
  EXPECT_TRUE(list.IsHoliday(EncodeDate(2002, 12, 25) + 0.4));
  EXPECT_TRUE(list.IsHoliday(EncodeDate(2003, 7, 4)));
  EXPECT_FALSE(list.IsHoliday(EncodeDate(2003, 1, 1)));
  EXPECT_FALSE(list.IsHoliday(EncodeDate(2002, 12, 24)));

  reported.clear();
  THolidayList good(tmp.Write("Good.Vx",
                              "\xEF\xBB\xBF"
                              "20021225\n20030704"),
                    [&](const std::string& m) { reported = m; });
  EXPECT_EQ(reported, "");  // a byte-order mark and no line end at the end are no faults
  EXPECT_EQ(good.Lines(), (std::vector<std::string>{"20021225", "20030704"}));

  THolidayList missing("/nonexistent/Holidays.Vx", [&](const std::string& m) { reported = m; });
  EXPECT_EQ(reported, "Unable to load Holidays file." + MessageLineBreak +
                          "Cannot open \"/nonexistent/Holidays.Vx\": No such file or directory." +
                          MessageLineBreak + "No day is taken for a holiday.");
  EXPECT_FALSE(missing.IsHoliday(EncodeDate(2002, 12, 25)));
}

// Each line that is no date is named with the file, its number and why, and left out; the dates
// around it are taken. A file that cannot be read is named with the reason, and no day is a
// holiday.
TEST(HolidayList, WhatIsNoHolidayListIsNamed) {
  TempDir tmp;
  const std::string file = tmp.File("Holidays.Vx");
  const std::string linesLeftOut =
      "The holiday list \"" + file +
      "\" has lines that are no dates; no day is taken for a holiday from them:" + MessageLineBreak;
  const std::string unreadable = "Unable to load Holidays file." + MessageLineBreak;
  const std::string noHoliday = "." + MessageLineBreak + "No day is taken for a holiday.";
  struct Case {
    const char* What;
    std::function<void()> Lay;
    std::string Said;
    bool DatesAroundTaken;
  } cases[] = {
      {"seven digits", [&] { tmp.Write("Holidays.Vx", "20021225\n2003070\n20030704\n"); },
       linesLeftOut + "line 2: \"2003070\" is not a date of eight digits (yyyymmdd)", true},
      {"letters", [&] { tmp.Write("Holidays.Vx", "20021225\r\n2003o7O4\r\n20030704\r\n"); },
       linesLeftOut + "line 2: \"2003o7O4\" is not a date of eight digits (yyyymmdd)", true},
      {"binary junk",
       [&] {
         static const char junk[] =
             "20021225\n\x7F"
             "ELF\x02\x01\0\0\n20030704\n";
         tmp.Write("Holidays.Vx", std::string(junk, sizeof junk - 1));
       },
       linesLeftOut + "line 2: holds bytes that are no text", true},
      {"no day", [&] { tmp.Write("Holidays.Vx", "20021225\n20030230\n20030704\n"); },
       linesLeftOut + "line 2: \"20030230\" is no day", true},
      {"a long line cut",
       [&] { tmp.Write("Holidays.Vx", "20021225\n" + std::string(60, '9') + "\n20030704\n"); },
       linesLeftOut + "line 2: \"" + std::string(40, '9') +
           "...\" is not a date of eight digits (yyyymmdd)",
       true},
      {"many bad lines",
       [&] {
         std::string text = "20021225\n";
         for (int i = 0; i < 12; ++i) text += "x\n";
         tmp.Write("Holidays.Vx", text + "20030704\n");
       },
       [&] {
         std::string said = linesLeftOut;
         for (int i = 2; i <= 11; ++i)
           said += "line " + std::to_string(i) +
                   ": \"x\" is not a date of eight digits (yyyymmdd)" +
                   (i < 11 ? MessageLineBreak : "");
         return said + MessageLineBreak + "and 2 more lines that are no dates";
       }(),
       true},
      {"none", [&] { std::filesystem::remove_all(file); },
       unreadable + "Cannot open \"" + file + "\": No such file or directory" + noHoliday, false},
      {"a folder in its place", [&] { std::filesystem::create_directory(file); },
       unreadable + "Cannot read \"" + file + "\": Is a directory" + noHoliday, false},
      {"a link to itself",
       [&] {
         std::filesystem::remove_all(file);
         std::filesystem::create_symlink(file, file);
       },
       unreadable + "Cannot open \"" + file + "\": Too many levels of symbolic links" + noHoliday,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::filesystem::remove_all(file);
    c.Lay();
    std::vector<std::string> said;
    THolidayList list(file, [&](const std::string& m) { said.push_back(m); });
    EXPECT_EQ(said, std::vector<std::string>{c.Said});
    EXPECT_EQ(list.IsHoliday(EncodeDate(2002, 12, 25)), c.DatesAroundTaken);
    EXPECT_EQ(list.IsHoliday(EncodeDate(2003, 7, 4)), c.DatesAroundTaken);
  }
  // A file this user may not read (the administrator reads every file).
  if (::geteuid() != 0) {
    tmp.Write("Closed.Vx", "20021225\n");
    ::chmod(tmp.File("Closed.Vx").c_str(), 0);
    std::string said;
    THolidayList closed(tmp.File("Closed.Vx"), [&](const std::string& m) { said = m; });
    EXPECT_EQ(said, unreadable + "Cannot open \"" + tmp.File("Closed.Vx") +
                        "\": Permission denied" + noHoliday);
  }
}

TEST_F(MarketHours, SymbolPatterns) {
  struct Case {
    const char* pattern;
    const char* symbol;
    bool match;
  };
  const Case cases[] = {
      {"ES#*", "ES1.X", true},    {"ES#*", "ES9", true},      {"ES?", "ESH5", true},
      {"ES#*.X", "ES1.X", true},  {"ES#*.X", "ES12.X", true}, {"ES#*.X", "ES1", false},
      {"ES#*.X", "ES1.Y", false}, {"ES#", "es9", false},      {"ES#", "ESZ", false},
      {"ESH5", "ES", false},      {"", "ANY", true},          {"A.*", "A.B", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchSymbolPattern(c.pattern, c.symbol), c.match) << c.pattern << " " << c.symbol;
  EXPECT_TRUE(MatchVendorPatterns("CQG:NQ#,CQG:ES#*", "CQG", "ES5"));
  EXPECT_FALSE(MatchVendorPatterns("DTN:ES#*", "CQG", "ES5"));
}

TEST_F(MarketHours, SplittingHelpers) {
  std::string a, b;
  SplitAtFirst("a:b:c", ':', a, b);
  EXPECT_EQ(a + "|" + b, "a|b:c");
  SplitAtFirst("abc", ':', a, b);
  EXPECT_EQ(a + "|" + b, "abc|");
  SplitBraceGroup("x{[1]}{[2]}", a, b);
  EXPECT_EQ(a + "|" + b, "[1]|{[2]}");
  SplitBracketItem("no marks", a, b);
  EXPECT_EQ(a + "|" + b, "|");
  SplitBraceGroup("}x{[1]}", a, b);  // a stray closing mark first: nothing inside, the rest read on
  EXPECT_EQ(a + "|" + b, "|x{[1]}");
  double open = -1, close = -1;
  EXPECT_TRUE(ParseSessionTimes("} {[09:30,16:00,1]}", 1, open, close));
  EXPECT_NEAR(open, Time(9, 30), 1e-9);
}

TEST_F(MarketHours, UpwardSearchOfABlock) {
  SetMarketHoursLines({
      "=ignored by the second block",
      ":DTN:IBM",
      "=  {[09:30,16:15,1]}",
      "20030101X{[09:30,16:00,1]}",
      "20030704H",
      "20031126P{[09:30,14:00,1]}",
      "20031128P",
      "20031224P{[09:30,13:00,1]}",
      ":cqg:ES#*,DTN:SP",
  });
  struct Case {
    int y, m, d;
    bool closed;
    double open, close;
  };
  const Case cases[] = {
      {2003, 7, 4, true, 0, 0},                         // holiday line for the day
      {2003, 6, 5, false, Time(9, 30), Time(16, 0)},    // dated schedule in force
      {2002, 6, 5, false, Time(9, 30), Time(16, 15)},   // before it: the default line
      {2003, 12, 24, false, Time(9, 30), Time(13, 0)},  // partial day with its schedule
      {2003, 12, 1, false, Time(9, 30), Time(16, 0)},   // partial schedules serve no full day
  };
  for (const auto& c : cases) {
    bool closed = false;
    double open = 0, close = 0;
    ASSERT_TRUE(GetTradingTimes("CQG", "ES1.X", 1, EncodeDate(c.y, c.m, c.d), closed, open, close));
    EXPECT_EQ(closed, c.closed) << c.y << c.m << c.d;
    EXPECT_NEAR(open, c.open, 1e-9);
    EXPECT_NEAR(close, c.close, 1e-9);
  }
  // A partial day without a schedule takes the latest earlier partial day's schedule.
  bool closed = false;
  double open = -1, close = -1;
  ASSERT_TRUE(GetTradingTimes("cqg", "ES1.X", 1, EncodeDate(2003, 11, 28), closed, open, close));
  EXPECT_FALSE(closed);
  EXPECT_NEAR(close, Time(14, 0), 1e-9);

  // Session without an item, weekend, unknown vendor.
  open = close = -1;
  ASSERT_TRUE(GetTradingTimes("CQG", "ES1.X", 2, EncodeDate(2003, 6, 5), closed, open, close));
  EXPECT_EQ(open, -1);
  EXPECT_EQ(close, -1);
  closed = false;
  EXPECT_TRUE(GetTradingTimes("CQG", "ES1.X", 1, EncodeDate(2003, 6, 7), closed, open, close));
  EXPECT_TRUE(closed);
  EXPECT_FALSE(GetTradingTimes("XYZ", "ES1.X", 1, EncodeDate(2003, 6, 5), closed, open, close));
  EXPECT_FALSE(GetTradingTimes("CQG", "NQ1", 1, EncodeDate(2003, 6, 5), closed, open, close));
}

TEST_F(MarketHours, DamagedFileAndMissingFile) {
  SetMarketHoursLines({"=  {[09:30,16:15,1]}", "2003O1O1X{[09:30,16:00,1]}", ":CQG:ES"});
  bool closed = false;
  double open = 0, close = 0;
  EXPECT_FALSE(GetTradingTimes("CQG", "ES", 1, EncodeDate(2003, 6, 5), closed, open, close));

  TempDir tmp;
  const auto path = tmp.Write("mkthours.inf", "=  {[08:00,15:00,1]}\r\n:cqg:ES\r\n");
  SetMarketHoursFile(path);
  EXPECT_TRUE(GetTradingTimes("CQG", "ES", 1, EncodeDate(2003, 6, 5), closed, open, close));
  EXPECT_NEAR(open, Time(8, 0), 1e-9);
  SetMarketHoursFile("/nonexistent/mkthours.inf");
  EXPECT_THROW(GetTradingTimes("CQG", "ES", 1, EncodeDate(2003, 6, 5), closed, open, close),
               std::runtime_error);
  // A named pipe in its place is refused, never waited for.
  ASSERT_EQ(::mkfifo(tmp.File("pipe.inf").c_str(), 0644), 0);
  SetMarketHoursFile(tmp.File("pipe.inf"));
  EXPECT_THROW(GetTradingTimes("CQG", "ES", 1, EncodeDate(2003, 6, 5), closed, open, close),
               std::runtime_error);
  EXPECT_TRUE(GetTradingTimes("CQG", "ES", 1, EncodeDate(2003, 6, 7), closed, open, close));
}

TEST_F(MarketHours, FilesOfTheRoot) {
  // The holiday list lies in the root, the market hours file in the root's bin folder (its case
  // as the file system has it).
  TestRoot root;
  TScriptedPrompt prompt;
  root.Write("Holidays.Vx", "20021225\r\n");
  root.Write("bin/MKTHOURS.INF", "=  {[08:00,15:00,1]}\r\n:cqg:ES\r\n");
  LoadHolidayList();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_TRUE(HolidayList().IsHoliday(EncodeDate(2002, 12, 25)));

  SetMarketHoursFile("");
  bool closed = true;
  double open = 0, close = 0;
  EXPECT_TRUE(GetTradingTimes("CQG", "ES", 1, EncodeDate(2003, 6, 5), closed, open, close));
  EXPECT_FALSE(closed);
  EXPECT_NEAR(close, Time(15, 0), 1e-9);
  ResetMarketHoursLines();

  fs::remove(root.File("Holidays.Vx"));
  LoadHolidayList();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unable to load Holidays file." + MessageLineBreak +
                                         "Cannot open \"" + root.File("Holidays.Vx") +
                                         "\": No such file or directory." + MessageLineBreak +
                                         "No day is taken for a holiday.");
  EXPECT_FALSE(HolidayList().IsHoliday(EncodeDate(2002, 12, 25)));
}

// A root laid out apart from the programs has no bin folder: the hours installed beside the
// programs serve it; a root's own file always wins, and with neither the root's path is named.
TEST(MarketHoursFile, RootsOwnElseBesideTheProgram) {
  TempDir root, elsewhere, programs;
  programs.Write("mkthours.inf", ":ALL:*\r\n");
  elsewhere.Write("VX.INI", "");
  root.Write("BIN/MktHours.inf", ":OWN:*\r\n");
  struct {
    const char* name;
    std::string root, programFolder, expected;
  } cases[] = {
      {"the root's own, in its case", root.Str(), programs.Str(), root.File("BIN/MktHours.inf")},
      {"beside the programs", elsewhere.Str(), programs.Str(), programs.File("mkthours.inf")},
      {"neither", elsewhere.Str(), elsewhere.Str(), elsewhere.File("bin/mkthours.inf")},
      {"program folder unknown", elsewhere.Str(), "", elsewhere.File("bin/mkthours.inf")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindMarketHoursFile(c.root, c.programFolder), c.expected) << c.name;
}

}  // namespace vx
