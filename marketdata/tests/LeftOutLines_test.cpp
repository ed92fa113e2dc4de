// Every line a text reader leaves out is counted with its reason and named by its line number:
// lines dated before the line kept before them, lines dated as it, lines that do not read. What
// the reader keeps does not change: the first line of each date, in the order of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "marketdata/tests/TextFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace mkttest;

namespace {

std::string Price(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A text layout and one of its lines: N (0 to 6) places the line in time, Serial sets its prices
// (open 100 + Serial, high 102 + Serial, low 99 + Serial, close 101 + Serial).
struct Layout {
  const char* name;
  const char* type;
  const char* file;  // written
  const char* item;  // opened
  std::string head;  // lines before the bars
  std::string (*line)(int n, int serial);
};

std::string Ohlc(int s, char sep) {
  return Price(100 + s) + sep + Price(102 + s) + sep + Price(99 + s) + sep + Price(101 + s);
}

const Layout kLayouts[] = {
    {"TXT", "TXT", "ES.txt", "ES", "Date,Open,High,Low,Close,Volume\n",
     [](int n, int s) {
       return "01/0" + std::to_string(3 + n) + "/2001," + Ohlc(s, ',') + ",1200";
     }},
    {"CSF", "CSF", "IBM.csf", "IBM.csf", "",
     [](int n, int s) {
       return "01010" + std::to_string(3 + n) + "," + Ohlc(s, ',') + ",1200,300";
     }},
    {"CQG daily", "CQG", "IBM.csv", "IBM", "IBM,D\nDate,x,O,H,L,C,V,OI\n",
     [](int n, int s) {
       return "01/0" + std::to_string(3 + n) + "/2001,x," + Ohlc(s, ',') + ",1200,300";
     }},
    {"QLK intraday", "QLK", "ES.csv", "ES", "ES,5,FormatCode=2\nDate,Time,O,H,L,C,V\n",
     [](int n, int s) {
       return "01/05/2001,09:3" + std::to_string(n) + "," + Ohlc(s, ',') + ",1200";
     }},
    {"VXI", "VXI", "ES.vxi", "ES.vxi", "min = 5\nticks = 0\nDate Time O H L C V\n",
     [](int n, int s) { return "1010105 093" + std::to_string(n) + " " + Ohlc(s, ' ') + " 1200"; }},
    {"CAN", "CAN", "ES.can", "ES.can", "min = 5\n",
     [](int n, int s) { return "01 05 2001 09:3" + std::to_string(n) + " X " + Ohlc(s, ' '); }},
};

constexpr int kRubbish = -1;  // a line that does not read

int HeadLines(const std::string& head) {
  int n = 0;
  for (char c : head) n += c == '\n';
  return n;
}

void WriteDescriptorFor(const Layout& l, TempDir& tmp) {
  if (std::string(l.type) != "TXT") return;
  DescriptorSpec d;
  d.skip = 1;
  d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5, d.vol = 6;
  tmp.Write("ES.inf", Descriptor(d));
}

// The file's text: the head, then one line for each place (kRubbish: a line of rubbish); the
// prices of a line are those of its position in the list.
std::string FileText(const Layout& l, const std::vector<int>& places) {
  std::string text = l.head;
  for (std::size_t i = 0; i < places.size(); ++i)
    text += (places[i] == kRubbish ? std::string("not a bar at all") : l.line(places[i], int(i))) +
            "\n";
  return text;
}

// Lines counted from the first line after the head.
struct Told {
  int count = 0;
  std::vector<int> first;
};

ReadResult::LeftOut InFile(const Told& t, int head) {
  ReadResult::LeftOut l;
  l.count = t.count;
  for (int line : t.first) l.first.push_back(line + head);
  return l;
}

}  // namespace

TEST(LeftOutLines, EveryLineLeftOutIsCountedWithItsReasonInEveryLayout) {
  struct Case {
    const char* name;
    std::vector<int> places;  // the lines' places in time, in file order
    std::vector<int> kept;    // the positions (from 0) of the lines that are bars
    Told outOfOrder, repeated, unreadable;
  } cases[] = {
      {"sound", {0, 1, 2, 3}, {0, 1, 2, 3}, {}, {}, {}},
      {"two dates out of order", {0, 1, 3, 2, 4, 1, 5}, {0, 1, 2, 4, 6}, {2, {4, 6}}, {}, {}},
      {"a date written twice", {0, 1, 1, 2}, {0, 1, 3}, {}, {1, {3}}, {}},
      {"a line that cannot be read", {0, kRubbish, 1}, {0, 2}, {}, {}, {1, {2}}},
      {"the last day written again and again", {0, 1, 2, 2, 2}, {0, 1, 2}, {}, {2, {4, 5}}, {}},
      {"a late day early on", {0, 6, 1, 2, 3, 4, 5}, {0, 1}, {5, {3, 4, 5}}, {}, {}},
      {"all three",
       {0, 2, 1, 2, kRubbish, 3, 2, 4, kRubbish, 5},
       {0, 1, 5, 7, 9},
       {2, {3, 7}},
       {1, {4}},
       {2, {5, 9}}},
      {"rubbish first, then backwards",
       {kRubbish, 5, 4, 3, 6, 6},
       {1, 4},
       {2, {3, 4}},
       {1, {6}},
       {1, {1}}},
  };
  for (const Layout& l : kLayouts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(l.name) + ", " + c.name);
      TempDir tmp;
      WriteDescriptorFor(l, tmp);
      tmp.Write(l.file, FileText(l, c.places));
      const ReadResult r = ReadAll(l.type, tmp.Path(), l.item);
      // What is kept: the first line of each date, in file order, with its own prices.
      ASSERT_EQ(r.result, int32_t(c.kept.size()));
      ASSERT_EQ(r.bars.size(), c.kept.size());
      for (std::size_t k = 0; k < c.kept.size(); ++k) {
        EXPECT_FLOAT_EQ(r.bars[k].Close, 101.0f + float(c.kept[k])) << k;
        EXPECT_FLOAT_EQ(r.bars[k].Open, 100.0f + float(c.kept[k])) << k;
        if (k > 0) {
          EXPECT_GT(r.bars[k].DateTime, r.bars[k - 1].DateTime) << k;
        }
      }
      const int head = HeadLines(l.head);
      EXPECT_EQ(r.leftOut[mloOutOfOrder], InFile(c.outOfOrder, head));
      EXPECT_EQ(r.leftOut[mloRepeatedDate], InFile(c.repeated, head));
      EXPECT_EQ(r.leftOut[mloUnreadable], InFile(c.unreadable, head));
      // The older call still counts the lines that do not read, and only them.
      EXPECT_EQ(r.skipped, c.unreadable.count);
    }
  }
}

