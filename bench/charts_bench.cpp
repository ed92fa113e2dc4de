// Cost of loading a large chart into a bar list (template and future bars included), against the
// data library's raw read of the same file, and of compressing daily bars to weeks and months.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Charts.h"
#include "Folders.h"
#include "RootLayout.h"
#include "VxDateTime.h"
#include "Vxdb.h"
#include "ostrel4.h"

namespace {
constexpr int kBars = 1000000;

struct Fixture {
  std::string root, data;
  int intradayChart = 0;
  Fixture() {
    char tmpl[] = "/tmp/vxbench.XXXXXX";
    root = std::string(::mkdtemp(tmpl)) + "/";
    data = root + "data";
    std::filesystem::create_directories(data);
    LayOutRoot(root);
    SetRootFolder(root);
    std::ofstream inf(data + "/MIN.inf", std::ios::binary);
    inf << "delimit = ,\r\nskip = 0\r\ndt = 1\r\nti = 2\r\nop = 3\r\nhi = 4\r\nlo = 5\r\ncl = 6\r\n"
           "vol = 7\r\noi = 0\r\ndtformat = CCYYMMDD\r\ntiformat = HHMM\r\next = txt\r\ncf = 2\r\n";
    std::ofstream txt(data + "/MIN.txt", std::ios::binary);
    double day = vx::EncodeDate(2000, 1, 3);
    int written = 0;
    while (written < kBars) {
      const int w = vx::DayOfWeek(day);
      if (w != 1 && w != 7) {
        const int ymd = vx::ToYyyymmdd(day);
        for (int m = 9 * 60 + 30; m < 16 * 60 && written < kBars; ++m, ++written) {
          const double c = 100 + (written % 500) * 0.01;
          txt << ymd << ',' << (m / 60) * 100 + m % 60 << ',' << c << ',' << c + 0.5 << ','
              << c - 0.5 << ',' << c << ",100\n";
        }
      }
      day += 1;
    }
    TChartRec rec;
    rec.SetName("MIN");
    rec.Type = 'I';
    rec.Vendor = "TXT";
    rec.Dir = data;
    rec.File = "MIN";
    rec.Append();
    intradayChart = rec.Key;
  }
  ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& Data() {
  static Fixture f;
  return f;
}
}  // namespace

static void BM_RawLibraryRead(benchmark::State& state) {
  Data();  // the file is written once, outside the timing
  for (auto _ : state) {
    TMktInfoRec info{};
    const int n = MktFileOpen("TXT", Data().data.c_str(), "MIN", &info);
    TMktBarRec bar;
    int read = 0;
    while (read < n && MktReadBar(&bar)) ++read;
    MktFileClose();
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_RawLibraryRead)->Unit(benchmark::kMillisecond);

static void BM_LoadIntradayChart(benchmark::State& state) {
  TBarListOptions o;
  o.MaxBars = kBars;
  for (auto _ : state) {
    bool ok = false;
    TChart chart(Data().intradayChart, o, ok);
    if (!ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(chart.GetTotalBarCount());
  }
}
BENCHMARK(BM_LoadIntradayChart)->Unit(benchmark::kMillisecond);

static void BM_CompressDaily(benchmark::State& state) {
  const bool monthly = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    TBarList list;
    double day = vx::EncodeDate(1900, 1, 1);
    for (int i = 0; i < kBars; ++i, day += 1) {
      auto bar = std::make_unique<TBar>();
      bar->Number = i + 1;
      bar->Date = day;
      bar->Open = bar->High = bar->Low = bar->Close = 100;
      list.AddBar(std::move(bar));
    }
    state.ResumeTiming();
    if (monthly)
      list.CompressMonthly();
    else
      list.CompressWeekly();
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_CompressDaily)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
