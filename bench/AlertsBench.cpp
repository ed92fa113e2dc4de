// The alerts: a new bar tested by 1,000 last-bar alerts, 100 full-chart alerts on the last 2,520
// daily bars of the demo chart, and a trade at the quote server of this build until the firing
// is saved (the median is reported as median_ms).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/alerts/AlertHost.h"
#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/formulas/FormulaEval.h"
#include "bench/DemoChart.h"
#include "bench/Floor.h"
#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/text/XmlUtils.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace vx {
namespace {

// Drops messages and answers each dialog with mrCancel, so a benchmark does not stop to wait for a
// person.
struct Quiet : TMessagePrompt {
  void MessageBox(const std::string&) override {}
  int MessageDialog(const std::string&, int) override { return mrCancel; }
};

// Queues the firings; nothing else is asked of the program.
struct BenchHost : IAlertHost {
  bool IsChartOpen(const std::string&, const std::string&) const override { return true; }
  bool IsWindowIdOpen(const std::string&) const override { return false; }
  void ActivateWindowById(const std::string&) override {}
  void RefreshAlertViews() override {}
  bool PopUpAlerts() const override { return false; }
  void FlashAlertButton() override {}
  void PlaySound(const std::string&) override {}
  std::unique_ptr<IAlertSetupForm> CreateSetupForm() override { return nullptr; }
  void ShowMessageLater(const std::string&) override {}
  void Post(std::function<void()> call) override { posted.push_back(std::move(call)); }
  quotes::IQuoteClient* QuoteClient() override { return client; }
  // Runs the queue until it is empty, calls posted by the running ones included. Each call is
  // moved out and taken off the queue before it runs, so a call may itself Post.
  void RunPosted() {
    while (!posted.empty()) {
      auto call = std::move(posted.front());
      posted.pop_front();
      call();
    }
  }
  // The two new-bar benchmarks never run this queue: there an entry left in it shows that an alert
  // fired.
  std::deque<std::function<void()>> posted;
  // Borrowed, and null except where a benchmark sets it; its owner must outlive the alert list
  // that reaches it through QuoteClient().
  quotes::IQuoteClient* client = nullptr;
};

struct Folder : bench::TScratchFolder {
  Folder() : TScratchFolder(bench::NewTempFolder("vxalerts")) {}
};

// Sets just the three fields named here; the others keep the defaults of TAlertValues, so a live
// alert needs Live set afterwards.
TAlertValues Values(const std::string& symbol, const std::string& interval,
                    const std::string& formula) {
  TAlertValues v;
  v.Symbol = symbol;
  v.Interval = interval;
  v.Formula = formula;
  return v;
}

// Times CheckNewBar alone: the alerts are created before the timed loop, with no pane and one
// made-up bar.
void BM_CheckNewBar1000LastBarAlerts(benchmark::State& state) {
  Quiet quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  Folder folder;
  BenchHost host;
  TAlertShared shared(SetupFormulaStudies(), "", 45366);
  TAlertList list(host, shared, folder.path + "/alerts.vx", "/", false);
  // Conditions that never hold, so every bar tests every alert.
  for (int i = 0; i < bench::Sized(1000, 20); ++i)
    list.Append(list.CreateAlert(akLastBar, Values("ES", "5", "(CL > 100000) AND (HI - LO > " +
                                                                   std::to_string(i) + ")")));
  // The close of 5001 is what keeps each condition false. The range is 5002 - 4999 = 3, so the
  // second half does hold for i = 0, 1 and 2.
  TBar bar;
  bar.Open = 5000, bar.High = 5002, bar.Low = 4999, bar.Close = 5001;
  for (auto _ : state) {
    // 1/288 of a day is five minutes, the interval of the alerts, so each pass brings a later bar
    // than the one before.
    bar.Date += 1.0 / 288;
    list.CheckNewBar("ES", "5", nullptr, bar);
  }
  if (!host.posted.empty()) state.SkipWithError("an alert fired");
  // The prompt in place must not stay a pointer to quiet, which ends with this function.
  SetMessagePrompt(previous);
}
BENCHMARK(BM_CheckNewBar1000LastBarAlerts)->Unit(benchmark::kMillisecond);

// The same measure with conditions that read back through the chart. Each alert has its own
// average length, 10 + i (10 to 109 for 100 alerts), so no two formula texts are equal.
void BM_CheckNewBar100FullChartAlerts(benchmark::State& state) {
  Quiet quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  Folder folder;
  BenchHost host;
  auto chart = vx::bench::DemoChart(2520);
  TAlertShared shared(SetupFormulaStudies(), "", 45366);
  TAlertList list(host, shared, folder.path + "/alerts.vx", "/", false);
  // Conditions that never hold. Comparisons bind as loosely as "+": without the inner
  // parentheses the first one would be (CL > HH(20,1)) + 100000, always true.
  for (int i = 0; i < bench::Sized(100, 5); ++i)
    list.Append(list.CreateAlert(
        akFullChart, Values("SPX", "Daily",
                            "(CL > (HH(20,1) + 100000)) AND (CL > MA(" + std::to_string(10 + i) +
                                ",Close,0,0))")));
  // The pane only borrows the chart, which therefore has to live as long as the loop.
  TAlertPane pane{chart.get(), nullptr};
  // The count itself serves as the index of the last bar, since bars are numbered from 1.
  const TBar last = chart->GetBar(chart->GetRealBarCount());
  for (auto _ : state) list.CheckNewBar("SPX", "Daily", &pane, last);
  if (!host.posted.empty()) state.SkipWithError("an alert fired");
  SetMessagePrompt(previous);
}
BENCHMARK(BM_CheckNewBar100FullChartAlerts)->Unit(benchmark::kMillisecond);

// Start-up with 100,000 alerts in the file (11 MB): the list loads and compiles them all. The
// floor reads the file as XML and every attribute of every alert, nothing more; the list's
// going (every condition taken out of the table) is reported beside it.
void BM_Load100000Alerts(benchmark::State& state) {
  Quiet quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  Folder folder;
  const std::string file = folder.path + "/alerts.vx";
  {
    // The inner block closes the stream, so the whole file is written out before the first read
    // and before its size is taken.
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n  <alerts>\n";
    for (int i = 0; i < bench::Sized(100000, 200); ++i)
      out << "    <barAlert group=\"\" symbol=\"ES\" interval=\"5\" live=\"0\" status=\"0\" "
             "syntaxFormula=\"\" formula=\"(CL &gt; 100000) AND (HI - LO &gt; "
          << i << ")\" userFormula=\"\" scenario=\"\" comment=\"\" sound=\"\" triggerTime=\"\" />\n";
    out << "  </alerts>\n</VX4>\n";
  }
  BenchHost host;
  // One entry in milliseconds per iteration; the medians are taken over the iterations at the end.
  std::vector<double> load, teardown, floor;
  int loaded = 0;
  for (auto _ : state) {
    // MedianMs is asked for a single run here, as for the load and the teardown, so each iteration
    // adds one sample to each of the three.
    floor.push_back(MedianMs(1, [&] {
      pugi::xml_document doc;
      if (!LoadXmlFile(doc, file)) throw std::runtime_error("not XML");
      size_t bytes = 0;
      for (pugi::xml_node e : doc.document_element().child("alerts").children())
        for (pugi::xml_attribute a : e.attributes()) bytes += std::string(a.value()).size();
      // Uses the sum, so that the compiler cannot drop the loop that reads the attributes.
      benchmark::DoNotOptimize(bytes);
    }));
    // Both pointers live outside the timed lambda, otherwise the destruction would be counted as
    // loading.
    std::unique_ptr<TAlertShared> shared;
    std::unique_ptr<TAlertList> list;
    load.push_back(MedianMs(1, [&] {
      shared = std::make_unique<TAlertShared>(SetupFormulaStudies(), "", 45366);
      list = std::make_unique<TAlertList>(host, *shared, file, "/", false);
    }));
    loaded = list->Count();
    teardown.push_back(MedianMs(1, [&] {
      // The list was built on *shared and has to go first.
      list.reset();
      shared.reset();
    }));
  }
  // Sorts its own copy and leaves the samples in order. Three samples give v[1], the middle one;
  // an even number gives the upper of the two middle ones, and none gives 0.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  // The library's own time for an iteration covers floor, load and teardown together, so the load
  // has to be read from this counter.
  state.counters["ms"] = median(load);
  state.counters["floor_ms"] = median(floor);
  // How many times the bare XML reading the load takes: 600 ms over a floor of 200 ms would give
  // 3.
  state.counters["x_floor"] = median(load) / median(floor);
  state.counters["teardown_ms"] = median(teardown);
  // The count from the last iteration, shown so that a list that did not take all the alerts is
  // noticed.
  state.counters["alerts"] = loaded;
  state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
  SetMessagePrompt(previous);
}
BENCHMARK(BM_Load100000Alerts)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));