// The reasons as the call gives them: a place past the three named lines or past the count is 0,
// an unknown reason and a closed file give none.
TEST(LeftOutLines, TheCallNamesTheFirstThreeLines) {
  TempDir tmp;
  WriteDescriptorFor(kLayouts[0], tmp);
  tmp.Write("ES.txt", FileText(kLayouts[0], {6, 0, 1, 2, 3, 4, 5, 6}));
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("TXT", tmp.Path().c_str(), "ES", &info), 1);
  int32_t lines[5] = {-1, -1, -1, -1, -1};
  EXPECT_EQ(MktFileLeftOut(mloOutOfOrder, lines, 5), 6);
  EXPECT_EQ(std::vector<int32_t>(lines, lines + 5), (std::vector<int32_t>{3, 4, 5, 0, 0}));
  int32_t one = -1;
  EXPECT_EQ(MktFileLeftOut(mloRepeatedDate, &one, 1), 1);
  EXPECT_EQ(one, 9);
  EXPECT_EQ(MktFileLeftOut(mloUnreadable, lines, 5), 0);
  EXPECT_EQ(std::vector<int32_t>(lines, lines + 5), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(MktFileLeftOut(mloOutOfOrder, nullptr, 3), 6);
  EXPECT_EQ(MktFileLeftOut(mloCount, lines, 5), 0);
  EXPECT_EQ(MktFileLeftOut(-1, lines, 5), 0);
  MktFileClose();
  EXPECT_EQ(MktFileLeftOut(mloOutOfOrder, lines, 5), 0);  // nothing open
}

