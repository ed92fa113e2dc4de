// The file-library reader ("MSFL", "MSFLS") over a scripted library in place of the real one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "marketdata/include/ostrel4.h"
#include "marketdata/src/readers/MSFLFile.h"
#include "marketdata/src/readers/MsflLibrary.h"

namespace vx {

namespace {

struct FakeSecurity {
  MSFLSecurityInfo info;
  int32_t walkCode;  // what the walk reports with this security
  std::vector<MSFLDataRec> records;
};

struct Fake {
  int32_t initResult = 0;
  int32_t openResult = 0;
  std::vector<FakeSecurity> securities;
  std::size_t next = 0;
  uint32_t locked = 0;
  std::size_t read = 0;
  uint32_t count = 0;  // the record count handed over (0: the records' number)
  int shutdowns = 0;
  std::string initArgs;
  int32_t openFlags = 0, lockType = 0;
} g;

FakeSecurity* Locked() {
  for (auto& s : g.securities)
    if (s.info.Handle == g.locked) return &s;
  return nullptr;
}

int32_t Deliver(MSFLSecurityInfo* out) {
  if (g.next >= g.securities.size()) return -305;
  *out = g.securities[g.next].info;
  return g.securities[g.next++].walkCode;
}

const mkt::MsflApi kFakeApi = {
    [](const char* app, const char* user, int32_t version) {
      g.initArgs = std::string(app) + "/" + user + "/" + std::to_string(version);
      return g.initResult;
    },
    [](const char*, int32_t* dir, int32_t flags) {
      g.openFlags = flags;
      *dir = 7;
      return g.openResult;
    },
    [](int32_t dir, MSFLSecurityInfo* out) {
      g.next = 0;
      return dir == 7 ? Deliver(out) : -304;
    },
    [](uint32_t after, MSFLSecurityInfo* out) { return after == 0 ? Deliver(out) : -306; },
    [](uint32_t security, int32_t type) {
      g.locked = security;
      g.lockType = type;
      g.read = 0;
      return Locked() ? 0 : -308;
    },
    [](uint32_t, uint32_t* count) {
      *count = g.count ? g.count : uint32_t(Locked()->records.size());
      return 0;
    },
    [](uint32_t) {
      g.read = 0;
      return 0;
    },
    [](uint32_t, MSFLDataRec* rec) {
      FakeSecurity* s = Locked();
      if (!s || g.read >= s->records.size()) return -309;
      *rec = s->records[g.read++];
      return 0;
    },
    []() {
      ++g.shutdowns;
      return 0;
    },
    nullptr,  // no search by key: the reader walks
};

MSFLSecurityInfo Security(uint32_t handle, const char* symbol, const char* name, char periodicity,
                          uint8_t interval = 0, uint8_t denominator = 0, uint8_t fields = 0x7F) {
  MSFLSecurityInfo s{};
  s.Handle = handle;
  std::strncpy(s.Symbol, symbol, sizeof s.Symbol - 1);
  std::strncpy(s.Name, name, sizeof s.Name - 1);
  s.Periodicity = periodicity;
  s.Interval = interval;
  s.PriceDenominator = denominator;
  s.Fields = fields;
  s.FirstDate = 19980102;
  s.LastDate = 19980105;
  return s;
}

std::vector<std::pair<std::string, std::string>> g_items;
bool Collect(const char* display, const char* key) {
  g_items.emplace_back(display, key);
  return false;  // this list goes on regardless
}

struct MSFLFileTest : ::testing::Test {
  void SetUp() override {
    g = Fake{};
    g_items.clear();
    mkt::SetMsflLibraryForTesting(&kFakeApi);
    const std::string longName(60, 'N');
    g.securities = {
        {Security(1, "JY", "Yen", 'D'),
         0,
         {{19980102, 0, 0.5f, 0.75f, 0.25f, 0.5f, 10, 20},
          {19980105, 0, 0.6f, 0.8f, 0.5f, 0.7f, 11, 21}}},
        {Security(2, "ES", longName.c_str(), 'I', 5, 0, 0xBF),
         6,  // 6: listed all the same
         {{19980102, 930000, 1100, 1101, 1099, 1100.5f, 7, 99}}},
        {Security(3, "TY", "Notes", 'D', 0, 32), 0, {{19980102, 0, 110, 111, 109, 110.5f, 1, 2}}},
        {Security(4, "NOP", "No prices", 'D', 0, 0, 0x45), 0, {{19980102, 0, 1, 1, 1, 1, 1, 1}}},
    };
  }
  void TearDown() override {
    MktFileClose();
    mkt::SetMsflLibraryForTesting(nullptr);
  }
  TMktInfoRec info{};
};

}  // namespace

TEST(MSFLRules, VendorCodeFromDenominator) {
  const std::pair<int, int> cases[] = {{0, 0},    {1, -1},  {2, -1},  {3, -1},  {4, -2},
                                       {8, -3},   {16, -4}, {32, -5}, {64, -6}, {128, -7},
                                       {255, -1}, {6, -1},  {12, -2}};
  for (const auto& [d, code] : cases)
    EXPECT_EQ(mkt::VendorCodeFromDenominator(uint8_t(d)), code) << d;
}

TEST_F(MSFLFileTest, ListsKeysAndDisplays) {
  ASSERT_EQ(MktGetItemList("MSFL", "/any", Collect), 0);
  using Items = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(g_items, (Items{{"Yen D", "JY D"},
                            {std::string(48, 'N') + " 5", "ES 5"},  // names end at 48 characters
                            {"Notes D", "TY D"},
                            {"No prices D", "NOP D"}}));
  EXPECT_EQ(g.initArgs, "VX3/VX3/7001");
  EXPECT_EQ(g.openFlags, 4);
  EXPECT_EQ(g.shutdowns, 1);  // the reader is gone after the list
  g_items.clear();
  ASSERT_EQ(MktGetItemList("MSFLS", "/any", Collect), 0);
  ASSERT_EQ(g_items.size(), 4u);
  for (const auto& [display, key] : g_items) EXPECT_EQ(display, key);
}

TEST_F(MSFLFileTest, SuccessCodesOfInitialiseAndOpen) {
  g.initResult = -399;
  g.openResult = -371;
  ASSERT_EQ(MktGetItemList("MSFL", "/any", Collect), 0);
  EXPECT_EQ(g_items.size(), 4u);
  for (int32_t init : {-1, -302}) {
    g_items.clear();
    g.initResult = init;
    EXPECT_EQ(MktGetItemList("MSFL", "/any", Collect), 0);
    EXPECT_TRUE(g_items.empty());
    EXPECT_EQ(MktFileOpen("MSFL", "/any", "JY D", &info), -10);
  }
  g.initResult = 0;
  g.openResult = -303;
  EXPECT_EQ(MktFileOpen("MSFL", "/any", "JY D", &info), -10);
}

TEST_F(MSFLFileTest, YenSecurityScalesItsPrices) {
  ASSERT_EQ(MktFileOpen("MSFL", "/any", "JY D", &info), 2);
  EXPECT_EQ(g.lockType, 16);
  EXPECT_EQ(info.FirstDate, 35797.0f);  // 1998-01-02
  EXPECT_EQ(info.LastDate, 35800.0f);
  EXPECT_EQ(info.Periodicity, 'D');
  // The highest price and the decimals come from the stored prices.
  EXPECT_EQ(info.HighestPrice, 0.8f);
  EXPECT_EQ(info.PriceFormat, 4);
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(info.Fields, fields, 8), 0);
  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.DateTime, 35797.0);
  EXPECT_EQ(bar.Open, 50.0f);
  EXPECT_EQ(bar.High, 75.0f);
  EXPECT_EQ(bar.Low, 25.0f);
  EXPECT_EQ(bar.Close, 50.0f);
  EXPECT_EQ(bar.Volume, 10.0f);  // volume and open interest are not scaled
  EXPECT_EQ(bar.OpenInterest, 20.0f);
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(MktReadBar(&bar), 0);
  // Keys match with case.
  EXPECT_EQ(MktFileOpen("MSFL", "/any", "jy D", &info), -10);
}

