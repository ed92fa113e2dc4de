// The data file of vxquoted and the trades it replays.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/quotes/server/DataFile.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx::quotes;

namespace {

// Every item has three daily bars; "broken" cannot be read.
bool FakeHistory(const std::string&, const std::string& item,
                 const std::vector<std::string>& fields, std::vector<TBookRecord>& records,
                 std::string& error) {
  // The comma operator stores the text first and then returns false, so a failed item leaves its
  // reason in error and adds nothing to records.
  if (item == "broken") return error = "cannot read broken", false;
  for (int i = 0; i < 3; ++i) {
    TBookRecord r;
    r.Time = vx::EncodeDate(2024, 3, 13 + i);
    // Values step by ten a bar and by one a field: with the fields Open Close Volume OpenInt the
    // bar of 13 March holds 10, 11, 12, 13 and that of 15 March 30, 31, 32, 33.
    for (std::size_t f = 0; f < fields.size(); ++f) r.Values.push_back(10.0 * (i + 1) + f);
    records.push_back(r);
  }
  return true;
}

}  // namespace

TEST(QuoteDataFile, ReadsSymbolsIntervalsAndReplays) {
  TempDir dir;
  dir.Write("q.dat",
            "server Demo  quotes\n"
            "pace 250\n"
            "symbol cl\n"
            "  name NYM:CL\n"
            "  title Crude Oil\n"
            "  fields Open Close Volume OpenInt\n"
            "  pricetype 16\n"
            "  delay 1500\n"
            "  interval Daily cld\n"
            "  replay daily 2 3\n");
  TQuoteBook book;
  TServerSettings settings;
  std::string error;
  ASSERT_TRUE(LoadDataFile(dir.File("q.dat"), FakeHistory, book, settings, error)) << error;
  // Both blanks inside the name survive, so the name is the rest of the line and not tokens joined
  // again.
  EXPECT_EQ(settings.Name, "Demo  quotes");
  EXPECT_EQ(settings.PaceMs, 250);
  // The file writes the symbol as "cl"; it is found in capitals.
  const TBookSymbol* cl = book.FindSymbol("CL");
  ASSERT_TRUE(cl);
  EXPECT_EQ(cl->NameText, "NYM:CL");
  EXPECT_EQ(cl->Title, "Crude Oil");
  EXPECT_EQ(cl->LoadDelayMs, 1500);
  // The one pricetype goes to the price fields Open and Close, while Volume and OpenInt keep 0.
  EXPECT_EQ(cl->PriceTypes, (std::vector<int>{16, 16, 0, 0}));
  // Two of the three bars are held back for the replay.
  ASSERT_EQ(settings.Replays.size(), 1u);
  EXPECT_EQ(settings.Replays[0].Held.size(), 2u);
  EXPECT_EQ(settings.Replays[0].Ticks, 3);
  EXPECT_EQ(cl->FindSeries("Daily")->Records.size(), 1u);
  // The file gives only a Daily interval, so these two series are derived by the load.
  EXPECT_TRUE(cl->FindSeries("Weekly") && cl->FindSeries("Monthly"));
  // The bar left in the series is the first one, whose Close is 10 * 1 + 1 = 11; the held bars
  // must not reach the quote yet. Price type 16 writes it with four decimals.
  EXPECT_EQ(cl->Quote.at(qfLast).Value, 11.0);
  EXPECT_EQ(cl->Quote.at(qfLast).Text, "11.0000");
}