// A tick file keeps every line, its times repeated or not: nothing is left out for its dates.
TEST(LeftOutLines, TickFilesKeepEveryLine) {
  TempDir tmp;
  tmp.Write("ES.vxt",
            "min = 0\nticks = 1\nDate Time O H L C V\n"
            "1010105 0930 100 100 100 100 1\n"
            "1010105 0930 101 101 101 101 1\n"
            "1010105 0929 102 102 102 102 1\n");
  const ReadResult r = ReadAll("VXI", tmp.Path(), "ES.vxt");
  ASSERT_EQ(r.result, 3);
  EXPECT_EQ(r.leftOut[mloOutOfOrder].count, 0);
  EXPECT_EQ(r.leftOut[mloRepeatedDate].count, 0);
}

// A part of the file counts the lines it looked at, with their numbers in the whole file: the
// last bars found from the end, the bars from a date, the first bars.
TEST(LeftOutLines, APartCountsTheLinesItLookedAt) {
  TempDir tmp;
  DescriptorSpec d;
  d.skip = 1;
  d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5;
  tmp.Write("ES.inf", Descriptor(d));
  // 300 days of 2001 from 1 January; line 2 is the first day. At line 291 a day written twice,
  // at line 296 a day of the week before.
  std::string text = "Date,Open,High,Low,Close\n";
  auto day = [](int k) {  // k days after 1 January 2001, as MM/DD/YYYY
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0;
    while (k >= kDays[m]) k -= kDays[m++];
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/2001", m + 1, k + 1);
    return std::string(buf);
  };
  for (int k = 0; k < 300; ++k) {
    const int place = k == 289 ? 288 : k == 294 ? 287 : k;
    text += day(place) + ",10,12,9," + std::to_string(10 + k) + "\n";
  }
  tmp.Write("ES.txt", text);
  struct Case {
    const char* name;
    int32_t part, count;
    double from;
    int32_t bars;
    ReadResult::LeftOut outOfOrder, repeated;
  } cases[] = {
      {"the last 5", mpLastBars, 5, 0, 5, {1, {296}}, {1, {291}}},
      {"from a date", mpFromDate, 1 << 30, 36892.0 + 280, 18, {1, {296}}, {1, {291}}},
      {"the first 5", mpFirstBars, 5, 0, 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMktInfoRec info{};
    ASSERT_EQ(MktFileOpenPart("TXT", tmp.Path().c_str(), "ES", &info, c.part, c.count, c.from),
              c.bars);
    EXPECT_EQ(AskLeftOut(mloOutOfOrder), c.outOfOrder);
    EXPECT_EQ(AskLeftOut(mloRepeatedDate), c.repeated);
    EXPECT_EQ(AskLeftOut(mloUnreadable), ReadResult::LeftOut{});
    MktFileClose();
  }
}

// A file written day first (DD.MM.YYYY) and set up month first: the days past the 12th do not
// read, the others read as other days and most of them fall out of date order. Every line left
// out is counted; the count is that of the lines read against those kept.
TEST(LeftOutLines, AFileSetUpInTheWrongDateOrder) {
  TempDir tmp;
  DescriptorSpec d;
  d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5;
  tmp.Write("EU.inf", Descriptor(d));  // MM_DD_CCYY
  std::string text;
  // The weekdays from 2 September 2019 on (a Monday): 300 lines.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int dd = 2, mm = 9, yy = 2019, weekday = 0;      // 0 Monday
  std::vector<std::tuple<int, int, int>> written;  // year, month, day as written
  while (written.size() < 300) {
    if (weekday < 5) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%02d.%02d.%04d,10,12,9,11\n", dd, mm, yy);
      text += buf;
      written.emplace_back(yy, mm, dd);
    }
    weekday = (weekday + 1) % 7;
    const int length = kDays[mm - 1] + (mm == 2 && yy % 4 == 0 ? 1 : 0);
    if (++dd > length) {
      dd = 1;
      if (++mm > 12) mm = 1, ++yy;
    }
  }
  tmp.Write("EU.txt", text);
  // What a month-first reading makes of each line, worked out here: the day as the month.
  int unreadable = 0, outOfOrder = 0, repeated = 0, kept = 0;
  std::vector<int> firstUnreadable, firstOutOfOrder;
  std::tuple<int, int, int> last{0, 0, 0};
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto [y, m, dday] = written[i];
    const int line = int(i) + 1;
    if (dday > 12) {
      ++unreadable;
      if (firstUnreadable.size() < 3) firstUnreadable.push_back(line);
      continue;
    }
    const std::tuple<int, int, int> read{y, dday, m};
    if (kept > 0 && read < last) {
      ++outOfOrder;
      if (firstOutOfOrder.size() < 3) firstOutOfOrder.push_back(line);
    } else if (kept > 0 && read == last) {
      ++repeated;
    } else {
      ++kept;
      last = read;
    }
  }
  ASSERT_GT(outOfOrder, 3);
  ASSERT_GT(unreadable, 3);
  const ReadResult r = ReadAll("TXT", tmp.Path(), "EU");
  EXPECT_EQ(r.result, kept);
  EXPECT_EQ(r.leftOut[mloUnreadable].count, unreadable);
  EXPECT_EQ(r.leftOut[mloUnreadable].first,
            std::vector<int32_t>(firstUnreadable.begin(), firstUnreadable.end()));
  EXPECT_EQ(r.leftOut[mloOutOfOrder].count, outOfOrder);
  EXPECT_EQ(r.leftOut[mloOutOfOrder].first,
            std::vector<int32_t>(firstOutOfOrder.begin(), firstOutOfOrder.end()));
  EXPECT_EQ(r.leftOut[mloRepeatedDate].count, repeated);
  EXPECT_EQ(kept + unreadable + outOfOrder + repeated, 300);
}

