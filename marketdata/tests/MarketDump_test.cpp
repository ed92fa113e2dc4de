// What mktdump prints of a text data file: the bars on its output, and the lines that were no
// bars on its error stream, in the words a chart window uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "marketdata/dump/MarketDump.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace {

constexpr const char* kEveryColumn = "op = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\nvol = 6\r\n";

// What mktdump prints of ES.txt holding Text (comma-separated, a heading line, MM/DD/CCYY
// dates, the price columns given): its output and its error stream.
std::pair<std::string, std::string> DumpEsText(TempDir& tmp, const std::string& text,
                                               const std::string& columns = kEveryColumn,
                                               int status = 0) {
  tmp.Write("ES.inf", "delimit = ,\r\nskip = 1\r\ndt = 1\r\n" + columns +
                          "dtformat = MM_DD_CCYY\r\next = txt\r\n");
  tmp.Write("ES.txt", text);
  char *outText = nullptr, *errText = nullptr;
  size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outText, &outSize);
  std::FILE* err = open_memstream(&errText, &errSize);
  EXPECT_TRUE(out && err);
  if (!out || !err) return {};
  EXPECT_EQ(DumpMarketFile("TXT", tmp.Path().c_str(), "ES", nullptr, out, err), status);
  std::fclose(out);
  std::fclose(err);
  std::pair<std::string, std::string> dumped{std::string(outText, outSize),
                                             std::string(errText, errSize)};
  std::free(outText);
  std::free(errText);
  return dumped;
}

}  // namespace