TEST(QuoteDataFile, BadLinesAreNamedWithTheirLine) {
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {"symbol\n", ":1: symbol NAME"},
      {"name CME:ES\n", ":1: \"name\" before the first symbol"},
      {"symbol ES\nname ES\n", ":2: name EXCHANGE:ROOT"},
      {"symbol ES\nfields Open Bogus\n", ":2: unknown field Bogus"},
      {"symbol ES\ninterval 7x e\n", ":2: interval NAME ITEM"},
      {"symbol ES\ninterval 5 ../e\n", ":2: the item ../e is not a name in the folder"},
      {"symbol ES\ninterval 5 e\ninterval 05 e\n", ":3: interval 05 twice"},
      {"symbol ES\ninterval 5 broken\n", ":2: cannot read broken"},
      {"symbol ES\ninterval 5 e\nreplay 15 3\n", ":3: replay of an interval not given above"},
      {"symbol ES\ninterval 5 e\nfields Close\n", ":3: fields before the intervals"},
      {"pace -1\n", ":1: pace MS"},
      {"symbol ES\nsymbol es\n", ":2: symbol es twice"},
      {"# fine\n\nsymbol ES\nwhatever 1\n", ":4: unknown setting \"whatever\""},
  };
  TempDir dir;
  // Each case gets a new book, since an ES left by an earlier case would turn the next "symbol ES"
  // into a duplicate and change the error.
  for (const auto& c : cases) {
    dir.Write("bad.dat", c.body);
    TQuoteBook book;
    TServerSettings settings;
    std::string error;
    EXPECT_FALSE(LoadDataFile(dir.File("bad.dat"), FakeHistory, book, settings, error)) << c.body;
    EXPECT_EQ(error, dir.File("bad.dat") + c.error) << c.body;
  }
  TQuoteBook book;
  TServerSettings settings;
  std::string error;
  // No line was read, so this message carries no line number.
  EXPECT_FALSE(LoadDataFile(dir.File("none.dat"), FakeHistory, book, settings, error));
  EXPECT_EQ(error, "cannot open " + dir.File("none.dat"));
}

// Form feeds and vertical tabs are blanks like spaces: a line of nothing else is skipped, and
// one they start reads its setting.
TEST(QuoteDataFile, LinesOfFormFeedsAndVerticalTabsAreBlank) {
  TempDir dir;
  TQuoteBook book;
  TServerSettings settings;
  std::string error;
  // The text has no line end either, so a blank last line without one must pass as well.
  dir.Write("q.dat", "\f\f");
  EXPECT_TRUE(LoadDataFile(dir.File("q.dat"), FakeHistory, book, settings, error)) << error;
  dir.Write("q.dat", "\v \f\n\fserver\vDemo\f\npace\f7\n\vsymbol ES\n");
  ASSERT_TRUE(LoadDataFile(dir.File("q.dat"), FakeHistory, book, settings, error)) << error;
  // The form feed after the name is trimmed like a trailing space.
  EXPECT_EQ(settings.Name, "Demo");
  EXPECT_EQ(settings.PaceMs, 7);
  EXPECT_TRUE(book.FindSymbol("ES"));
}

TEST(QuoteDataFile, ReplayedBarsTradeAlongTheirRange) {
  TBookSymbol s;
  s.Fields = {"Open", "High", "Low", "Close", "Volume"};
  // Runs one bar through TradesOfBar and keeps only the prices, in the order they would trade.
  auto prices = [&](std::vector<double> v, int ticks) {
    std::vector<double> out;
    for (const auto& t : TradesOfBar(s, {1.5, v}, ticks)) out.push_back(t.Price);
    return out;
  };
  // A bar that closes above its open visits the low before the high; the next one closes below its
  // open and visits the high first.
  EXPECT_EQ(prices({10, 12, 9, 11, 8}, 4), (std::vector<double>{10, 9, 12, 11}));
  EXPECT_EQ(prices({10, 12, 9, 9.5, 8}, 4), (std::vector<double>{10, 12, 9, 9.5}));
  // With a single tick only the close is left to trade.
  EXPECT_EQ(prices({10, 12, 9, 11, 8}, 1), (std::vector<double>{11}));
  // Seven ticks spread evenly over the three legs 10 to 9, 9 to 12 and 12 to 11, half a leg apart,
  // which puts 10.5 midway between the low and the high.
  EXPECT_EQ(prices({10, 12, 9, 11, 8}, 7), (std::vector<double>{10, 9.5, 9, 10.5, 12, 11.5, 11}));
  const auto trades = TradesOfBar(s, {1.5, {10, 12, 9, 11, 8}}, 4);
  for (const auto& t : trades) {
    // The bar's volume of 8 is shared out over four trades, and each carries the bar's own time.
    EXPECT_EQ(t.Volume, 2);
    EXPECT_EQ(t.Time, 1.5);
  }
}

}  // namespace vx

