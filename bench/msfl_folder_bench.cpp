// Reading every security of a large MetaStock folder, one after the other in one process,
// through the file library ("MSFL"): 3,000 securities listed by MASTER, EMASTER and XMASTER,
// daily and intraday, with upper-case and with lower-case file names. The plain pass is timed
// against reading the folder's files' bytes whole in the same run ("x_floor").
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <utime.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Floor.h"
#include "bench/MetaStockFolder.h"
#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

const int kSecurities = bench::Sized(3000, 300);  // XMASTER lists those past 255
constexpr int kRecords = 20;

// A new folder in one name case, for one benchmark.
std::string Folder(bool lower) {
  bench::TMetaStockFolderLayout layout;
  layout.Folder = bench::NewTempFolder(lower ? "vx-msfl-bench-lc" : "vx-msfl-bench-uc");
  layout.Securities = kSecurities;
  layout.Records = kRecords;
  layout.LowerCase = lower;
  return bench::WriteMetaStockFolder(layout);
}

std::string Cased(const std::string& name, bool lower) { return bench::msdetail::Cased(name, lower); }

std::vector<std::string> g_keys;
bool Collect(const char*, const char* key) {
  g_keys.emplace_back(key);
  return true;
}

// Opens and reads every security; `touch` changes a master file before each pass, so every
// pass reads the folder's master files again.
void ReadEverySecurity(benchmark::State& state, bool lower, bool touch) {
  const bench::TScratchFolder folder(Folder(lower));
  const std::string& dir = folder.path;
  g_keys.clear();
  MktGetItemList("MSFL", dir.c_str(), Collect);
  if (g_keys.size() != std::size_t(kSecurities)) {
    state.SkipWithError("listing");
    return;
  }
  const std::string xmaster = dir + "/" + Cased("XMASTER", lower);
  int64_t bars = 0;
  long stamp = 1700000000;
  auto readAll = [&] {
    int64_t pass = 0;
    for (const std::string& key : g_keys) {
      TMktInfoRec info{};
      if (MktFileOpen("MSFL", dir.c_str(), key.c_str(), &info) != kRecords) {
        state.SkipWithError(("open " + key).c_str());
        return;
      }
      TMktBarRec bar{};
      while (MktReadBar(&bar)) ++pass;
      MktFileClose();
    }
    if (pass != int64_t(kSecurities) * kRecords) state.SkipWithError("bar count");
    bars += pass;
  };
  if (touch) {
    for (auto _ : state) {
      state.PauseTiming();
      const utimbuf times{stamp, ++stamp};
      ::utime(xmaster.c_str(), &times);
      state.ResumeTiming();
      readAll();
    }
  } else {
    // The floor: every file of the folder opened and read whole.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      files.push_back(entry.path().string());
    std::vector<char> buffer(1 << 16);
    AgainstFloor(state, readAll, [&] {
      std::size_t bytes = 0;
      for (const std::string& path : files) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) std::abort();
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f)) bytes += n;
        std::fclose(f);
      }
      benchmark::DoNotOptimize(bytes);
    });
  }
  state.SetItemsProcessed(bars);
}

void BM_EverySecurity(benchmark::State& s) { ReadEverySecurity(s, false, false); }
void BM_EverySecurityLowerCaseNames(benchmark::State& s) { ReadEverySecurity(s, true, false); }
void BM_EverySecurityMastersChanged(benchmark::State& s) { ReadEverySecurity(s, false, true); }

}  // namespace

BENCHMARK(BM_EverySecurity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EverySecurityLowerCaseNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EverySecurityMastersChanged)->Unit(benchmark::kMillisecond);

}  // namespace vx
