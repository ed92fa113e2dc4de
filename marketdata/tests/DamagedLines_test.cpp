// Lines whose fields do not all read are no bars, in every text layout: a file whose copy stopped
// in the middle of its last line, a line of rubbish, a price that is no number. The reader passes
// them over and tells how many there were and where.
#include <gtest/gtest.h>

#include <string>

#include "marketdata/tests/TextFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace mkttest;

namespace {

struct Layout {
  const char* name;
  const char* type;
  const char* file;  // written
  const char* item;  // opened
  std::string head;  // lines before the bars
  // Bar n (0, 1, 2) of the file: a line without its line end.
  std::string (*line)(int n);
};

std::string Price(int n, double base) { return std::to_string(base + n).substr(0, 6); }

const Layout kLayouts[] = {
    {"TXT", "TXT", "ES.txt", "ES", "Date,Open,High,Low,Close,Volume\n",
     [](int n) {
       return "01/0" + std::to_string(3 + n) + "/2001," + Price(n, 100) + "," + Price(n, 102) +
              "," + Price(n, 99) + "," + Price(n, 101) + ",1200";
     }},
    {"CSF", "CSF", "IBM.csf", "IBM.csf", "",
     [](int n) {
       return "01010" + std::to_string(3 + n) + "," + Price(n, 100) + "," + Price(n, 102) + "," +
              Price(n, 99) + "," + Price(n, 101) + ",1200,300";
     }},
    {"CQG daily", "CQG", "IBM.csv", "IBM", "IBM,D\nDate,x,O,H,L,C,V,OI\n",
     [](int n) {
       return "01/0" + std::to_string(3 + n) + "/2001,x," + Price(n, 100) + "," +
              Price(n, 102) + "," + Price(n, 99) + "," + Price(n, 101) + ",1200,300";
     }},
    {"QLK intraday", "QLK", "ES.csv", "ES", "ES,5,FormatCode=2\nDate,Time,O,H,L,C,V\n",
     [](int n) {
       return "01/05/2001,09:3" + std::to_string(n) + "," + Price(n, 100) + "," +
              Price(n, 102) + "," + Price(n, 99) + "," + Price(n, 101) + ",1200";
     }},
    {"VXI", "VXI", "ES.vxi", "ES.vxi", "min = 5\nticks = 0\nDate Time O H L C V\n",
     [](int n) {
       return "1010105 093" + std::to_string(n) + " " + Price(n, 100) + " " + Price(n, 102) +
              " " + Price(n, 99) + " " + Price(n, 101) + " 1200";
     }},
    {"CAN", "CAN", "ES.can", "ES.can", "min = 5\n",
     [](int n) {
       return "01 05 2001 09:3" + std::to_string(n) + " X " + Price(n, 100) + " " +
              Price(n, 102) + " " + Price(n, 99) + " " + Price(n, 101);
     }},
};

int HeadLines(const Layout& l) {
  int n = 0;
  for (char c : l.head) n += c == '\n';
  return n;
}

}  // namespace

TEST(DamagedLines, AreNoBarsAndAreCountedWithTheirLineNumbers) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.name);
    const std::string bar0 = l.line(0), bar1 = l.line(1), bar2 = l.line(2);
    // How a line can fail to be a bar: cut inside or right after a field, a price that is no
    // number, a price with rubbish behind it, nothing but the date.
    const std::string damaged[] = {
        bar2.substr(0, bar2.size() / 2),
        bar2.substr(0, bar2.find_last_of(l.type == std::string("VXI") ||
                                                 l.type == std::string("CAN")
                                             ? ' '
                                             : ',')),
        bar2.substr(0, bar2.find(Price(2, 99))) + "n/a" +
            bar2.substr(bar2.find(Price(2, 99)) + Price(2, 99).size()),
        bar2.substr(0, bar2.find(Price(2, 99))) + Price(2, 99) + "x" +
            bar2.substr(bar2.find(Price(2, 99)) + Price(2, 99).size()),
    };
    for (const std::string& bad : damaged) {
      SCOPED_TRACE(bad);
      TempDir tmp;
      if (l.type == std::string("TXT")) {
        DescriptorSpec d;
        d.skip = 1;
        d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5, d.vol = 6;
        tmp.Write("ES.inf", Descriptor(d));
      }
      // The damaged line once in the middle and once as the last line, without its line end
      // as a copy that stopped leaves it.
      tmp.Write(l.file, l.head + bar0 + "\n" + bad + "\n" + bar1 + "\n" + bad);
      const ReadResult r = ReadAll(l.type, tmp.Path(), l.item);
      ASSERT_EQ(r.result, 2);
      ASSERT_EQ(r.bars.size(), 2u);
      for (const TMktBarRec& b : r.bars) {
        EXPECT_GT(b.Low, 90.0f);
        EXPECT_GT(b.Close, 90.0f);
      }
      EXPECT_FLOAT_EQ(r.bars[1].Close, 102.0f);
      EXPECT_EQ(r.skipped, 2);
      EXPECT_EQ(r.firstSkipped, HeadLines(l) + 2);
      EXPECT_EQ(r.lastSkipped, HeadLines(l) + 4);
    }
  }
}

