// The history the quote server replays, read from TXT data files through the data library.
#include <gtest/gtest.h>

#include <cmath>

#include "core/live/QuoteHistory.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx::quotes;

TEST(QuoteDataFile, TxtHistoryThroughTheDataLibrary) {
  TempDir dir;
  quotetest::WriteTxt(dir.Path(), "ES5", quotetest::EsIntradayBars(), true);
  std::vector<TBookRecord> records;
  std::string error;
  ASSERT_TRUE(ReadTxtHistory(dir.Path(), "ES5", {"Open", "Close", "OpenInt"}, records, error))
      << error;
  const auto bars = quotetest::EsIntradayBars();
  ASSERT_EQ(records.size(), bars.size());
  for (std::size_t i = 0; i < bars.size(); i += 40) {
    EXPECT_NEAR(records[i].Time, bars[i].When(), 1e-9) << i;
    EXPECT_NEAR(records[i].Time * 86400, std::round(records[i].Time * 86400), 1e-4) << i;
    EXPECT_EQ(records[i].Values[0], bars[i].Open);
    EXPECT_EQ(records[i].Values[1], bars[i].Close);
    EXPECT_TRUE(std::isnan(records[i].Values[2])) << "the file has no open interest";
  }
  EXPECT_FALSE(ReadTxtHistory(dir.Path(), "NONE", {"Close"}, records, error));

  // Prices come as the decimals of the file, not as the single-precision values the data
  // library hands out.
  std::vector<quotetest::TFixtureBar> cents = quotetest::EsDailyBars();
  for (auto& b : cents) b.Open = 12.30, b.High = 12.40, b.Low = 12.20, b.Close = 12.34;
  quotetest::WriteTxt(dir.Path(), "CENTS", cents, false);
  records.clear();
  ASSERT_TRUE(ReadTxtHistory(dir.Path(), "CENTS", {"Close", "High"}, records, error)) << error;
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].Values[0], 12.34);
  EXPECT_EQ(records[0].Values[1], 12.40);
}

}  // namespace vx
