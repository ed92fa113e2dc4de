#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "marketdata/src/DataTypes.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {
std::vector<std::pair<std::string, std::string>> g_items;
int g_stopAfter = -1;

bool Collect(const char* display, const char* key) {
  g_items.emplace_back(display, key);
  return g_stopAfter < 0 || int(g_items.size()) < g_stopAfter;
}

struct ExportsTest : ::testing::Test {
  void SetUp() override {
    g_items.clear();
    g_stopAfter = -1;
    MktFileClose();
  }
  void TearDown() override { MktFileClose(); }
};
}  // namespace

TEST(DataTypeCodes, LookupRules) {
  struct Case {
    const char* text;
    int32_t index;
  };
  const Case cases[] = {
      {"AIQ", mdtAIQ},
      {"aiq", mdtAIQ},
      {"AiQ", mdtAIQ},
      {"CT Compuserve data", mdtCT},
      {"msfls", mdtMSFLS},
      {"TC4S", mdtTC4S},
      {"XYZ", mdtTXT},
      {"", mdtTXT},
      {"VXI", mdtVXI},
      {"TT                  ", mdtTT},  // exactly 20 characters
      {"TT                   ", -1},    // 21 characters
  };
  for (const auto& c : cases)
    EXPECT_EQ(mkt::LookupDataType(c.text), c.index) << '"' << c.text << '"';
  EXPECT_EQ(std::strlen("TT                   "), 21u);
  // The table's rows carry their own index and the masks of the list walks.
  for (int32_t i = 0; i < mkt::DataTypeCount(); ++i) EXPECT_EQ(mkt::DataTypeTable()[i].index, i);
  EXPECT_STREQ(mkt::DataTypeTable()[mdtTT].extension, "tt?");
  EXPECT_EQ(mkt::DataTypeTable()[mdtCSI].extension, nullptr);
}

TEST_F(ExportsTest, TooLongATypeCreatesNoReader) {
  TMktInfoRec info{};
  EXPECT_EQ(MktFileOpen("ABCDEFGHIJKLMNOPQRSTU", "/tmp", "x", &info), -1);
  EXPECT_FALSE(MktFileClose());
  EXPECT_EQ(MktGetItemList("ABCDEFGHIJKLMNOPQRSTU", "/tmp", Collect), -1);
  EXPECT_TRUE(g_items.empty());
}

TEST_F(ExportsTest, ReadAndCloseWithoutAReader) {
  TMktBarRec bar{};
  bar.Close = 7.0f;
  EXPECT_EQ(MktReadBar(&bar), 0);  // before any open
  EXPECT_EQ(bar.Close, 7.0f);      // untouched
  TMktInfoRec info{};
  TempDir tmp;
  EXPECT_LT(MktFileOpen("CAN", tmp.Path().c_str(), "missing", &info), 0);
  EXPECT_EQ(MktReadBar(&bar), 0);  // a reader whose open failed reads nothing
  EXPECT_FALSE(MktFileClose());    // and is gone already
  EXPECT_EQ(MktReadBar(&bar), 0);
  EXPECT_LT(MktFileOpen("CAN", nullptr, nullptr, nullptr), 0);  // no crash on null inputs
}

TEST_F(ExportsTest, DefaultItemWalk) {
  TempDir tmp;
  for (const char* name : {"b.can", "A.CAN", "c.txt"}) tmp.Write(name, "");
  EXPECT_EQ(MktGetItemList("can", tmp.Path().c_str(), Collect), 0);
  using Items = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(g_items, (Items{{"A.CAN", "A.CAN"}, {"b.can", "b.can"}}));

  g_items.clear();
  g_stopAfter = 1;
  EXPECT_EQ(MktGetItemList("CAN", tmp.Path().c_str(), Collect), -15);
  EXPECT_EQ(g_items.size(), 1u);
  EXPECT_FALSE(MktFileClose());  // the walk's reader is gone
}

TEST_F(ExportsTest, ItemListClosesTheOpenReader) {
  TempDir tmp;
  TMktInfoRec info{};
  MktFileOpen("CAN", tmp.Path().c_str(), "x.can", &info);
  EXPECT_EQ(MktGetItemList("CAN", tmp.Path().c_str(), Collect), 0);
  TMktBarRec bar{};
  EXPECT_EQ(MktReadBar(&bar), 0);
  EXPECT_FALSE(MktFileClose());
}

TEST_F(ExportsTest, ReadingATextFileToItsEnd) {
  TempDir tmp;
  tmp.Write("txtinfo.inf",
            "delimit  = ,\r\ndt       = 1\r\ncl       = 2\r\n"
            "dtformat = CCYYMMDD\r\next      = txt\r\n");
  tmp.Write("ES.txt", "20010104,1.5\n20010105,2.5\n");
  // A code in no row of the table opens the TXT reader.
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("NOSUCHTYPE", tmp.Path().c_str(), "ES", &info), 2);
  EXPECT_EQ(info.BarCount, 2);
  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.DateTime, 36895.0);  // 2001-01-04
  EXPECT_EQ(bar.Close, 1.5f);
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.Close, 2.5f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MktReadBar(&bar), 0);  // after the end, again and again
  EXPECT_EQ(bar.Close, 2.5f);
  EXPECT_TRUE(MktFileClose());
  EXPECT_FALSE(MktFileClose());
  EXPECT_EQ(MktReadBar(&bar), 0);
}

}  // namespace vx
