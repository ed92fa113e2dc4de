// Reading a MetaStock data file of 1,000,000 records through MktReadBar, by the master-file
// reader ("MS") and through the file library ("MSFL").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/ScratchFolder.h"
#include "bench/ShortRun.h"
#include "platform/bytes/Mbf.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

const int kRecords = bench::Sized(1000000, 20000);
constexpr int kFields = 7;

// Appends one field as four bytes, which is why a whole record takes 4 * kFields = 28 bytes.
void PutMbf(std::string& out, float f) {
  unsigned char b[4];
  vx::mbf::FromIeee(f, b);
  out.append(reinterpret_cast<const char*>(b), 4);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A folder with one daily security of kRecords records; made once per run and removed at its end.
const std::string& Folder() {
  static const bench::TScratchFolder dir([] {
    const std::string d = bench::NewTempFolder("vx-metastock-bench");
    // MASTER is written as two 53-byte blocks, a header and then the entry for the one security;
    // the entry's first byte, 1, matches the 1 in F1.DAT.
    std::string master(53, '\0');
    master[0] = 1, master[2] = 1;
    std::string e(53, '\0');
    e[0] = 1, e[1] = 0x65, e[3] = 4 * kFields, e[4] = kFields;
    std::memcpy(&e[7], "BENCH           ", 16);
    e[33] = 'D';
    std::memcpy(&e[36], "BENCH           ", 16);
    WriteFile(d + "/MASTER", master + e);
    // The data file opens with a header block as long as one record, hence the kRecords + 1 in the
    // reserve.
    std::string data(4 * kFields, '\0');
    data[2] = data[3] = char(0xFF);  // a 16-bit count cannot hold the records: at its highest
    data.reserve(std::size_t(4 * kFields) * (kRecords + 1));
    for (int i = 0; i < kRecords; ++i) {
      const float price = 100.0f + float(i % 1000) / 8.0f;
      // The year counts from 1900: i = 11 gives 1001201, or 2000-12-01. The dates repeat every 12
      // records, and each value is below 2^24, so a float holds it exactly.
      PutMbf(data, float(1000000 + (i % 12) * 100 + 101));  // 2000-01-01 .. 2000-12-01
      PutMbf(data, price);
      PutMbf(data, price + 1);
      PutMbf(data, price - 1);
      PutMbf(data, price + 0.5f);
      PutMbf(data, float(i));
      PutMbf(data, 0.0f);
    }
    WriteFile(d + "/F1.DAT", data);
    return d;
  }());
  return dir.path;
}

// Times the read loop alone: the clock is paused around open and close. The key's form depends on
// the type, as the two callers show.
void ReadAll(benchmark::State& state, const char* type, const char* key) {
  const std::string& dir = Folder();
  int64_t bars = 0;
  TMktBarRec bar{};
  for (auto _ : state) {
    state.PauseTiming();
    TMktInfoRec info{};
    if (MktFileOpen(type, dir.c_str(), key, &info) < 0) {
      state.SkipWithError("open failed");
      break;
    }
    state.ResumeTiming();
    int64_t n = 0;
    while (MktReadBar(&bar)) ++n;
    benchmark::DoNotOptimize(bar);
    state.PauseTiming();
    MktFileClose();
    // With 1,000,000 records, a reader that took the header's 65,535 as the true count would stop
    // early and be reported here as an error.
    if (n != kRecords) state.SkipWithError("record count");
    bars += n;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(bars);
}

void BM_ReadBarMasterFile(benchmark::State& state) { ReadAll(state, "MS", "BENCH           D"); }
void BM_ReadBarFileLibrary(benchmark::State& state) { ReadAll(state, "MSFL", "BENCH D"); }

}  // namespace

BENCHMARK(BM_ReadBarMasterFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBarFileLibrary)->Unit(benchmark::kMillisecond);

}  // namespace vx
