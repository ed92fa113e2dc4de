#include "core/chart/Mktdata.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/chart/Bars.h"
#include "core/chart/MktLibrary.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/prices/AbsentPrices.h"

namespace vx {

namespace {

constexpr int kHoldTries = 5;
constexpr auto kHoldPause = std::chrono::milliseconds(500);

bool SameTypeCode(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// The vendor's files come from systems that ignore case: the exact name first, else the one
// entry of the folder that equals it without regard to case.
std::string ResolveFileCase(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return (dir / name).string();
  std::string found;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string entryName = entry.path().filename().string();
    if (entryName.size() == name.size() &&
        strncasecmp(entryName.c_str(), name.c_str(), name.size()) == 0) {
      if (!found.empty()) return (dir / name).string();  // ambiguous: keep the name as given
      found = entry.path().string();
    }
  }
  return found.empty() ? (dir / name).string() : found;
}

// Holds a text data file for reading and against writers. Linux has no mandatory share modes:
// the hold is an advisory read lock on the open file, which keeps out writers that take a write
// lock (fcntl or lockf) and makes us wait for them; a writer that takes no lock, or locks with
// flock, is not kept out.
int TryHold(const std::string& path, int& openError) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    openError = errno;
    return -1;
  }
  openError = 0;
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;  // start 0, length 0: the whole file
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return fd;
  ::close(fd);
  return -1;
}

struct TextFileHold {
  int handle = -1;
  ~TextFileHold() { CloseTextDataFile(handle); }
};

// Closes the library's file however the read ends.
struct LibraryFileGuard {
  ~LibraryFileGuard() { MktLibrary().FileClose(); }
};

}  // namespace

void PrefillMarketInfo(bool isDay, bool isEvening, bool isBarsPerDay, int32_t barsPerDay,
                       uint8_t extendPct, TMktInfoRec& info) {
  info = TMktInfoRec{};
  info.BarCount = barsPerDay;
  info.Fields[mtiIsDay] = isDay ? 1 : 0;
  info.Fields[mtiIsEvening] = isEvening ? 1 : 0;
  info.Fields[mtiIsBarsPerDay] = isBarsPerDay ? 1 : 0;
  info.Fields[mtiExtendPct] = extendPct;
}

void PrefillMarketInfoFromBarList(const TBarLoadTarget& barList, TMktInfoRec& info) {
  const TTickBarOptions o = barList.TickBarOptions();
  PrefillMarketInfo(o.IsDay, o.IsEvening, o.IsBarsPerDay, o.BarsPerDay,
                    static_cast<uint8_t>(o.ExtendPct & 0xFF), info);
}

bool OpenTextDataFile(const std::string& dataType, const std::string& folder,
                      const std::string& fileName, int& handle, int32_t* failure) {
  std::string name;
  if (SameTypeCode(dataType, "QLK"))
    name = fileName + ".csv";
  else if (SameTypeCode(dataType, "VXI"))
    name = fileName;
  else
    return false;

  const std::string path = ResolveFileCase(folder, name);
  handle = -1;
  int openError = 0;
  for (int attempt = 1; attempt <= kHoldTries; ++attempt) {
    handle = TryHold(path, openError);
    if (handle >= 0) break;
    if (openError == ENOENT || openError == ENOTDIR) {
      if (failure) *failure = mrFileNotFound;  // nothing to wait for
      return true;
    }
    if (attempt < kHoldTries) {
      if (TextDataHoldPause())
        TextDataHoldPause()(kHoldPause);
      else
        std::this_thread::sleep_for(kHoldPause);
    }
  }
  if (handle < 0 && failure) *failure = mrInvalidParam;
  return true;
}

std::function<void(std::chrono::milliseconds)>& TextDataHoldPause() {
  static std::function<void(std::chrono::milliseconds)> pause;
  return pause;
}

void CloseTextDataFile(int handle) {
  if (handle >= 0) ::close(handle);
}

int32_t OpenMarketFile(const std::string& dataType, const std::string& folder,
                       const std::string& fileName, TMktInfoRec& info) {
  const int32_t result =
      MktLibrary().FileOpen(dataType.c_str(), folder.c_str(), fileName.c_str(), &info);
  if (result < 0)
    info.Periodicity = 0;
  else if (info.Periodicity == 'T')
    info.Periodicity = 'I';
  return result;
}

namespace {

// Reads the bars of the file the library holds open into the list (or only counts them): records
// numbered from 1, those from `first` on, `limit` at most; by date from the first record whose
// minute-rounded date-time is on or after the start date. The count of bars taken.
int32_t ReadOpenedBars(TBarLoadTarget* barList, const TGivenPrices& given, bool times100,
                       int32_t barCount, int32_t limit, bool byDate, double startDate,
                       int32_t& first, int32_t& lastRead, bool& firstFound) {
  int32_t accepted = 0;
  firstFound = !byDate;
  auto price = [times100](float v) { return times100 ? static_cast<float>(v * 100.0) : v; };
  const auto readBar = MktLibrary().ReadBar;
  for (int32_t number = 1; number <= barCount && accepted < limit; ++number) {
    TMktBarRec rec{};
    if (readBar(&rec) == 0) break;
    lastRead = number;
    if (number < first) continue;
    TBar bar;
    bar.Date = rec.DateTime;
    if (!firstFound) {
      bar.SetNumberAndRoundTime(1);
      if (bar.Date < startDate) continue;
      firstFound = true;
      first = number;
      if (!barList) break;
    }
    ++accepted;
    bar.SetNumberAndRoundTime(accepted);
    FillAbsentPrices(rec, given);
    bar.Open = price(rec.Open);
    bar.High = price(rec.High);
    bar.Low = price(rec.Low);
    bar.Close = price(rec.Close);
    bar.Volume = rec.Volume;
    bar.OpenInterest = rec.OpenInterest;
    if (barList) barList->AddLoadedBar(bar);
  }
  return accepted;
}

// Hands the list what the open file's reader left out.
void NoteSkipped(TBarLoadTarget& barList) {
  barList.NoteSkippedLines(AskSkippedLines(MktLibrary().FileLeftOut));
}

// The list takes the library's periodicity and price format; prices in hundredths are shown
// with three decimals. True when the prices are to be multiplied by 100.
bool PrepareList(TBarLoadTarget& barList, TMktInfoRec& info, int32_t capacity) {
  const bool times100 = info.PriceFormat == 15;
  if (times100) info.PriceFormat = 3;
  barList.DropBars();
  barList.SetPeriodicity(static_cast<char>(info.Periodicity), info.PriceFormat);
  barList.SetCapacity(capacity);
  return times100;
}

// A bar's time is rounded to the minute before it is compared with a start date: a part that
// starts this much before the date holds every bar that may round onto it.
constexpr double kRoundingMargin = 31.0 / 86400.0;

}  // namespace

