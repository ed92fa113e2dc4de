// A live chart over a peer in the quote server's place that sends what vxquoted never would:
// records out of date order, prices and volumes a chart cannot show, revisions that would move a
// bar out of order, and a flood of records.
#include <gtest/gtest.h>

#include "core/live/tests/EsPeer.h"
#include "core/live/tests/LiveFixtures.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/QuoteService.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx::quotes;
using Tokens = std::vector<std::string>;

namespace {

// A live chart of ES,5 over the peer, opened on its ten records.
class LivePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    client = CreateSocketQuoteClient(peer.Address());
    ASSERT_TRUE(client->Connect());
    int32_t status = 99;
    chart = std::make_unique<TChartLiveQuoteCom>(*client, "ES", "5", true, 500, 'I', &form,
                                                 status, 500);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(chart->GetRealBarCount(), 10);
  }

  // The records pushed (quotetest::TEsPeer); then the client's events run, and what they post
  // to the chart window is done as the window does it. Newest, when given, is the number of the
  // last record pushed: the client has read them all once it holds that one.
  void Push(const Tokens& records, int newest = 0) {
    peer.PushAtNextPing(records);
    client->ResponseTime();
    IRecordSet& held = *chart->LiveBars()->RecordSet->RecordSet;
    ASSERT_TRUE(WaitUntil([&] {
      int first, last;
      held.RecordRange(first, last);
      return last >= newest;
    }));
    // The answer to a later question comes after the records.
    ASSERT_EQ(client->CreateRecordSet()->Open("NQ,5"), 0);
    form.Posted.clear();
    client->DispatchEvents();
    for (int message : form.Posted)
      ASSERT_TRUE(message == WM_LIVERELOAD ? chart->Reload() : chart->ReloadWithCount(1));
  }

  TLiveEnvironment env;
  quotetest::TEsPeer peer;
  std::unique_ptr<IQuoteClient> client;
  TRecordingForm form;
  std::unique_ptr<TChartLiveQuoteCom> chart;
};

std::vector<float> Closes(const TChart& chart) {
  std::vector<float> closes;
  for (int i = 1; i <= chart.GetRealBarCount(); ++i) closes.push_back(chart.GetBar(i).Close);
  return closes;
}

}  // namespace

// Each record or revision the chart cannot show, or that would leave its bars out of date order,
// is refused with the reason, told once, and the bars stay as they were; the good ones that come
// after them are taken, each read alone.
TEST_F(LivePeer, RecordsAChartCannotShowAreRefusedWithTheReason) {
  const struct {
    const char* What;
    const char* Record;
    const char* Refusal;  // empty: taken
  } cases[] = {
      {"older than the last bar", "11 20240315 090000 5000 5001 4999 5000 10",
       "the record of 3/15/2024 09:00 is not after the chart's last bar (3/15/2024 10:15)"},
      {"revised out of order", "3 20240314 120000 5002 5004 5000 5002 10",
       "the record of 3/15/2024 09:40 revised to 3/14/2024 12:00 is not after the bar before it "
       "(3/15/2024 09:35)"},
      {"revised onto the next bar", "3 20240315 094500 5002 5004 5000 5002 10",
       "the record of 3/15/2024 09:40 revised to 3/15/2024 09:45 is not before the bar after it "
       "(3/15/2024 09:45)"},
      {"a negative volume", "12 20240315 102000 5000 5001 4999 5000 -500",
       "the record of 3/15/2024 10:20: the volume -500 is negative"},
      {"a high below the low", "13 20240315 102000 5000 4998 5002 5000 10",
       "the record of 3/15/2024 10:20: the high 4998 is below the low 5002"},
      {"negative prices", "14 20240315 102000 -5010 5012 -5009 5011 10",
       "the record of 3/15/2024 10:20: the open -5010 is negative"},
      {"prices past a chart", "15 20240315 102000 5000 1e300 4999 1e40 10",
       "the record of 3/15/2024 10:20: the high 1e+300 is outside what a chart shows (from 1e-06 "
       "to 1e+09)"},
      {"a close that is no number", "16 20240315 102000 5000 5001 4999 NaN 10",
       "the record of 3/15/2024 10:20: the close is not a finite number"},
      {"no date", "17 20241399 102000 5000 5001 4999 5000 10", "the record 17 has no date"},
      {"revised to a negative volume", "4 20240315 094500 5003 5005 5001 5003 -1",
       "the record of 3/15/2024 09:45 as revised: the volume -1 is negative"},
      {"revised in order", "5 20240315 095200 5004 5006 5002 5005 10", ""},
      {"a good record", "18 20240315 102000 5010 5012 5009 5011 10", ""},
      {"a trade of the newest", "18 20240315 102000 5010 5013 5009 5012.5 12", ""},
      {"the newest revised past a chart", "18 20240315 102000 5010 5013 5009 2e9 12",
       "the record of 3/15/2024 10:20 as revised: the close 2e+09 is outside what a chart shows "
       "(from 1e-06 to 1e+09)"},
  };
  int refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Push({c.Record});
    const std::string told = chart->TakeRefusalText();
    if (*c.Refusal == 0) {
      EXPECT_EQ(told, "");
      continue;
    }
    ++refused;
    const std::string count =
        refused == 1 ? "a record of the quote server: "
                     : std::to_string(refused) + " records of the quote server; the latest: ";
    EXPECT_EQ(told, "ES-5 min refused " + count + c.Refusal);
  }
  EXPECT_EQ(Closes(*chart), (std::vector<float>{5000, 5001, 5002, 5003, 5005, 5005, 5006, 5007,
                                                5008, 5009, 5012.5}));
  EXPECT_NEAR(chart->GetBar(5).Date, At(2024, 3, 15, 9, 52), 1e-9);
  EXPECT_NEAR(chart->GetBar(11).Date, At(2024, 3, 15, 10, 20), 1e-9);
  EXPECT_EQ(chart->GetBar(11).Volume, 12.0f);
  for (int i = 1; i <= 11; ++i) {
    const TBar& bar = chart->GetBar(i);
    EXPECT_EQ(bar.Number, i);
    EXPECT_TRUE(bar.Low <= bar.Open && bar.Open <= bar.High && bar.Volume >= 0) << i;
  }
  EXPECT_NEAR(chart->GetBar(12).Date, At(2024, 3, 15, 10, 25), 1e-9) << "the future bars follow";
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

