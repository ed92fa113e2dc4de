// What a quote server sends, as a live chart takes it: the chart of ES,5 opened on the input's
// history, the client's events run as the chart window runs them (a reload, a tick), and after
// each step every bar the chart holds is one a chart shows, after the bar before it, numbered as
// it stands. The server answers the client's greeting, its opening of record set 1 and its
// request 1, then sends the input.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/dates/HolidayList.h"
#include "core/dates/MktHours.h"
#include "core/live/ChartLiveQuoteCom.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/QuoteInputServer.h"
#include "platform/prices/ChartPriceRange.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

struct PostedMessages : TLiveChartForm {
  std::vector<int> Posted;
  void PostLiveMessage(int message) override { Posted.push_back(message); }
};

void CheckBars(const TChartLiveQuoteCom& chart) {
  for (int i = 1; i <= chart.GetRealBarCount(); ++i) {
    const TBar& bar = chart.GetBar(i);
    const double values[6] = {bar.Open, bar.High, bar.Low, bar.Close, bar.Volume, bar.OpenInterest};
    if (bar.Number != i || !ChartBarFault(values).empty()) std::abort();
    if (i > 1 && !(bar.Date > chart.GetBar(i - 1).Date)) std::abort();
  }
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Serves every input until the process ends (never destroyed: its thread waits on it).
  static vxfuzz::QuoteInputServer* const server = new vxfuzz::QuoteInputServer;
  static const bool settled = [] {
    SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*"});
    HolidayList().SetLines({});
    // The opening's pauses while no record has come: the input comes at once or not at all.
    SetLiveLoadSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    static vxfuzz::QuietPrompt prompt;
    SetMessagePrompt(&prompt);
    return true;
  }();
  (void)settled;
  server->Begin(std::string(reinterpret_cast<const char*>(data), size));
  auto client = quotes::CreateSocketQuoteClient(server->Address());
  bool ended = false;
  vxfuzz::EventWaiter waiter;
  quotes::IQuoteClient::Events events;
  events.Disconnected = [&] { ended = true; };
  client->SetEvents(events);
  client->SetEventNotifier([&] { waiter.Notify(); });
  if (client->Connect()) {
    PostedMessages form;
    int32_t status = -1;
    TChartLiveQuoteCom chart(*client, "ES", "5", true, 1000, 'I', &form, status, 1000);
    if (status == 0) {
      CheckBars(chart);
      const auto until = vxfuzz::Clock::now() + std::chrono::seconds(5);
      while (!ended && waiter.Wait(until)) {
        client->DispatchEvents();
        for (int message : std::exchange(form.Posted, {}))
          message == WM_LIVERELOAD ? chart.Reload() : chart.ReloadWithCount(1);
        CheckBars(chart);
      }
      chart.TakeRefusalText();
    }
  }
  server->End();
  return 0;
}
