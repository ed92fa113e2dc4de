// Live charts: loading 100,000 records of the quote service into a live bar list (opening a
// chart), a record pushed onto it, and the time from a tick sent to vxquoted until the chart's
// last bar shows it, over loopback (the median is reported as median_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"
#include "core/settings/Folders.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "core/settings/RootLayout.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/live/ChartLiveQuoteCom.h"
#include "core/dates/MktHours.h"
#include "core/dates/HolidayList.h"

namespace vx {

using namespace vx::quotes;

namespace {

const int kRecords = bench::Sized(100000, 2000);

struct TNoWindow : TLiveChartForm {
  int Ticks = 0, Reloads = 0;
  void PostLiveMessage(int message) override { ++(message == WM_LIVETICK ? Ticks : Reloads); }
};

struct Environment {
  std::string root;
  Environment() {
    root = NewBenchRoot();
    vx::SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*"});
    vx::HolidayList().SetLines({});
  }
  ~Environment() { std::filesystem::remove_all(root); }
};

// 100,000 five-minute records: 78 a weekday from January 2000 on.
std::vector<TBookRecord> ManyRecords() {
  std::vector<TBookRecord> out;
  out.reserve(kRecords);
  for (double day = vx::EncodeDate(2000, 1, 3); int(out.size()) < kRecords; day += 1) {
    const int w = vx::DayOfWeek(day);
    if (w == 1 || w == 7) continue;
    for (int m = 9 * 60 + 30; m < 16 * 60 && int(out.size()) < kRecords; m += 5) {
      const double c = 1000 + (out.size() % 700) * 0.25;
      out.push_back({day + m / 1440.0, {c - 0.5, c + 1, c - 1, c, double(out.size() % 1000)}});
    }
  }
  return out;
}

void BM_OpenLiveChart100k(benchmark::State& state) {
  Environment env;
  TScriptedQuoteService service;
  service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  service.AddSeries("ES", "5", ManyRecords());
  auto client = service.CreateClient();
  client->Connect();
  TNoWindow window;
  for (auto _ : state) {
    int32_t status;
    TChartLiveQuoteCom chart(*client, "ES", "5", true, kRecords, 'I', &window, status, kRecords);
    if (status != 0 || chart.GetRealBarCount() != kRecords) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(chart.GetTotalBarCount());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_OpenLiveChart100k)->Unit(benchmark::kMillisecond);

// A record pushed onto a chart of 100,000, taken as the chart window's reload takes it: read
// alone and added, the oldest let go past the client's room; the records held are not read again.
void BM_NewRecordOnLiveChart100k(benchmark::State& state) {
  Environment env;
  TScriptedQuoteService service;
  service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  std::vector<TBookRecord> records = ManyRecords();
  double next = records.back().Time;
  service.AddSeries("ES", "5", std::move(records));
  auto client = service.CreateClient();
  client->Connect();
  TNoWindow window;
  int32_t status;
  TChartLiveQuoteCom chart(*client, "ES", "5", true, kRecords, 'I', &window, status, kRecords);
  int held = kRecords;
  for (auto _ : state) {
    next += 5.0 / 1440;
    // The service's own check of the bar is none of the chart's work.
    state.PauseTiming();
    const bool pushed = service.PushBar("ES,5", next, {1000, 1001, 999, 1000.5, 1});
    state.ResumeTiming();
    if (!pushed) {
      state.SkipWithError(service.Error.c_str());
      break;
    }
    client->DispatchEvents();
    chart.Reload();
    held = std::min(held + 1, kMostHeldRecords);
    if (chart.GetRealBarCount() != held) state.SkipWithError("not added");
    benchmark::DoNotOptimize(chart.GetTotalBarCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewRecordOnLiveChart100k)->Unit(benchmark::kMicrosecond);

void BM_ServerTickToLastBar(benchmark::State& state) {
  // The server of this build, wherever the benchmark is started from.
  ::setenv("VX_ROOT_DIR", VX_BUILD_ROOT_DIR, 0);
  Environment env;
  const std::string data = env.root + "data";
  std::filesystem::create_directories(data);
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(data));
  auto client = CreateSocketQuoteClient(server.Address());
  client->Connect();
  TNoWindow window;
  int32_t status;
  TChartLiveQuoteCom chart(*client, "ES", "5", true, 500, 'I', &window, status, 500);
  if (status != 0) {
    state.SkipWithError("no chart");
    return;
  }
  std::vector<double> times;
  double price = 6000;
  for (auto _ : state) {
    price += 0.25;
    const auto start = std::chrono::steady_clock::now();
    server.Control({"tick", "ES,5", std::to_string(price)});
    // The chart window's part: run the events, take the last bar anew on a tick.
    while (chart.GetLastRealBar().Close != float(price)) {
      const int before = window.Ticks;
      client->DispatchEvents();
      if (window.Ticks != before) chart.ReloadWithCount(1);
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.push_back(s);
    state.SetIterationTime(s);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1000;
}
BENCHMARK(BM_ServerTickToLastBar)
    ->UseManualTime()
    ->Iterations(bench::Runs(500))
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vx
