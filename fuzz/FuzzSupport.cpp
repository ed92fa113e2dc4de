#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <utility>

#include "marketdata/include/ostrel4.h"

namespace vx::vxfuzz {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kItemsOpened = 4;
constexpr int kBarsRead = 100000;

std::vector<std::string> g_keys;
bool Collect(const char*, const char* key) {
  if (g_keys.size() < kItemsOpened) g_keys.emplace_back(key);
  return true;
}
// The lines the open left out, asked in every way the callers ask: their numbers must lie in the
// file and rise, and every reason's count agrees with the unreadable lines' own call.
void AskLeftOut() {
  int32_t first = 0, last = 0;
  const int32_t unread = MktFileSkipped(&first, &last);
  for (int32_t reason = -1; reason <= mloCount; ++reason) {
    int32_t lines[5] = {-1, -1, -1, -1, -1};
    const int32_t count = MktFileLeftOut(reason, lines, 5);
    if (count < 0 || ((reason < 0 || reason >= mloCount) && count != 0)) std::abort();
    if (reason == mloUnreadable && (count != unread || (count > 0 && lines[0] != first)))
      std::abort();
    for (int i = 0; i < 5; ++i) {
      const bool named = i < 3 && i < count;
      if (named ? lines[i] < 1 || (i > 0 && lines[i] <= lines[i - 1]) : lines[i] != 0) std::abort();
    }
    if (MktFileLeftOut(reason, nullptr, 7) != count) std::abort();
  }
}

}  // namespace

Input Split(const uint8_t* data, std::size_t size) {
  Input in;
  if (size == 0) return in;
  in.choice = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (;;) {
    const auto cut = rest.find(kPartSeparator);
    in.parts.push_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kPartSeparator.size());
  }
  return in;
}

const std::string& RunFolder::Base() {
  // They live in memory where the system has a memory file system: the readers' saves (a flush
  // to the disk each) then cost no disk writes, and a run takes a fraction of a millisecond.
  static const fs::path temp = [] {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    return fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
               ? shm
               : fs::temp_directory_path();
  }();
  // Removed with whatever is left in it when the process ends.
  static const struct Owned {
    std::string path;
    ~Owned() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } base{(temp / ("vxfuzz-" + std::to_string(::getpid()))).string()};
  return base.path;
}

RunFolder::RunFolder() {
  // Every run its own folder: a library that keeps what it read of a folder never sees the
  // files of an earlier run under the same name.
  static unsigned long run = 0;
  path_ = (fs::path(Base()) / std::to_string(++run)).string();
  fs::remove_all(path_);
  fs::create_directories(path_);
}

RunFolder::~RunFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string RunFolder::Write(const std::string& name, std::string_view bytes) const {
  const fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return p.string();
}

void RunFolder::WriteParts(const std::vector<std::string>& names,
                           const std::vector<std::string_view>& parts) const {
  for (std::size_t i = 0; i < names.size() && i < parts.size(); ++i) Write(names[i], parts[i]);
}

PartReads OnePartBy(std::size_t size) {
  constexpr PartReads kWays[] = {PartReads::LastBars, PartReads::FromDate, PartReads::FirstBars};
  return kWays[size % std::size(kWays)];
}

void ReadFolder(const char* dataType, const std::string& dir, const std::vector<std::string>& extra,
                const InfoPreset& preset, PartReads parts) {
  g_keys.clear();
  MktGetItemList(dataType, dir.c_str(), Collect);
  std::vector<std::string> names = g_keys;
  // A name listed already would only be read again as it was.
  for (const std::string& name : extra)
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  for (const std::string& name : names) {
    TMktInfoRec info{};
    info.BarCount = preset.barCount;
    std::memcpy(info.Fields, preset.fields, sizeof info.Fields);
    double date = 0;
    if (MktFileOpen(dataType, dir.c_str(), name.c_str(), &info) >= 0) {
      TMktBarRec bar{};
      for (int i = 0; i < kBarsRead && MktReadBar(&bar); ++i)
        if (i == 1) date = bar.DateTime;
      AskLeftOut();
    }
    MktFileClose();
    // The same file in parts: found from the end, by date, from the start.
    for (const auto& [part, count, way] :
         {std::tuple{mpLastBars, 3, PartReads::LastBars},
          std::tuple{mpFromDate, 1 << 30, PartReads::FromDate},
          std::tuple{mpFirstBars, 2, PartReads::FirstBars}}) {
      if (parts != PartReads::Every && parts != way) continue;
      TMktInfoRec partInfo{};
      partInfo.BarCount = preset.barCount;
      std::memcpy(partInfo.Fields, preset.fields, sizeof partInfo.Fields);
      if (MktFileOpenPart(dataType, dir.c_str(), name.c_str(), &partInfo, part, count, date) >=
          0) {
        TMktBarRec bar{};
        for (int i = 0; i < kBarsRead && MktReadBar(&bar); ++i) {}
        AskLeftOut();
      }
      MktFileClose();
    }
  }
}

void RunVariant(const uint8_t* data, std::size_t size, const std::vector<Variant>& variants,
                const InfoPreset& preset, PartReads parts) {
  const Input in = Split(data, size);
  const Variant& v = variants[in.choice % variants.size()];
  const bool lower = (in.choice / variants.size()) % 2 == 1;
  RunFolder folder;
  std::vector<std::string> files = v.files;
  if (lower)
    for (std::string& name : files)
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  folder.WriteParts(files, in.parts);
  const std::string dir = v.dir.empty() ? folder.Path() : folder.Path() + "/" + v.dir;
  std::filesystem::create_directories(dir);
  ReadFolder(v.dataType, dir, v.names, preset, parts);
}

}  // namespace vxfuzz
