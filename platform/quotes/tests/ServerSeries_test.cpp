// The series vxquoted serves agree with each other and with their files: the weekly and monthly
// series made from the daily one follow it, and a replayed series keeps the times of its file.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/QuoteService.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx::quotes;

namespace {

// One record as a client reads it: its date-time (yyyymmdd, hhmm) and its five values.
struct TReadRecord {
  int Date = 0, Time = 0;
  std::vector<double> Values;
  bool operator==(const TReadRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TReadRecord& r) {
  out << r.Date << ' ' << r.Time;
  for (double v : r.Values) out << ' ' << v;
  return out;
}

// Every record of a series as the server holds it now: a later request returns once its records
// are held, after whatever the server pushed before it.
std::vector<TReadRecord> ReadSeries(IQuoteClient& client, const std::string& name) {
  auto rs = client.CreateRecordSet();
  EXPECT_NE(rs->Open(name), 0) << name;
  rs->RequestRecords(100000, -1);
  int first = 0, last = -1;
  rs->RecordRange(first, last);
  std::vector<TReadRecord> out;
  for (int n = first; n <= last && n > 0; ++n) {
    TReadRecord r;
    TRecordTime t;
    EXPECT_TRUE(rs->RecordTime(n, true, t));
    r.Date = t.Year * 10000 + t.Month * 100 + t.Day;
    r.Time = t.Hour * 100 + t.Minute;
    for (int f = 0; f < 5; ++f) {
      double v = 0;
      EXPECT_TRUE(rs->FieldValue(n, f, v));
      r.Values.push_back(v);
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The weeks (Sunday to Saturday) or months of daily records, worked out here: each dated by its
// last day, with the first open, the highest high, the lowest low, the last close and the volumes
// summed.
std::vector<TReadRecord> Aggregated(const std::vector<TReadRecord>& days, char kind) {
  const auto periodOf = [kind](int date) {
    if (kind == 'M') return date / 100;
    const double day = EncodeDate(date / 10000, date / 100 % 100, date % 100);
    return int(day) - (DayOfWeek(day) - 1);  // the Sunday starting its week
  };
  std::vector<TReadRecord> out;
  int period = -1;
  for (const TReadRecord& d : days) {
    if (out.empty() || periodOf(d.Date) != period) {
      period = periodOf(d.Date);
      out.push_back(d);
      continue;
    }
    TReadRecord& p = out.back();
    p.Date = d.Date;
    p.Time = d.Time;
    p.Values[1] = std::max(p.Values[1], d.Values[1]);
    p.Values[2] = std::min(p.Values[2], d.Values[2]);
    p.Values[3] = d.Values[3];
    p.Values[4] += d.Values[4];
  }
  return out;
}

}  // namespace

// Every change of a daily series, by any command of the control or by the replay, goes on into
// the weekly and monthly series made from it, and those take no bar, tick or revision of their
// own. "bar SPX,Daily 20200420 ..." left the weekly and monthly series ending on 17 April, and a
// trade after it made the week of 20 April of that trade alone.
TEST(QuoteServerSeries, WeeksAndMonthsFollowTheirDailySeries) {
  TempDir dir;
  const std::string data = quotetest::WriteEsDataFile(dir.Path());
  // The same days, the last three of them (13 to 15 March) replayed two trades each.
  std::ofstream(data, std::ios::app) << "symbol RD\n  name CME:ES\n  interval Daily ESD\n"
                                        "  replay Daily 3 2\n";
  quotetest::TQuoteServerProcess server(data);
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  // The daily history ends on Friday 15 March 2024; 6 February is its third record.
  const struct {
    std::vector<std::string> Command;
    std::string Answer;
  } steps[] = {
      {{"bar", "ES,Daily", "20240318", "0000", "5050", "5060", "5040", "5055", "1000"}, "CTLOK ok"},
      {{"trade", "ES", "20240318", "1200", "5061", "5"}, "CTLOK ok"},
      {{"revise", "ES,Daily", "last", "High=5070"}, "CTLOK ok"},
      {{"revise", "ES,Daily", "3", "Low=4900", "Volume=7"}, "CTLOK ok"},
      {{"tick", "ES,Daily", "5039", "2"}, "CTLOK ok"},
      {{"bar", "ES,Daily", "20240401", "0000", "5100", "5110", "5090", "5105", "10"}, "CTLOK ok"},
      {{"trade", "ES", "20240402", "1000", "5120", "3"}, "CTLOK ok"},
      {{"bar", "ES,Weekly", "20240408", "0000", "5100", "5110", "5090", "5105", "10"},
       "CTLERR the records of ES,Weekly are made from those of ES,Daily: a bar goes into "
       "ES,Daily"},
      {{"revise", "ES,Monthly", "last", "Close=5100"},
       "CTLERR the records of ES,Monthly are made from those of ES,Daily: a revision goes into "
       "ES,Daily"},
      {{"tick", "ES,Weekly", "5100"},
       "CTLERR the records of ES,Weekly are made from those of ES,Daily: a tick goes into "
       "ES,Daily"},
      {{"replay", "step", "1"}, "CTLOK replay STEP"},
      {{"replay", "step", "5"}, "CTLOK replay STEP"},
  };
  std::size_t weeks = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Command[0] + " " + step.Command[1] + " " + step.Command.back());
    ASSERT_EQ(server.Control(step.Command), step.Answer);
    for (const char* symbol : {"ES", "RD"}) {
      const std::string name = symbol;
      const auto days = ReadSeries(*client, name + ",Daily");
      ASSERT_FALSE(days.empty());
      EXPECT_EQ(ReadSeries(*client, name + ",Weekly"), Aggregated(days, 'W')) << name;
      EXPECT_EQ(ReadSeries(*client, name + ",Monthly"), Aggregated(days, 'M')) << name;
      if (name == "ES") weeks = Aggregated(days, 'W').size();
    }
  }
  // The fixture's six weeks, the week of 18 March, and that of 1 April.
  EXPECT_EQ(weeks, 8u);
  // The newest week: the bar of 1 April and the trade of the 2nd, by hand.
  const auto weekly = ReadSeries(*client, "ES,Weekly");
  EXPECT_EQ(weekly.back(), (TReadRecord{20240402, 0, {5100, 5120, 5090, 5120, 13}}));
}

// A replayed series keeps the times of day of its file: its periods are counted from the time of
// day its records stand at. Hourly bars at half past were replayed as records on the hour.
TEST(QuoteServerSeries, AReplayedSeriesKeepsTheTimesOfItsFile) {
  TempDir dir;
  std::vector<quotetest::TFixtureBar> hours;
  for (int date : {20240314, 20240315})
    for (int time : {930, 1030, 1130, 1230, 1330, 1430, 1530})
      hours.push_back(quotetest::MakeBar(date, time, int(hours.size())));
  quotetest::WriteTxt(dir.Path(), "H60", hours, true);
  quotetest::WriteText(dir.File("h.dat"),
                       "pace 0\nsymbol H\nname CME:ES\ninterval 60 H60\nreplay 60 7 4\n");
  quotetest::TQuoteServerProcess server(dir.File("h.dat"));
  ASSERT_EQ(server.Control({"replay", "step", "28"}), "CTLOK replay STEP");
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  std::vector<TReadRecord> file;
  for (const auto& b : hours)
    file.push_back({b.Date, b.Time, {b.Open, b.High, b.Low, b.Close, b.Volume}});
  EXPECT_EQ(ReadSeries(*client, "H,60"), file);

  // Trades after it, each with the record it goes into: a period runs from a step at half past
  // to the next, and the day's first from midnight to its first step.
  const struct {
    const char* Date;
    const char* Time;
    int RecordDate, RecordTime;
    std::string Answer;
  } trades[] = {
      {"20240315", "1545", 20240315, 1530, "CTLOK ok"},
      {"20240315", "1630", 20240315, 1630, "CTLOK ok"},
      {"20240315", "1729", 20240315, 1630, "CTLOK ok"},
      {"20240318", "0010", 20240318, 0, "CTLOK ok"},
      {"20240318", "0945", 20240318, 930, "CTLOK ok"},
  };
  for (const auto& t : trades) {
    SCOPED_TRACE(std::string(t.Date) + " " + t.Time);
    ASSERT_EQ(server.Control({"trade", "H", t.Date, t.Time, "5010", "1"}), t.Answer);
    const auto records = ReadSeries(*client, "H,60");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(std::tie(records.back().Date, records.back().Time),
              std::tie(t.RecordDate, t.RecordTime));
  }
  EXPECT_EQ(ReadSeries(*client, "H,60").size(), file.size() + 3);
  // A bar on the hour falls between the steps at half past.
  EXPECT_EQ(server.Control({"bar", "H,60", "20240318", "1100", "1", "2", "0.5", "1.5", "10"}),
            "CTLERR the bar at 20240318 1100 falls between the 60-minute bars of H,60 (1030 and "
            "1130)");
}

}  // namespace vx