TEST(MarketDump, LinesThatAreNoBarsAreToldOnTheErrorStream) {
  const std::string head = "Date,Open,High,Low,Close,Volume\n";
  const std::string bar0 = "01/03/2001,100,102,99,101,1200",
                    bar1 = "01/04/2001,101,103,100,102,1200",
                    bar2 = "01/05/2001,102,104,101,103,1200";
  struct Case {
    const char* Name;
    std::string Text;
    int Bars;
    std::string Told;  // after "N line(s) of " and the file
  } cases[] = {
      {"sound", head + bar0 + "\n" + bar1 + "\n" + bar2 + "\n", 3, ""},
      {"one damaged", head + bar0 + "\n" + bar1 + "\nrubbish\n" + bar2 + "\n", 3,
       " could not be read and was left out (line 4).\n"},
      {"two damaged", head + bar0 + "\nrubbish\n" + bar1 + "\n01/05/2001,n/a\n" + bar2, 3,
       " could not be read and were left out (lines 3 and 5).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir tmp;
    const auto [printed, told] = DumpEsText(tmp, c.Text);
    EXPECT_EQ(printed.rfind("result " + std::to_string(c.Bars) + "\n", 0), 0u) << printed;
    const std::string lines =
        c.Told.find("was") != std::string::npos ? "1 line of " : "2 lines of ";
    EXPECT_EQ(told, c.Told.empty() ? "" : lines + tmp.Path() + "/ES" + c.Told);
  }
}

// A file of which no line is a bar is refused, as a chart refuses it: nothing is printed but the
// open's result and its info, and the file and why go to the error stream with status 1. A
// close column empty on every line printed its lines left out and ended with 0.
TEST(MarketDump, AFileOfNoBarIsRefusedWithWhy) {
  const std::string head = "Date,Open,High,Low,Close,Volume\n";
  const struct {
    const char* Name;
    std::string Text;
    std::string Told;  // after the file's path
  } cases[] = {
      {"an empty close column",
       head + "01/23/2020,3315.77,3326.88,3301.87,,3764860000\n" +
           "01/24/2020,3333.10,3333.18,3281.53,,3707130000\n",
       "\" holds no bar that could be read: 2 lines of ES could not be read and were left out "
       "(lines 2 and 3).\n"},
      {"its heading alone", head, "\" holds no bar that could be read.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir tmp;
    const auto [printed, told] = DumpEsText(tmp, c.Text, kEveryColumn, 1);
    EXPECT_EQ(printed.rfind("result 0\n", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 8) << printed;
    EXPECT_EQ(told, "The data file \"" + tmp.Path() + "/ES" + c.Told);
  }
}

// Lines out of date order and dates written twice are told as the lines that do not read are, each
// with its reason; the bars printed are those kept.
TEST(MarketDump, LinesLeftOutAreToldWithTheirReasons) {
  const std::string head = "Date,Open,High,Low,Close,Volume\n";
  auto bar = [](int day, int close) {
    return "01/0" + std::to_string(day) + "/2001,100,110,90," + std::to_string(close) + ",1200\n";
  };
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<int> Closes;  // of the bars printed
    std::string Lines;        // before the file
    std::string Told;         // after the file
  } cases[] = {
      {"out of order",
       head + bar(3, 101) + bar(5, 102) + bar(4, 103) + bar(6, 104),
       {101, 102, 104},
       "1 line of ",
       " was out of date order and was left out (line 4).\n"},
      {"written twice",
       head + bar(3, 101) + bar(3, 102) + bar(4, 103),
       {101, 103},
       "1 line of ",
       " repeated a date already read and was left out (line 3).\n"},
      {"all three",
       head + bar(3, 101) + bar(5, 102) + bar(4, 103) + bar(5, 104) + "rubbish\n" + bar(6, 105) +
           bar(2, 106),
       {101, 102, 105},
       "4 lines of ",
       " were left out: 2 out of date order (lines 4 and 8), 1 repeating a date already read "
       "(line 5) and 1 that could not be read (line 6).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir tmp;
    const auto [printed, told] = DumpEsText(tmp, c.Text);
    EXPECT_EQ(printed.rfind("result " + std::to_string(c.Closes.size()) + "\n", 0), 0u) << printed;
    for (int close : c.Closes)
      EXPECT_NE(printed.find(" 110 90 " + std::to_string(close) + " 1200 0\n"), std::string::npos)
          << close << "\n"
          << printed;
    EXPECT_EQ(told, c.Lines + tmp.Path() + "/ES" + c.Told);
  }
}

// The bars are printed as a chart takes them: a price the file does not give is taken from
// those it gives, never printed as 0; a file without closes prints no bar, and why, as a chart
// refuses it.
TEST(MarketDump, PricesAFileDoesNotGiveAreNeverZero) {
  const std::string lines = "Date,x,y\n04/16/2020,2806.51,2761.54\n04/17/2020,2879.22,2830.88\n";
  struct Case {
    const char* Name;
    std::string Columns;
    std::vector<std::string> Bars;  // open high low close, as printed
    std::string Told;               // on the error stream, after the file's path
  } cases[] = {
      {"closes alone", "cl = 2\r\n", {"2806.51 2806.51 2806.51 2806.51", "2879.22 2879.22 2879.22 2879.22"}, ""},
      {"opens and closes", "op = 3\r\ncl = 2\r\n",
       {"2761.54 2806.51 2761.54 2806.51", "2830.88 2879.22 2830.88 2879.22"}, ""},
      {"highs and lows", "hi = 2\r\nlo = 3\r\n", {},
       "\" gives no closes (its fields are the date, high and low): a chart stands on its closes, "
       "so its bars are not read.\n"},
      {"highs alone", "hi = 2\r\n", {},
       "\" gives no closes (its fields are the date and high): a chart stands on its closes, so "
       "its bars are not read.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir tmp;
    const auto [printed, told] = DumpEsText(tmp, lines, c.Columns, c.Told.empty() ? 0 : 1);
    for (const std::string& bar : c.Bars)
      EXPECT_NE(printed.find(" " + bar + " 0 0\n"), std::string::npos) << bar << "\n" << printed;
    const std::size_t barLines = std::count(printed.begin(), printed.end(), '\n') - 8;
    EXPECT_EQ(barLines, c.Bars.size()) << printed;
    EXPECT_EQ(told, c.Told.empty() ? "" : "The data file \"" + tmp.Path() + "/ES" + c.Told);
  }
}

}  // namespace vx