TEST_F(MSFLFileTest, IntradayDenominatorsAndMissingPrices) {
  ASSERT_EQ(MktFileOpen("MSFL", "/any", "ES 5", &info), 1);
  EXPECT_EQ(info.Periodicity, 'I');
  EXPECT_EQ(info.PriceFormat, 2);  // highest 1101
  const uint8_t fields[8] = {1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_EQ(std::memcmp(info.Fields, fields, 8), 0);
  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  // 930000 is 09:30 with seconds and tenths: 9 x 1800 + 30 x 30 two-second units.
  EXPECT_DOUBLE_EQ(bar.DateTime, 35797.0 + double(float(17100.0 / 43200.0)));
  EXPECT_EQ(bar.OpenInterest, 0.0f);  // no open-interest field
  EXPECT_EQ(bar.Close, 1100.5f);

  ASSERT_EQ(MktFileOpen("MSFL", "/any", "TY D", &info), 1);
  EXPECT_EQ(info.PriceFormat, -5);  // denominator 32, kept whatever the prices

  EXPECT_EQ(MktFileOpen("MSFL", "/any", "NOP D", &info), -1);
  EXPECT_EQ(MktReadBar(&bar), 0);
}

TEST_F(MSFLFileTest, RecordCountsAbove65535PassThrough) {
  g.count = 70000;
  ASSERT_EQ(MktFileOpen("MSFL", "/any", "TY D", &info), 70000);
  EXPECT_EQ(info.BarCount, 70000);
  TMktBarRec bar{};
  EXPECT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(MktReadBar(&bar), 0);  // the records end where the library says
}

TEST_F(MSFLFileTest, WithoutTheLibrary) {
  mkt::SetMsflLibraryForTesting(nullptr);  // not beside this test program
  EXPECT_EQ(MktFileOpen("MSFL", "/any", "JY D", &info), -10);
  EXPECT_EQ(MktGetItemList("MSFLS", "/any", Collect), 0);
  EXPECT_TRUE(g_items.empty());
}

}  // namespace vx