// Text files written by other software: the bar lists an independent converter printed for three
// real data folders, every security one after the other (so the dates go back at each new one).
// Read as the text files they are, the reader keeps each line that comes after all the lines kept
// before it, and names every other line as out of date order or a date already read.
TEST(LeftOutLines, RealVendorTextAgreesLineByLine) {
  const char* src = std::getenv("VX_SOURCE_DIR");
  const std::string dir =
      src ? std::string(src) + "/marketdata/tests/data/metastock" : "data/metastock";
  for (const char* name : {"bbfinance", "equis_b", "stooq"}) {
    SCOPED_TRACE(name);
    std::ifstream in(dir + "/" + name + ".bars.csv", std::ios::binary);
    ASSERT_TRUE(in) << dir;
    std::stringstream whole;
    whole << in.rdbuf();
    TempDir tmp;
    DescriptorSpec d;
    d.skip = 1;
    d.dt = 2, d.ti = 3, d.op = 4, d.hi = 5, d.lo = 6, d.cl = 7, d.vol = 8, d.oi = 9;
    d.dtformat = "CCYY_MM_DD";
    d.tiformat = "HH_MM_SS";
    d.ext = "csv";
    tmp.Write("BARS.inf", Descriptor(d));
    tmp.Write("BARS.csv", whole.str());
    // The lines as the converter wrote them: date and time compared as written, the close.
    std::vector<float> keptCloses;
    int outOfOrder = 0, repeated = 0, lineNo = 1;
    std::vector<int32_t> firstOut, firstRepeated;
    std::string last, line;
    whole.seekg(0);
    std::getline(whole, line);  // the column names
    while (std::getline(whole, line)) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      std::vector<std::string> cells;
      std::stringstream ss(line);
      for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
      ASSERT_EQ(cells.size(), 9u) << line;
      const std::string when = cells[1] + " " + cells[2];  // yyyy-mm-dd hh:mm:ss sorts as text
      if (!keptCloses.empty() && when < last) {
        ++outOfOrder;
        if (firstOut.size() < 3) firstOut.push_back(lineNo);
      } else if (!keptCloses.empty() && when == last) {
        ++repeated;
        if (firstRepeated.size() < 3) firstRepeated.push_back(lineNo);
      } else {
        keptCloses.push_back(std::strtof(cells[6].c_str(), nullptr));
        last = when;
      }
    }
    const ReadResult r = ReadAll("TXT", tmp.Path(), "BARS");
    ASSERT_EQ(r.bars.size(), keptCloses.size());
    for (std::size_t k = 0; k < keptCloses.size(); ++k)
      EXPECT_FLOAT_EQ(r.bars[k].Close, keptCloses[k]) << k;
    EXPECT_EQ(r.leftOut[mloOutOfOrder], (ReadResult::LeftOut{outOfOrder, firstOut}));
    EXPECT_EQ(r.leftOut[mloRepeatedDate], (ReadResult::LeftOut{repeated, firstRepeated}));
    EXPECT_EQ(r.leftOut[mloUnreadable], ReadResult::LeftOut{});
  }
}

}  // namespace vx
