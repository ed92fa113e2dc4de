/*
 * Drives the TC2000 exports against a small server library that is found through a registry file
 * and answers from text files in a temporary folder. A test connects, chooses a chart list by
 * number, lists its items or opens a symbol, and reads bars. The callbacks gather what they are
 * given in globals, which SetUp empties. The client and the open reader outlive a single call, so
 * both are closed before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

// The exports take plain function pointers without a context argument, so the collected text has
// to live in globals.
std::vector<std::string> g_lists;
int32_t CollectList(const char* text) {
  g_lists.emplace_back(text);
  return 0;
}

std::vector<std::string> g_items;
// What CollectItem returns; a test sets it to false to see whether the listing stops.
bool g_answer = true;
bool CollectItem(const char* display, const char* key) {
  g_items.push_back(std::string(display) + "|" + key);
  return g_answer;
}

// The server folder of each test: a registry naming the stand-in, and its data files.
struct Tc2000Test : ::testing::Test {
  // Declared first and so destroyed last: the environment overrides that point into this folder go
  // away before the folder does.
  TempDir tmp;
  // Optional because the values are paths that exist only once SetUp has made the files.
  std::optional<TScopedEnv> registry, folder;

  void SetUp() override {
    // Drops a client or reader left over from an earlier test, which would otherwise answer with
    // that test's data.
    MktTC2000Close();
    MktFileClose();
    g_lists.clear();
    g_items.clear();
    g_answer = true;
    // A relative library path starts at the registry's folder.
    std::filesystem::create_symlink(TC2000_SERVER_PATH, tmp / "libserver.so");
    // The comment, the blank line, the foreign entry, the blanks around the equals sign and the
    // CRLF ending must all be tolerated for the server to be found.
    tmp.Write("automation.reg",
              "# servers\n\nOther.Thing=libnone.so\n"
              "TC2000Dev.cTC2000 = libserver.so\r\n");
    registry.emplace("VX_AUTOMATION_REGISTRY", (tmp / "automation.reg").c_str());
    folder.emplace("VX_TC2000_DIR", tmp.MakeDir("data").c_str());
    // Each row is a type number and a name. Type 9 has no wording of its own, and the 300-letter
    // name is longer than the callback's text may be.
    tmp.Write("data/chartlists.txt",
              "7,My List\r\n0,Everything\n9,Odd One\n8," + std::string(300, 'L') + "\n");
    // The number in the file name is the one given to MktTC2000SetListNumber. The lower-case acme
    // in list 3 checks that a key keeps the list's spelling while its company is still found.
    tmp.Write("data/list1.txt", "ACME\n");
    tmp.Write("data/list3.txt", "BOLT\r\nacme\nNOPRICE\n");
    tmp.Write("data/securities.txt",
              "101,ACME,Acme Corporation\n102,BOLT,Bolt Industries\n103,NOPRICE,Empty Co\n");
    // Typed by hand, out of order: the server answers newest first.
    tmp.Write("data/BOLT.txt",
              "20240103,50.25,51,50,50.75,2100\n"
              "20240102,50,51,49.5,50.5,5000\n"
              "000103,40,41,39,40.5,700\n");
  }
  void TearDown() override {
    MktFileClose();
    MktTC2000Close();
  }
};

}  // namespace

TEST_F(Tc2000Test, WithoutTheServerNothingConnects) {
  // Three ways to fail: no entry at all, an entry whose library is absent, and a library listed
  // only under another name.
  for (const std::string reg : {"", "TC2000Dev.cTC2000=libmissing.so\n", "Other=libserver.so\n"}) {
    tmp.Write("automation.reg", reg);
    EXPECT_FALSE(MktTC2000Open()) << reg;
    EXPECT_FALSE(MktTC2000Open()) << reg;  // tried again, and fails again
    // Without a connection the chart list call still answers true but delivers nothing, and the
    // list number is still echoed. Only the item list (-12) and the file open (-1) report failure.
    EXPECT_TRUE(MktTC2000GetChartLists(CollectList));
    EXPECT_TRUE(g_lists.empty());
    EXPECT_EQ(MktTC2000SetListNumber(3), 3);
    EXPECT_EQ(MktGetItemList("TC4", ".", CollectItem), -12);
    TMktInfoRec info{};
    EXPECT_EQ(MktFileOpen("TC4", ".", "BOLT", &info), -1);
    TMktBarRec bar{};
    EXPECT_EQ(MktReadBar(&bar), 0);
  }
  TScopedEnv none("VX_AUTOMATION_REGISTRY", nullptr);  // no registry beside the test program either
  EXPECT_FALSE(MktTC2000Open());
}

// The server leaves out the methods named in lacks.txt. Every method is removed in turn, and the
// connect must fail for each one.
TEST_F(Tc2000Test, FirstMissingMethodFailsTheConnect) {
  ASSERT_TRUE(MktTC2000Open());
  for (const char* name :
       {"TCEnabled", "GetVersion", "GetRevision", "GetAllChartLists", "GetSymbolsForChartList",
        "CompanyName", "WordenNumFromSymbol", "GetPrices"}) {
    tmp.Write("data/lacks.txt", std::string(name) + "\n");
    // Closing is needed before each try, because Open on a connected client keeps the connection
    // and would not look the methods up again.
    EXPECT_TRUE(MktTC2000Close());
    EXPECT_FALSE(MktTC2000Open()) << name;
  }
  tmp.Write("data/lacks.txt", "");
  EXPECT_TRUE(MktTC2000Open());
  EXPECT_TRUE(MktTC2000Open());  // kept
  EXPECT_TRUE(MktTC2000Close());
  // Closing without a connection also answers true.
  EXPECT_TRUE(MktTC2000Close());
}

// The type number is told in words: 7 and 0 have their own, and 9 falls back to "Type 9". The
// 255-character cut covers name and type together, so the long name loses its type altogether.
TEST_F(Tc2000Test, ChartListsShowNameAndType) {
  ASSERT_TRUE(MktTC2000Open());
  EXPECT_TRUE(MktTC2000GetChartLists(CollectList));
  ASSERT_EQ(g_lists.size(), 4u);
  EXPECT_EQ(g_lists[0], "My List - Manually Created Chart List");
  EXPECT_EQ(g_lists[1], "Everything - Global Lists");
  EXPECT_EQ(g_lists[2], "Odd One - Type 9");
  EXPECT_EQ(g_lists[3], std::string(255, 'L'));  // cut to what the callback's buffer holds
  EXPECT_TRUE(MktTC2000GetChartLists(nullptr));
}

// TC4 shows company names and TC4S shows symbols; in both the key is the symbol as the list spells
// it. The folder argument plays no part.
TEST_F(Tc2000Test, ItemListsOfTheChosenChartList) {
  ASSERT_TRUE(MktTC2000Open());
  EXPECT_EQ(MktGetItemList("TC4", ".", CollectItem), -12);  // no list chosen yet
  EXPECT_EQ(MktTC2000SetListNumber(3), 3);
  g_answer = false;  // the answer does not stop these lists
  EXPECT_EQ(MktGetItemList("TC4", "/ignored", CollectItem), 0);
  EXPECT_EQ(g_items, (std::vector<std::string>{"Bolt Industries|BOLT", "Acme Corporation|acme",
                                               "Empty Co|NOPRICE"}));
  g_items.clear();
  EXPECT_EQ(MktGetItemList("TC4S", ".", CollectItem), 0);
  EXPECT_EQ(g_items, (std::vector<std::string>{"BOLT|BOLT", "acme|acme", "NOPRICE|NOPRICE"}));
  g_items.clear();
  EXPECT_EQ(MktTC2000SetListNumber(1), 1);
  EXPECT_EQ(MktGetItemList("TC4S", ".", CollectItem), 0);
  EXPECT_EQ(g_items, (std::vector<std::string>{"ACME|ACME"}));
  g_items.clear();
  // An unknown number gives an empty list with result 0, whereas the number 0 means that no list
  // is chosen and gives -12.
  MktTC2000SetListNumber(42);  // the server has no such list
  EXPECT_EQ(MktGetItemList("TC4", ".", CollectItem), 0);
  EXPECT_TRUE(g_items.empty());
  MktTC2000SetListNumber(0);
  EXPECT_EQ(MktGetItemList("TC4", ".", CollectItem), -12);
  // A new client starts without a list.
  MktTC2000SetListNumber(3);
  MktTC2000Close();
  EXPECT_EQ(MktGetItemList("TC4", ".", CollectItem), -12);
}

// The server's rows run from newest to oldest and mix eight-digit dates with the six-digit 000103.
// The reader must turn them round, so the last row, 2000-01-03, becomes the first bar.
TEST_F(Tc2000Test, PricesComeOldestFirst) {
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("TC4", "", "bolt", &info), 3);  // connects on its own
  EXPECT_EQ(info.BarCount, 3);
  EXPECT_EQ(info.PriceFormat, 2);
  EXPECT_EQ(info.Periodicity, 'D');
  EXPECT_FLOAT_EQ(info.FirstDate, 36528);  // 000103: 2000-01-03
  EXPECT_FLOAT_EQ(info.LastDate, 45294);   // 2024-01-03
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.Fields[i], fields[i]) << i;
  MktTC2000Close();  // the open reader keeps its prices
  TMktBarRec b{};
  ASSERT_EQ(MktReadBar(&b), 1);
  EXPECT_DOUBLE_EQ(b.DateTime, 36528);
  EXPECT_FLOAT_EQ(b.Close, 40.5f);
  ASSERT_EQ(MktReadBar(&b), 1);
  EXPECT_DOUBLE_EQ(b.DateTime, 45293);
  EXPECT_FLOAT_EQ(b.Open, 50);
  EXPECT_FLOAT_EQ(b.High, 51);
  EXPECT_FLOAT_EQ(b.Low, 49.5f);
  EXPECT_FLOAT_EQ(b.Close, 50.5f);
  EXPECT_FLOAT_EQ(b.Volume, 5000);
  EXPECT_FLOAT_EQ(b.OpenInterest, 0);
  ASSERT_EQ(MktReadBar(&b), 1);
  EXPECT_DOUBLE_EQ(b.DateTime, 45294);
  EXPECT_EQ(MktReadBar(&b), 0);
}

TEST_F(Tc2000Test, TwoHundredFiftyBarsAndFailures) {
  using namespace std::chrono;
  std::string lines;
  const sys_days start = year{2023} / January / 1;
  // The close equals the day offset k, so each bar shows its own place: the first line written has
  // close 249 and must be read last, on day 44927 + 249.
  for (int k = 249; k >= 0; --k) {  // written newest first
    const year_month_day ymd{start + days{k}};
    // Packs the date as YYYYMMDD: 2023 * 10000 + 1 * 100 + 1 = 20230101.
    lines += std::to_string(int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 +
                            int(unsigned(ymd.day()))) +
             ",1,2,0.5," + std::to_string(k) + ",10\n";
  }
  tmp.Write("data/ACME.txt", lines);
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("TC4S", "", "ACME", &info), 250);
  EXPECT_FLOAT_EQ(info.FirstDate, 44927);  // 2023-01-01
  EXPECT_FLOAT_EQ(info.LastDate, 44927 + 249);
  TMktBarRec b{};
  for (int k = 0; k < 250; ++k) {
    ASSERT_EQ(MktReadBar(&b), 1) << k;
    ASSERT_DOUBLE_EQ(b.DateTime, 44927 + k);
    ASSERT_FLOAT_EQ(b.Close, float(k));
  }
  EXPECT_EQ(MktReadBar(&b), 0);  // the 251st
  // A symbol the server does not know is an error, -2. A known one without prices opens with 0
  // bars.
  EXPECT_EQ(MktFileOpen("TC4", "", "UNKNOWN", &info), -2);
  EXPECT_EQ(MktFileOpen("TC4", "", "NOPRICE", &info), 0);
  EXPECT_EQ(MktReadBar(&b), 0);
  tmp.Write("data/lacks.txt", "GetPrices\n");            // the connected client keeps its methods,
  EXPECT_EQ(MktFileOpen("TC4", "", "ACME", &info), -2);  // but the server refuses the call
}

}  // namespace vx