// A flood of records: the client holds the newest it has room for and the chart the bars of
// those, whatever came before; each new record goes on after the bars held.
TEST_F(LivePeer, AFloodLeavesTheNewestRecordsTheClientHasRoomFor) {
  const int flood = kMostHeldRecords + 1500;
  Tokens records;
  records.reserve(std::size_t(flood));
  const double day = EncodeDate(2024, 3, 15);
  auto dateTime = [&](int record) {
    // Record 11 at 10:20, then one a minute.
    const int minutes = 10 * 60 + 20 + (record - 11);
    int y, m, d;
    DecodeDate(day + minutes / 1440, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d %02d%02d00", y, m, d, minutes % 1440 / 60,
                  minutes % 60);
    return std::string(text);
  };
  for (int record = 11; record < 11 + flood; ++record)
    records.push_back(std::to_string(record) + " " + dateTime(record) + " 5000 5001 4999 5000 1");
  const int newest = 10 + flood, oldest = newest - kMostHeldRecords + 1;
  Push(records, newest);
  IRecordSet& held = *chart->LiveBars()->RecordSet->RecordSet;
  int first, last;
  held.RecordRange(first, last);
  EXPECT_EQ(std::pair(first, last), std::pair(oldest, newest));
  ASSERT_EQ(chart->GetRealBarCount(), kMostHeldRecords);
  auto at = [&](int record) {
    const std::string text = dateTime(record);
    return EncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                      std::stoi(text.substr(6, 2))) +
           (std::stoi(text.substr(9, 2)) * 60 + std::stoi(text.substr(11, 2))) / 1440.0;
  };
  EXPECT_NEAR(chart->GetBar(1).Date, at(oldest), 1e-9);
  EXPECT_NEAR(chart->GetBar(kMostHeldRecords).Date, at(newest), 1e-9);
  EXPECT_EQ(chart->GetBar(kMostHeldRecords).Number, kMostHeldRecords);
  EXPECT_EQ(chart->TakeRefusalText(), "");

  // One more: the oldest goes, the new one is the last bar.
  Push({std::to_string(newest + 1) + " " + dateTime(newest + 1) + " 5000 5003 4999 5002 1"},
       newest + 1);
  held.RecordRange(first, last);
  EXPECT_EQ(std::pair(first, last), std::pair(oldest + 1, newest + 1));
  ASSERT_EQ(chart->GetRealBarCount(), kMostHeldRecords);
  EXPECT_NEAR(chart->GetBar(1).Date, at(oldest + 1), 1e-9);
  EXPECT_EQ(chart->GetBar(kMostHeldRecords).Close, 5002.0f);
}

}  // namespace vx
