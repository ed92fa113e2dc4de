/*
 * Checks the text form of the quote protocol and the in-memory book of symbols, series and quotes.
 * The book tests add a symbol with its fields and price type, put series of records on the
 * reference they get back, derive the quote or the calendar series where a test needs them, and
 * then feed trades, ticks, bars or revisions through the book, which looks the symbol up by name.
 * Results are read from the symbol itself, from the list of changes and from the error text.
 * Expected values are mostly worked out by hand; the longest test builds them with a second,
 * simpler walk over the same trades.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/quotes/QuoteBook.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/Wire.h"

namespace vx {

using namespace vx::quotes;

namespace {
// Gives a date-time as a day number plus the fraction of the day gone by: 09:30 adds 34200 /
// 86400, about 0.396.
double At(int y, int m, int d, int hh, int mm, int ss = 0) {
  return vx::EncodeDate(y, m, d) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}
}  // namespace

TEST(QuoteWire, TokensAndNumbersRoundTrip) {
  // These tokens hold what could break a line apart: blanks, a percent sign, nothing at all, a tab
  // and letters beyond ASCII.
  const std::vector<std::string> tokens{"E-mini S&P 500", "100%", "", "a\tb", "Zürich", "x"};
  const std::string line = JoinTokens(tokens);
  EXPECT_EQ(line.find('\t'), std::string::npos);
  // Six tokens need five separators, so the blanks inside "E-mini S&P 500" must not appear as
  // blanks in the line.
  EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 5);
  // A carriage return left by a CRLF line end must not become part of the last token.
  EXPECT_EQ(SplitTokens(line + "\r"), tokens);

  // The comparison is exact, so the text has to carry enough digits to bring back the same double,
  // for very small and very large values too.
  for (double v : {0.1, 1234.5678, -1e-9, 1e300, 12.34}) {
    double back;
    ASSERT_TRUE(ParseNumberToken(NumberToken(v), back));
    EXPECT_EQ(back, v);
  }
  double nan;
  // A value that is not a number travels as "?" and comes back as NaN. It needs isnan to check, as
  // NaN equals nothing, itself included.
  EXPECT_EQ(NumberToken(std::nan("")), "?");
  ASSERT_TRUE(ParseNumberToken("?", nan));
  EXPECT_TRUE(std::isnan(nan));
  // The whole token has to be a finite number: a valid start such as "1.2" is not enough, and
  // "inf" is refused.
  EXPECT_FALSE(ParseNumberToken("1.2.3", nan));
  EXPECT_FALSE(ParseNumberToken("inf", nan));
}

TEST(QuoteWire, LinesAreTakenWholeAndBounded) {
  std::string buffer = "A 1\nB 2\nC";
  std::vector<std::string> lines;
  // Only lines with their end are taken; the started "C" stays in the buffer, where the next bytes
  // received can complete it.
  ASSERT_TRUE(TakeLines(buffer, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"A 1", "B 2"}));
  EXPECT_EQ(buffer, "C");
  // A text over the limit without a line end fails, so a sender that never ends its line cannot
  // make the buffer grow without bound.
  std::string huge(kMaxLineLength + 1, 'x');
  EXPECT_FALSE(TakeLines(huge, lines));
}

TEST(QuoteBook, IntervalsAndRecordSetNames) {
  struct Case {
    const char* text;
    bool ok;
    char kind;
    int minutes;
  } cases[] = {{"5", true, 'I', 5},       {"Daily", true, 'D', 0},   {"weekly", true, 'W', 0},
               {"MONTHLY", true, 'M', 0}, {"1440", true, 'I', 1440}, {"0", false, 0, 0},
               {"1441", false, 0, 0},     {"5m", false, 0, 0},       {"", false, 0, 0},
               {"-5", false, 0, 0}};
  // Names match in any case and minutes run from 1 to 1440, one whole day. Starting minutes at -1
  // shows that the parser itself writes the 0 of the calendar intervals.
  for (const auto& c : cases) {
    char kind = 0;
    int minutes = -1;
    EXPECT_EQ(ParseInterval(c.text, kind, minutes), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << c.text;
      EXPECT_EQ(minutes, c.minutes) << c.text;
    }
  }
  std::string symbol, interval;
  // What follows the colon belongs to neither part: "ES,5:255" gives "ES" and "5".
  ASSERT_TRUE(SplitRecordSetName("ES,5:255", symbol, interval));
  EXPECT_EQ(symbol, "ES");
  EXPECT_EQ(interval, "5");
  EXPECT_FALSE(SplitRecordSetName("ES", symbol, interval));
  // A comma alone does not make a record set name; the symbol before it must not be empty.
  EXPECT_FALSE(SplitRecordSetName(",5", symbol, interval));
}

TEST(QuoteBook, TradesJoinTheRecordOfTheirPeriodOrStartANewOne) {
  TQuoteBook book;
  TBookSymbol& s = book.AddSymbol("es", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  EXPECT_EQ(s.Symbol, "ES");
  // A minute record is dated by the start of its period, so this one covers 09:25 up to, but not
  // including, 09:30.
  TBookSeries five{"5", 'I', 5, {{At(2024, 3, 15, 9, 25), {10, 11, 9, 10.5, 100}}}};
  TBookSeries daily{"Daily", 'D', 0, {{At(2024, 3, 15, 0, 0), {9, 12, 8, 10.5, 900}}}};
  s.Series = {five, daily};
  std::vector<TSeriesChange> changes;
  std::string error;

  // Inside the 09:25 period: the newest records of both series take it.
  ASSERT_TRUE(book.Trade("ES", At(2024, 3, 15, 9, 27, 30), 11.5, 5, changes, error));
  // One trade reports one change for each series, in the order of the series: the 5-minute one
  // first, then the daily one.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FALSE(changes[0].Appended);
  // Record numbers in a change count from 1, so the single record is 1 and not 0.
  EXPECT_EQ(changes[0].Record, 1);
  // This reference points into the list of records, and the next trade appends to that list, so it
  // must not be read after the check below.
  const auto& r = s.Series[0].Records.back().Values;
  // The trade at 11.5 lifts the high from 11 and becomes the close; open and low stay, and the
  // volume grows from 100 to 105.
  EXPECT_EQ(r, (std::vector<double>{10, 11.5, 9, 11.5, 105}));

  // 09:30:10 starts the 09:30 record; the daily record is revised.
  changes.clear();
  ASSERT_TRUE(book.Trade("ES", At(2024, 3, 15, 9, 30, 10), 11.25, 2, changes, error));
  ASSERT_EQ(s.Series[0].Records.size(), 2u);
  EXPECT_TRUE(changes[0].Appended);
  EXPECT_EQ(changes[0].Record, 2);
  EXPECT_NEAR(s.Series[0].Records[1].Time, At(2024, 3, 15, 9, 30), 1e-9);
  // A new record starts with the trade's price as open, high, low and close, and with the trade's
  // own size as volume.
  EXPECT_EQ(s.Series[0].Records[1].Values, (std::vector<double>{11.25, 11.25, 11.25, 11.25, 2}));
  EXPECT_FALSE(changes[1].Appended);
  // Both trades so far went into this day: 900 + 5 + 2 = 907.
  EXPECT_EQ(s.Series[1].Records[0].Values[4], 907);

  // The next day opens a new daily record.
  changes.clear();
  ASSERT_TRUE(book.Trade("ES", At(2024, 3, 18, 9, 30), 12, 1, changes, error));
  EXPECT_EQ(s.Series[1].Records.size(), 2u);
  EXPECT_TRUE(changes[1].Appended);

  // An unknown symbol is an error with a text of its own; a trade never adds a symbol.
  EXPECT_FALSE(book.Trade("NQ", At(2024, 3, 18, 9, 30), 12, 1, changes, error));
  EXPECT_EQ(error, "no symbol NQ");
}

// A trade goes into the record of the period its minute lies in, for periods of any length: the
// periods of a series of minutes run from midnight, whole numbers of its minutes (the day's last
// one may be shorter). The 1-minute series misdated a trade at 09:35 to 09:34 and set trades of
// one minute apart. The days, weeks and months of the symbol take the same trades as before.
TEST(QuoteBook, EveryTradeGoesIntoThePeriodOfItsMinute) {
  TQuoteBook book;
  TBookSymbol& s = book.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  // All lengths but 7 divide the day evenly. With 7 there are 205 full periods, and the 206th
  // starts at 23:55 and holds only five minutes.
  const int lengths[] = {1, 2, 3, 5, 7, 60};
  // These series start without records, so the first trade has to open the first one.
  for (int m : lengths) s.Series.push_back({std::to_string(m), 'I', m, {}});
  const double friday = EncodeDate(2024, 3, 15), monday = EncodeDate(2024, 3, 18);
  const std::vector<double> before{5000, 5010, 4990, 5005, 100};
  for (const char* name : {"Daily", "Weekly", "Monthly"}) {
    TBookSeries series{name, 0, 0, {{friday, before}}};
    // The kind is given as 0 above and filled in here from the name, as the book needs it to tell
    // days, weeks and months apart.
    ASSERT_TRUE(ParseInterval(name, series.Kind, series.Minutes));
    s.Series.push_back(series);
  }
  // Two trades a minute, at its first and its last second, as the control dates them.
  struct Trade {
    int Minute, Second;
    double Price;
  };
  std::vector<Trade> trades;
  // Prices rise by 1.75 from one minute to the next and drop by 8.5 when the remainder wraps, with
  // half a point added at second 59. They stay between 5000 and 5010.5, so a trade put into a
  // neighbouring period shows in the prices as well as in the volume.
  for (int minute = 0; minute < 1440; ++minute)
    for (int second : {0, 59})
      trades.push_back({minute, second, 5000 + (minute * 7 % 41) * 0.25 + (second ? 0.5 : 0)});
  std::vector<TSeriesChange> changes;
  std::string error;
  for (const Trade& t : trades) {
    const double time = monday + *TryEncodeTime(t.Minute / 60, t.Minute % 60, t.Second);
    ASSERT_TRUE(book.Trade("ES", time, t.Price, 1, changes, error)) << error;
  }

  // Writes a time down to the millisecond, so that a failure shows a readable date instead of a
  // long fraction.
  const auto text = [](double time) {
    int y, mo, d, hh, mm, ss, ms;
    DecodeDate(time, y, mo, d);
    DecodeTime(time, hh, mm, ss, ms);
    char out[40];
    std::snprintf(out, sizeof out, "%04d%02d%02d %02d:%02d:%02d.%03d", y, mo, d, hh, mm, ss, ms);
    return std::string(out);
  };
  for (int m : lengths) {
    SCOPED_TRACE(std::to_string(m) + " minutes");
    // The periods walked minute by minute: a period ends once it holds M minutes.
    std::vector<TBookRecord> expected;
    int start = 0;
    for (const Trade& t : trades) {
      // With periods of 7 minutes the trade at minute 7 is the first with 7 - 0 >= 7 and opens the
      // second record. The very first trade opens its record at minute 0, where start already is.
      if (expected.empty() || t.Minute - start >= m) {
        if (!expected.empty()) start = t.Minute;
        expected.push_back({monday + *TryEncodeTime(start / 60, start % 60),
                            {t.Price, t.Price, t.Price, t.Price, 0}});
      }
      // A record just opened passes through here too, which is why it was given a volume of 0: its
      // first trade is counted once.
      auto& v = expected.back().Values;
      v[1] = std::max(v[1], t.Price), v[2] = std::min(v[2], t.Price), v[3] = t.Price, v[4] += 1;
    }
    const auto& records = s.FindSeries(std::to_string(m))->Records;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      ASSERT_EQ(text(records[i].Time), text(expected[i].Time)) << "record " << i + 1;
      // Beyond the same text the doubles must be equal, so the book has to reach the start of a
      // period without a rounding error of its own.
      EXPECT_EQ(records[i].Time, expected[i].Time) << text(expected[i].Time);
      EXPECT_EQ(records[i].Values, expected[i].Values) << text(expected[i].Time);
    }
  }
  // The day's trades are one new day and one new week, and go into the month of the Friday.
  const double open = trades.front().Price, close = trades.back().Price;
  double high = open, low = open;
  for (const Trade& t : trades) high = std::max(high, t.Price), low = std::min(low, t.Price);
  // Two trades of size 1 in each of 1440 minutes make the volume of 2880.
  const std::vector<double> day{open, high, low, close, 2880};
  // Friday's record must come through untouched, as Monday belongs to another day and another
  // week.
  const std::vector<TBookRecord> fridayAndMonday{{friday, before}, {monday, day}};
  // The month keeps Friday's open of 5000, adds its 100 to the 2880 for 2980, and is now dated
  // Monday: a calendar record carries the date of the newest day in it.
  const struct {
    const char* Name;
    std::vector<TBookRecord> Records;
  } calendar[] = {
      {"Daily", fridayAndMonday},
      {"Weekly", fridayAndMonday},
      {"Monthly", {{monday, {5000, std::max(5010.0, high), std::min(4990.0, low), close, 2980}}}},
  };
  for (const auto& c : calendar) {
    SCOPED_TRACE(c.Name);
    const auto& records = s.FindSeries(c.Name)->Records;
    ASSERT_EQ(records.size(), c.Records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].Time, c.Records[i].Time) << i;
      EXPECT_EQ(records[i].Values, c.Records[i].Values) << i;
    }
  }
}

TEST(QuoteBook, QuoteFollowsTheFinestSeries) {
  TQuoteBook book;
  TBookSymbol& s = book.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  s.Series.push_back({"5",
                      'I',
                      5,
                      {{At(2024, 3, 14, 15, 55), {99, 101, 98, 100, 10}},
                       {At(2024, 3, 15, 9, 30), {101, 103, 100, 102, 20}},
                       {At(2024, 3, 15, 9, 35), {102, 105, 99.5, 104, 30}}}});
  // The series was put in by hand, so the quote stays unset until it is derived from the records
  // here.
  book.DeriveQuote(s);
  EXPECT_EQ(s.Quote[qfLast].Value, 104);
  EXPECT_EQ(s.Quote[qfLast].Text, "104.00");
  // Open, high, low and volume cover the newest day only: of the three records the two of 15 March
  // count, with a high of max(103, 105), a low of min(100, 99.5) and a volume of 20 + 30.
  EXPECT_EQ(s.Quote[qfOpen].Value, 101);
  EXPECT_EQ(s.Quote[qfHigh].Value, 105);
  EXPECT_EQ(s.Quote[qfLow].Value, 99.5);
  // The last close of the day before is 100, so the net change is 104 - 100 = 4, which is 4
  // percent of 100.
  EXPECT_EQ(s.Quote[qfYesterdayClose].Value, 100);
  EXPECT_EQ(s.Quote[qfVolume].Value, 50);
  EXPECT_EQ(s.Quote[qfNet].Value, 4);
  EXPECT_DOUBLE_EQ(s.Quote[qfNetPercent].Value, 4.0);
  // Without a trade of its own the quote is dated by the start of the newest record.
  EXPECT_EQ(s.Quote[qfTradeTime].Text, "09:35:00");
  EXPECT_EQ(s.Quote[qfTradeTime].Value, double(StampOf(2024, 3, 15, 9, 35, 0)));
  // The tick is a direction and needs two prices to compare, so it is empty until one follows the
  // derived quote.
  EXPECT_EQ(s.Quote[qfTick].Text, "");

  std::vector<TSeriesChange> changes;
  std::string error;
  // 104.5 is above the derived last of 104, and the 103 that follows is below 104.5.
  ASSERT_TRUE(book.Tick("ES,5", 104.5, 1, changes, error));
  EXPECT_EQ(s.Quote[qfTick].Text, "+");
  ASSERT_TRUE(book.Tick("ES,5", 103, 1, changes, error));
  EXPECT_EQ(s.Quote[qfTick].Text, "-");
  ASSERT_TRUE(book.Tick("ES,5", 103, 1, changes, error));
  EXPECT_EQ(s.Quote[qfTick].Text, "-");  // an unchanged price keeps the tick

  // Values arrive as text: a number is written again in the price type of the symbol, "99.5"
  // becoming "99.50", while "n/a" is no number and is kept as it came.
  ASSERT_TRUE(book.SetQuote("ES", {{qfLast, "99.5"}, {qfTick, "+"}, {qfBidSize, "n/a"}}, error));
  EXPECT_EQ(s.Quote[qfLast].Text, "99.50");
  EXPECT_EQ(s.Quote[qfTick].Text, "+");
  EXPECT_EQ(s.Quote[qfBidSize].Text, "n/a");
  EXPECT_FALSE(book.SetQuote("ES", {{32, "x"}}, error));
}

TEST(QuoteBook, TextsAndStamps) {
  struct Case {
    int type;
    double value;
    const char* text;
  } cases[] = {{12, 12.5, "12.50"}, {15, 12.5, "12.50"}, {16, 1.2345, "1.2345"}, {11, 3, "3.0"},
               {0, 100, "100"},     {3, 0.125, "0.125"}, {0, 2.5, "2.5"}};
  // Types 11, 12, 15 and 16 have a fixed number of decimals and pad with zeros; 0 and 3 show just
  // the digits the value needs.
  for (const auto& c : cases)
    EXPECT_EQ(FormatQuoteValue(c.type, c.value), c.text) << c.type << " " << c.value;

  // Packs a date and time into one integer and takes it apart again; all six parts must come back.
  const int64_t stamp = StampOf(2024, 3, 15, 9, 30, 5);
  int y, m, d, hh, mm, ss;
  DateOfStamp(stamp, y, m, d);
  TimeOfStamp(stamp, hh, mm, ss);
  EXPECT_EQ(std::vector<int>({y, m, d, hh, mm, ss}), std::vector<int>({2024, 3, 15, 9, 30, 5}));

  // A field is found by its name in any case, or by its number written as text.
  EXPECT_EQ(QuoteFieldIndex("last"), qfLast);
  EXPECT_EQ(QuoteFieldIndex("Tick"), qfTick);
  EXPECT_EQ(QuoteFieldIndex("36"), qfNetPercent);
  EXPECT_EQ(QuoteFieldIndex("32"), -1);  // the title is no field
  EXPECT_EQ(QuoteFieldIndex("60"), -1);
}

TEST(QuoteBook, WeeklyAndMonthlyComeFromTheDailySeries) {
  TQuoteBook book;
  TBookSymbol& s = book.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  TBookSeries daily{"Daily", 'D', 0, quotetest::ToRecords(quotetest::EsDailyBars())};
  s.Series.push_back(daily);
  book.DeriveCalendarSeries(s);
  // Both pointers lead to the symbol's own series, so the checks after the trades see the new
  // records without another lookup.
  const TBookSeries* weekly = s.FindSeries("Weekly");
  const TBookSeries* monthly = s.FindSeries("monthly");
  ASSERT_TRUE(weekly && monthly);
  // 30 weekdays ending on a Friday are six whole weeks; they lie in February and March.
  ASSERT_EQ(weekly->Records.size(), 6u);
  ASSERT_EQ(monthly->Records.size(), 2u);
  const auto bars = quotetest::EsDailyBars();
  const auto& lastWeek = weekly->Records.back();
  // Bars 25 to 29 are the last Monday to Friday. The week opens with the first and closes with the
  // last; taking its high from Friday and its low from Monday relies on the fixture's prices
  // rising through the week.
  EXPECT_EQ(lastWeek.Values[0], bars[25].Open);
  EXPECT_EQ(lastWeek.Values[1], bars[29].High);
  EXPECT_EQ(lastWeek.Values[2], bars[25].Low);
  EXPECT_EQ(lastWeek.Values[3], bars[29].Close);
  double volume = 0;
  for (int i = 25; i < 30; ++i) volume += bars[std::size_t(i)].Volume;
  EXPECT_EQ(lastWeek.Values[4], volume);
  // The week is dated by its newest day, the Friday, and not by its Monday.
  EXPECT_DOUBLE_EQ(lastWeek.Time, bars[29].When());

  // A trade on the newest record's own day (Friday 15 March) joins its week and its month; the
  // Monday after starts a new week.
  std::vector<TSeriesChange> changes;
  std::string error;
  ASSERT_TRUE(book.Trade("ES", At(2024, 3, 15, 10, 0), 1.25, 4, changes, error));
  EXPECT_EQ(weekly->Records.size(), 6u);
  EXPECT_EQ(weekly->Records.back().Values[3], 1.25);
  EXPECT_EQ(weekly->Records.back().Values[4], volume + 4);
  EXPECT_EQ(monthly->Records.back().Values[3], 1.25);
  EXPECT_EQ(changes.size(), 3u) << "the daily, weekly and monthly records were revised";
  ASSERT_TRUE(book.Trade("ES", At(2024, 3, 18, 9, 30), 1.5, 1, changes, error));
  EXPECT_EQ(weekly->Records.size(), 7u);
  // 18 March starts a new week but still lies in March, so the month is revised and no third one
  // appears.
  EXPECT_EQ(monthly->Records.size(), 2u);
}

// A quote's trade time is the time of its trade, not the start of the record the trade went
// into, for a symbol of minute records and one of days alike; a record pushed or revised by
// itself trades at its own date-time, and a trade older than the newest record leaves it.
TEST(QuoteBook, TheQuoteTradesAtTheTimeOfItsTrade) {
  TQuoteBook book;
  TBookSymbol& es = book.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  es.Series.push_back({"5", 'I', 5, quotetest::ToRecords(quotetest::EsIntradayBars())});
  es.Series.push_back({"Daily", 'D', 0, quotetest::ToRecords(quotetest::EsDailyBars())});
  // This symbol has no Volume field, so its trades also show that a size without a place to go
  // does no harm. The reference to ES is used again after this call, so adding a symbol must leave
  // the earlier ones in place.
  TBookSymbol& spx = book.AddSymbol("SPX", "CBOE:SPX", {"Open", "High", "Low", "Close"}, 12);
  spx.Series.push_back({"Daily", 'D', 0, quotetest::ToRecords(quotetest::EsDailyBars())});
  for (TBookSymbol* s : {&es, &spx}) book.DeriveQuote(*s);

  enum class What { Trade, Tick, Bar, Revise };
  // The steps run in order on one book and build on each other. The trade at 15:58 counts as old
  // only because the step before it pushed a record at 16:00, and the expected time therefore
  // stays at 16:00.
  struct Step {
    const char* Name;
    const char* Symbol;
    What Do;
    double Time;  // of a trade or a pushed bar
    int64_t Expected;
  } steps[] = {
      {"the fixture's newest record", "ES", What::Tick, 0, StampOf(2024, 3, 15, 15, 50, 0)},
      {"a trade into the newest record", "ES", What::Trade, At(2024, 3, 15, 15, 51),
       StampOf(2024, 3, 15, 15, 51, 0)},
      {"a later one, to the second", "ES", What::Trade, At(2024, 3, 15, 15, 53, 20),
       StampOf(2024, 3, 15, 15, 53, 20)},
      {"a tick tells no time", "ES", What::Tick, 0, StampOf(2024, 3, 15, 15, 53, 20)},
      {"a revision tells none", "ES", What::Revise, 0, StampOf(2024, 3, 15, 15, 53, 20)},
      {"a trade starting a record", "ES", What::Trade, At(2024, 3, 15, 15, 56, 10),
       StampOf(2024, 3, 15, 15, 56, 10)},
      {"a record pushed by itself", "ES", What::Bar, At(2024, 3, 15, 16, 0),
       StampOf(2024, 3, 15, 16, 0, 0)},
      {"a trade older than the newest record", "ES", What::Trade, At(2024, 3, 15, 15, 58),
       StampOf(2024, 3, 15, 16, 0, 0)},
      {"a trade of the next day", "ES", What::Trade, At(2024, 3, 18, 9, 31, 15),
       StampOf(2024, 3, 18, 9, 31, 15)},
      {"a trade into a day's record", "SPX", What::Trade, At(2024, 3, 15, 14, 30),
       StampOf(2024, 3, 15, 14, 30, 0)},
      {"a trade starting a day", "SPX", What::Trade, At(2024, 3, 18, 9, 45, 30),
       StampOf(2024, 3, 18, 9, 45, 30)},
      {"a revision of that day", "SPX", What::Revise, 0, StampOf(2024, 3, 18, 9, 45, 30)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    std::vector<TSeriesChange> changes;
    std::string error;
    // The first letter picks the series: ES is addressed through its 5-minute records, SPX through
    // its daily ones.
    const std::string series = std::string(step.Symbol) + (step.Symbol[0] == 'E' ? ",5" : ",Daily");
    bool done = true;
    switch (step.Do) {
      case What::Trade:
        done = book.Trade(step.Symbol, step.Time, 5000, 1, changes, error);
        break;
      case What::Tick:
        done = book.Tick(series, 5001, 1, changes, error);
        break;
      case What::Bar:
        done = book.PushBar(series, {step.Time, {5000, 5001, 4999, 5000, 10}}, changes, error);
        break;
      case What::Revise:
        // Field 3 is the Close in both symbols; a new close changes the price but tells no time of
        // a trade.
        done = book.Revise(series, 0, {{3, 5002}}, changes, error);
        break;
    }
    ASSERT_TRUE(done) << error;
    const TQuoteValue& q = book.FindSymbol(step.Symbol)->Quote[qfTradeTime];
    EXPECT_EQ(q.Value, double(step.Expected));
    // The text has to show the time of day held in the same stamp, so the expected one is made
    // from it.
    int hh, mm, ss;
    TimeOfStamp(step.Expected, hh, mm, ss);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hh, mm, ss);
    EXPECT_EQ(q.Text, text);
  }
  // A trade time set by itself has the text of one.
  std::string error;
  // The stamp goes in as decimal text like any other quote value, yet must be shown as a time and
  // not as a number.
  ASSERT_TRUE(book.SetQuote("ES", {{qfTradeTime, std::to_string(StampOf(2024, 3, 18, 9, 32, 7))}},
                            error));
  EXPECT_EQ(es.Quote[qfTradeTime].Text, "09:32:07");
  EXPECT_EQ(es.Quote[qfTradeTime].Value, double(StampOf(2024, 3, 18, 9, 32, 7)));
}

// A trade some series of its symbol would pass by, as it comes before the period of that series'
// newest record, is named with that record, for records of minutes, days, weeks and months; a
// trade inside the newest record's period or after it, into a series without records or of no
// such symbol, is none.
TEST(QuoteBook, ATradeBeforeTheNewestPeriodIsNamed) {
  TQuoteBook book;
  // Adds a symbol with a single series that holds one record dated newest, so the fault found can
  // come from no other series.
  const auto add = [&](const char* symbol, TBookSeries series, double newest) {
    series.Records.push_back({newest, {5000, 5001, 4999, 5000, 10}});
    book.AddSymbol(symbol, "X:X", {"Open", "High", "Low", "Close", "Volume"}, 12)
        .Series.push_back(std::move(series));
  };
  add("MIN", {"5", 'I', 5, {}}, At(2024, 3, 15, 15, 50));
  add("DAY", {"Daily", 'D', 0, {}}, At(2024, 3, 15, 0, 0));
  add("WEEK", {"Weekly", 'W', 0, {}}, At(2024, 3, 13, 0, 0));  // a Wednesday
  add("MONTH", {"Monthly", 'M', 0, {}}, At(2024, 3, 15, 0, 0));
  // With no records in the series there is no period to be before, so even a trade of 1990 passes.
  book.AddSymbol("NONE", "X:X", {"Close"}, 12).Series.push_back({"Daily", 'D', 0, {}});
  // The rows sit at the edges of a period: 15:49:59 is one second early for the record of 15:50,
  // while 15:54:59 is still inside it and 15:55 starts the next. For the month, 29 February is
  // early and 1 March is not, though the record is dated the 15th. Faults of minute records name
  // date and time, the others the date alone.
  const struct {
    const char* Symbol;
    double Time;
    std::string Fault;
  } rows[] = {
      {"MIN", At(2024, 3, 15, 15, 49, 59), "is before the last record of MIN,5 (20240315 1550)"},
      {"MIN", At(2024, 3, 14, 16, 0), "is before the last record of MIN,5 (20240315 1550)"},
      {"MIN", At(2024, 3, 15, 15, 50), ""},
      {"MIN", At(2024, 3, 15, 15, 54, 59), ""},
      {"MIN", At(2024, 3, 15, 15, 55), ""},
      {"DAY", At(2024, 3, 14, 23, 59), "is before the last record of DAY,Daily (20240315)"},
      {"DAY", At(2024, 3, 15, 0, 0), ""},
      {"DAY", At(2024, 3, 18, 9, 30), ""},
      {"WEEK", At(2024, 3, 12, 10, 0), "is before the last record of WEEK,Weekly (20240313)"},
      {"WEEK", At(2024, 3, 8, 10, 0), "is before the last record of WEEK,Weekly (20240313)"},
      {"WEEK", At(2024, 3, 15, 10, 0), ""},
      {"WEEK", At(2024, 3, 18, 10, 0), ""},
      {"MONTH", At(2024, 2, 29, 10, 0), "is before the last record of MONTH,Monthly (20240315)"},
      {"MONTH", At(2024, 3, 1, 10, 0), ""},
      {"MONTH", At(2024, 4, 1, 10, 0), ""},
      {"NONE", At(1990, 1, 2, 10, 0), ""},
      {"NQ", At(1990, 1, 2, 10, 0), ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.Symbol) + " " + std::to_string(ToYyyymmdd(r.Time)));
    // An empty text means that no series of the symbol would pass the trade by.
    EXPECT_EQ(book.TradeOrderFault(r.Symbol, r.Time), r.Fault);
  }
}

}  // namespace vx