TEST(DamagedLines, SoundFilesAndQuotedNumbers) {
  TempDir tmp;
  DescriptorSpec d;
  d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5, d.vol = 6;
  d.delimit = ";";
  tmp.Write("txtinfo.inf", Descriptor(d));
  // Blanks and quotes around a number, signs and exponents are numbers; midnight is a time.
  tmp.Write("A.txt",
            "01/04/2001; \"100.5\" ;+101;9.95e1;\"100\";1e3\n"
            "01/05/2001;-1.5;.5;-2.;0;0\n");
  const ReadResult a = ReadAll("TXT", tmp.Path(), "A");
  ASSERT_EQ(a.result, 2);
  EXPECT_EQ(a.skipped, 0);
  EXPECT_EQ(a.firstSkipped, 0);
  EXPECT_FLOAT_EQ(a.bars[0].Open, 100.5f);
  EXPECT_FLOAT_EQ(a.bars[0].Low, 99.5f);
  EXPECT_FLOAT_EQ(a.bars[0].Close, 100.0f);
  EXPECT_FLOAT_EQ(a.bars[0].Volume, 1000.0f);
  EXPECT_FLOAT_EQ(a.bars[1].Open, -1.5f);
  EXPECT_FLOAT_EQ(a.bars[1].High, 0.5f);

  DescriptorSpec t;
  t.ti = 2, t.cl = 3;
  t.dtformat = "CCYYMMDD";
  t.tiformat = "HH_MM";
  tmp.Write("T.inf", Descriptor(t));
  tmp.Write("T.txt",
            "20010105,00:00,10\n"   // midnight
            "20010105,09:3,11\n"    // minutes cut short still read as 9:03
            "20010105,09:,12\n"     // no minutes
            "20010105,9:75,13\n"    // no such minute
            "20010105,abc,14\n");
  const ReadResult tm = ReadAll("TXT", tmp.Path(), "T");
  ASSERT_EQ(tm.result, 2);
  EXPECT_FLOAT_EQ(tm.bars[0].Close, 10.0f);
  EXPECT_FLOAT_EQ(tm.bars[1].Close, 11.0f);
  EXPECT_EQ(tm.skipped, 3);
  EXPECT_EQ(tm.firstSkipped, 3);
  EXPECT_EQ(tm.lastSkipped, 5);
}

TEST(DamagedLines, ThePartReadFromTheEndPassesOverTheCutLastLine) {
  TempDir tmp;
  DescriptorSpec d;
  d.skip = 1;
  d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5;
  tmp.Write("ES.inf", Descriptor(d));
  std::string text = "Date,Open,High,Low,Close\n";
  for (int i = 1; i <= 20; ++i)
    text += "01/" + std::to_string(i) + "/2001,10,12,9," + std::to_string(10 + i) + "\n";
  text += "01/21/2001,1486";  // the download stopped here
  tmp.Write("ES.txt", text);
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpenPart("TXT", tmp.Path().c_str(), "ES", &info, mpLastBars, 5, 0), 5);
  int32_t first = 0, last = 0;
  EXPECT_EQ(MktFileSkipped(&first, &last), 1);
  EXPECT_EQ(first, 22);
  EXPECT_EQ(last, 22);
  EXPECT_EQ(MktFileSkipped(nullptr, nullptr), 1);
  TMktBarRec bar{};
  float close = 0;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(MktReadBar(&bar), 1);
    close = bar.Close;
  }
  EXPECT_EQ(MktReadBar(&bar), 0);
  EXPECT_FLOAT_EQ(close, 30.0f);
  EXPECT_FLOAT_EQ(info.HighestPrice, 12.0f);
  MktFileClose();
  EXPECT_EQ(MktFileSkipped(&first, &last), 0);  // nothing open
}

}  // namespace vx