int32_t OpenMarketPart(const std::string& dataType, const std::string& folder,
                       const std::string& fileName, TMktInfoRec& info, int32_t part,
                       int32_t count, double fromDate) {
  const int32_t result = MktLibrary().FileOpenPart(dataType.c_str(), folder.c_str(),
                                                   fileName.c_str(), &info, part, count, fromDate);
  if (result < 0)
    info.Periodicity = 0;
  else if (info.Periodicity == 'T')
    info.Periodicity = 'I';
  return result;
}

int32_t LoadMarketDataBars(TBarLoadTarget& barList, const std::string& folder,
                           const std::string& fileName, const std::string& dataType,
                           TBarLoadMode loadMode, double startDate, int32_t maxBars) {
  TMktInfoRec info{};
  PrefillMarketInfoFromBarList(barList, info);
  if (!MktLibrary().FileOpenPart)
    return ReadMarketDataBars(&barList, folder, fileName, dataType, info, loadMode, startDate,
                              maxBars);
  if (maxBars < 1) return 0;

  TextFileHold hold;
  int32_t failure = mrInvalidParam;
  if (OpenTextDataFile(dataType, folder, fileName, hold.handle, &failure) && hold.handle < 0)
    return failure;

  // Only the part of the file the mode takes is read: the first or last MaxBars bars, or those
  // from the start date to the end (of which MaxBars are taken).
  const bool byDate = loadMode == lmFromDate;
  const int32_t part = loadMode == lmLastBars ? mpLastBars : byDate ? mpFromDate : mpFirstBars;
  uint8_t before[8];
  std::memcpy(before, info.Fields, sizeof before);
  const int32_t opened = OpenMarketPart(dataType, folder, fileName, info, part,
                                        byDate ? INT32_MAX : maxBars,
                                        byDate ? startDate - kRoundingMargin : 0.0);
  if (opened < 0) {
    MktLibrary().FileClose();
    return opened;
  }
  LibraryFileGuard closeAtEnd;
  barList.NoteFields(info.Fields);
  const TGivenPrices given = GivenPricesOf(info.Fields, before);
  if (!given.Close) return kNoClosesResult;
  NoteSkipped(barList);
  // An empty part leaves the list as empty as a read that found no bar.
  const bool times100 = PrepareList(barList, info, std::min(opened, maxBars));
  if (opened == 0) return 0;
  int32_t first = 1, lastRead = 0;
  bool firstFound = false;
  return ReadOpenedBars(&barList, given, times100, opened, maxBars, byDate, startDate, first,
                        lastRead, firstFound);
}

int32_t ReadMarketDataBars(TBarLoadTarget* barList, const std::string& folder,
                           const std::string& fileName, const std::string& dataType,
                           TMktInfoRec& info, TBarLoadMode loadMode, double startDate,
                           int32_t& maxBars) {
  // Nothing asked for: the library is not troubled. Counting takes no count in.
  if (barList && maxBars < 1) return 0;

  // A text file another program may be writing stays held until the read ends.
  TextFileHold hold;
  int32_t failure = mrInvalidParam;
  if (OpenTextDataFile(dataType, folder, fileName, hold.handle, &failure) && hold.handle < 0)
    return failure;

  uint8_t before[8];
  std::memcpy(before, info.Fields, sizeof before);
  const int32_t opened = OpenMarketFile(dataType, folder, fileName, info);
  if (opened == 0 && barList) NoteSkipped(*barList);  // a file of nothing but such lines
  if (opened >= 0 && barList) barList->NoteFields(info.Fields);
  const TGivenPrices given = GivenPricesOf(info.Fields, before);
  const bool noCloses = opened >= 0 && !given.Close;
  if (opened <= 0 || noCloses) {
    MktLibrary().FileClose();  // a reader left behind by a failed open would hold its file
    return noCloses ? kNoClosesResult : opened;
  }
  LibraryFileGuard closeAtEnd;

  const int32_t barCount = info.BarCount;
  if (barList) NoteSkipped(*barList);
  const int32_t limit = std::max(barList ? 0 : 1, std::min(barCount, maxBars));
  const bool times100 = barList ? PrepareList(*barList, info, limit) : false;
  const bool byDate = loadMode == lmFromDate;
  int32_t first = loadMode == lmLastBars ? barCount - limit + 1 : 1;
  int32_t lastRead = 0;
  bool firstFound = false;
  const int32_t accepted = ReadOpenedBars(barList, given, times100, barCount, limit, byDate,
                                          startDate, first, lastRead, firstFound);
  if (!barList) {
    maxBars = firstFound ? barCount - lastRead + 1 : 0;
    return barCount;
  }
  return accepted;
}

}  // namespace vx
