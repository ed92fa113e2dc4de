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
#include "platform/bytes/LittleEndian.h"
#include "platform/bytes/Mbf.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

constexpr int kSecurities = 3000;
constexpr int kInMaster = 255;  // MASTER and EMASTER list F1..F255; XMASTER the rest
constexpr int kRecords = 20;

std::string Mbf(float v) {
  unsigned char b[4];
  vx::mbf::FromIeee(v, b);
  return std::string(reinterpret_cast<char*>(b), 4);
}
void Put16(std::string& s, std::size_t at, uint16_t v) {
  vx::le::Put16(reinterpret_cast<unsigned char*>(&s[at]), v);
}
void Put32(std::string& s, std::size_t at, uint32_t v) {
  vx::le::Put32(reinterpret_cast<unsigned char*>(&s[at]), v);
}
void Text(std::string& s, std::size_t at, std::size_t size, const std::string& text) {
  s.replace(at, size, (text + std::string(size, ' ')).substr(0, size));
}

bool Intraday(int n) { return n % 4 == 0; }
std::string Symbol(int n) { return "S" + std::to_string(n); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string Cased(const std::string& name, bool lower) {
  std::string s = name;
  if (lower)
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Seven fields a record: date, (time,) open, high, low, close, volume (, open interest).
std::string DataFile(int n) {
  const bool intraday = Intraday(n);
  std::string out(28, '\0');
  Put16(out, 2, kRecords + 1);
  for (int i = 0; i < kRecords; ++i) {
    const float price = 10.0f + float(n % 97) + float(i) / 4.0f;
    out += Mbf(float(1240102 + (intraday ? 0 : i)));  // 2024-01-02 and on
    if (intraday) out += Mbf(float(93000 + 500 * i));
    out += Mbf(price) + Mbf(price + 1) + Mbf(price - 1) + Mbf(price + 0.5f) + Mbf(float(1000 + i));
    if (!intraday) out += Mbf(float(i));
  }
  return out;
}

// The folder: made once per name case.
std::string Folder(bool lower) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / (lower ? "vx-msfl-bench-lc" : "vx-msfl-bench-uc"))
          .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  std::string master(53, '\0');
  Put16(master, 0, kInMaster);
  std::string emaster(192, '\0');
  Put16(emaster, 0, kInMaster);
  for (int n = 1; n <= kInMaster; ++n) {
    std::string e(53, '\0');
    e[0] = char(n);
    e[3] = 28;
    e[4] = 7;
    Text(e, 7, 16, "SECURITY " + std::to_string(n));
    e.replace(25, 4, Mbf(1240102));
    e.replace(29, 4, Mbf(1240131));
    e[33] = Intraday(n) ? 'I' : 'D';
    e[34] = Intraday(n) ? 5 : 0;
    Text(e, 36, 14, Symbol(n));
    master += e;
    std::string x(192, '\0');
    x[2] = char(n);
    x[6] = 7;
    x[7] = char(Intraday(n) ? 0xBF : 0x7F);
    Text(x, 11, 14, Symbol(n));
    Text(x, 139, 53, "Security number " + std::to_string(n) + " with a long name");
    emaster += x;
  }
  std::string xmaster(150, '\0');
  xmaster[2] = 'X', xmaster[3] = 'M';
  Put16(xmaster, 10, kSecurities - kInMaster);
  for (int n = kInMaster + 1; n <= kSecurities; ++n) {
    std::string x(150, '\0');
    Text(x, 1, 15, Symbol(n));
    Text(x, 16, 46, "Security number " + std::to_string(n));
    x[62] = Intraday(n) ? 'I' : 'D';
    Put16(x, 65, uint16_t(n));
    x[70] = char(Intraday(n) ? 0xBF : 0x7F);
    Put32(x, 108, 20240102);
    Put32(x, 116, 20240131);
    xmaster += x;
  }
  WriteFile(dir + "/" + Cased("MASTER", lower), master);
  WriteFile(dir + "/" + Cased("EMASTER", lower), emaster);
  WriteFile(dir + "/" + Cased("XMASTER", lower), xmaster);
  for (int n = 1; n <= kSecurities; ++n)
    WriteFile(dir + "/" + Cased("F" + std::to_string(n) + (n > 255 ? ".MWD" : ".DAT"), lower),
              DataFile(n));
  return dir;
}

std::vector<std::string> g_keys;
bool Collect(const char*, const char* key) {
  g_keys.emplace_back(key);
  return true;
}

// Opens and reads every security; `touch` changes a master file before each pass, so every
// pass reads the folder's master files again.
void ReadEverySecurity(benchmark::State& state, bool lower, bool touch) {
  const std::string dir = Folder(lower);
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
  std::filesystem::remove_all(dir);
}

void BM_EverySecurity(benchmark::State& s) { ReadEverySecurity(s, false, false); }
void BM_EverySecurityLowerCaseNames(benchmark::State& s) { ReadEverySecurity(s, true, false); }
void BM_EverySecurityMastersChanged(benchmark::State& s) { ReadEverySecurity(s, false, true); }

}  // namespace

BENCHMARK(BM_EverySecurity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EverySecurityLowerCaseNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EverySecurityMastersChanged)->Unit(benchmark::kMillisecond);

}  // namespace vx