// Each round sends one trade through the server process and pumps client and host by hand on this
// thread until the alert is triggered. Locals end in reverse order, so the list goes before the
// client it uses, and the client before the server.
void BM_ServerTradeToSavedFiring(benchmark::State& state) {
  ::setenv("VX_ROOT_DIR", VX_BUILD_ROOT_DIR, 0);
  Quiet quiet;
  TMessagePrompt* previous = SetMessagePrompt(&quiet);
  Folder folder;
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(folder.path));
  auto client = quotes::CreateSocketQuoteClient(server.Address());
  client->Connect();
  BenchHost host;
  // Set before the list is made, because the host is the list's way to the client.
  host.client = client.get();
  TAlertShared shared(SetupFormulaStudies(), "", 45366);
  TAlertList list(host, shared, folder.path + "/alerts.vx", "/", false);
  // The trade at 6001 meets this condition and the one at 5000 does not, so each round starts
  // below the limit and crosses it again.
  TAlertValues v = Values("ES", "5", "cl > 6000");
  v.Live = true;
  TAlert* alert = list.AddAlert(akLastBar, v, true, false);
  // Without a subscription no trade would reach the alert and the waiting loop below would not
  // end.
  if (!alert || !alert->Connected) {
    state.SkipWithError("not subscribed");
    SetMessagePrompt(previous);
    return;
  }
  std::vector<double> times;
  const std::string at = "155530";  // within the newest bar: every trade revises it
  for (auto _ : state) {
    // Clears the firing of the round before; a Triggered still set would end the wait at once. It
    // stands ahead of the clock, so it is not timed.
    alert->Rearm();
    const auto start = std::chrono::steady_clock::now();
    server.Control({"trade", "ES", "20240315", at, "6001"});
    // Both calls are needed: dispatching takes in what the server sent, while work the alerts hand
    // to Post only waits in the host's queue until RunPosted.
    while (!alert->Triggered) {
      client->DispatchEvents();
      host.RunPosted();
    }
    // Read before the trade that resets the price, so the measured time ends with the firing.
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.push_back(s);
    // In seconds, as the library expects; UseManualTime below makes it report this value in place
    // of its own clock, which would include the reset.
    state.SetIterationTime(s);
    // Back under the condition for the next round.
    server.Control({"trade", "ES", "20240315", at, "5000"});
    while (alert->LastQuotePrice != 5000.0f) client->DispatchEvents();
  }
  // Sorting puts the median at the middle index; the samples are seconds, so 0.002 is reported as
  // 2 ms.
  std::sort(times.begin(), times.end());
  if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1000;
  SetMessagePrompt(previous);
}
BENCHMARK(BM_ServerTradeToSavedFiring)
    ->UseManualTime()
    ->Iterations(bench::Runs(200))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
