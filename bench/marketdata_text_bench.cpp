// Reading a large text price file through the library: open (with its counting pass) and
// every bar. The rate shows as items_per_second (bars).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ShortRun.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

const int kLines = bench::Sized(1000000, 20000);

// A folder with a descriptor and ES.txt of kLines daily bars, made once per run and removed
// at exit.
struct TextFolder {
  std::string dir;
  TextFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mkttextbench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    std::FILE* d = std::fopen((dir + "/txtinfo.inf").c_str(), "wb");
    std::fputs(
        "delimit  = ,\r\nskip     = 1\r\ndt       = 1\r\nti       = 0\r\nop       = 2\r\n"
        "hi       = 3\r\nlo       = 4\r\ncl       = 5\r\nvol      = 6\r\noi       = 0\r\n"
        "dtformat = CCYYMMDD\r\ntiformat = N/A\r\next      = txt\r\ncf       = 2\r\n",
        d);
    std::fclose(d);
    std::FILE* f = std::fopen((dir + "/ES.txt").c_str(), "wb");
    std::fputs("Date,Open,High,Low,Close,Volume\n", f);
    // Consecutive calendar days from 1900 on; the count never runs out of valid dates.
    int y = 1900, m = 1, dd = 1;
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < kLines; ++i) {
      const double base = 1000.0 + (i % 997) * 0.25;
      std::fprintf(f, "%04d%02d%02d,%.2f,%.2f,%.2f,%.2f,%d\n", y, m, dd, base, base + 5.5,
                   base - 4.25, base + 1.75, 100000 + i % 5000);
      const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
      if (++dd > days[m - 1] + (m == 2 && leap ? 1 : 0)) {
        dd = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    std::fclose(f);
  }
  ~TextFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_TextFileOpenAndRead(benchmark::State& state) {
  static const TextFolder folder;
  const std::string& dir = folder.dir;
  int64_t bars = 0;
  for (auto _ : state) {
    TMktInfoRec info{};
    const int32_t count = MktFileOpen("TXT", dir.c_str(), "ES", &info);
    if (count != kLines) {
      state.SkipWithError("unexpected bar count");
      break;
    }
    TMktBarRec bar{};
    while (MktReadBar(&bar)) ++bars;
    MktFileClose();
  }
  state.SetItemsProcessed(bars);
}
BENCHMARK(BM_TextFileOpenAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vx
