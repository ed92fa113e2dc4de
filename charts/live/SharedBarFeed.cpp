/*
 * Turns a feed notice, a kind and a record index, into a chart bar, an alert check or a message to
 * the trader. Read loads the library when no record array is held, decodes the named record into
 * its own copy and shows nothing, so Hand can run later even if the array has been rewritten
 * since. Hand then routes that copy or tells its text. Load and Unload keep the module handle and
 * the two pointers got through it in step, and three flags that are never reset limit repeated
 * messages for the life of the feed object.
 */
#include "charts/live/SharedBarFeed.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "platform/sharebar/SharedBarCheck.h"
#include "platform/sharebar/SharedBarLayout.h"
#include "platform/sharebar/SharedMemory.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/bytes/LittleEndian.h"

namespace vx {

const char* const kShareBarLibraryMissing = "Unable to locate ShareBarData.dll";

namespace {

// A fixed-width field need not end in a NUL: the text stops at the first NUL if there is one, then
// loses its outer spaces. For example " es " followed by a NUL and leftover bytes gives "ES"; a
// field of spaces gives an empty string.
std::string Text(const unsigned char* at, std::size_t size) {
  std::string s(reinterpret_cast<const char*>(at), size);
  const auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Every check comes before the first write to out, so a refused record leaves it as it was. An
// empty why after false means that no record was named; a text means that the record was read and
// refused.
bool DecodeSharedBar(const unsigned char* records, int32_t count, uint32_t kind, uint32_t index,
                     TSharedBar& out, std::string* why) {
  using namespace sharebar;
  if (why) why->clear();
  auto refuse = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  // The count must be known positive before the cast, since a negative one would turn into a huge
  // unsigned limit. With a count of 5 the last index accepted is 4.
  if (!records || count <= 0 || index >= uint32_t(count)) return false;
  const unsigned char* r = records + std::size_t(index) * kRecordSize;
  double date;
  if (kind <= 2) {
    const int32_t packedDate = le::I32(r + kDateOffset), packedTime = le::I32(r + kTimeOffset);
    if (!PackedDateTime(packedDate, packedTime, date))
      return refuse("its date " + std::to_string(packedDate) + " and time " +
                    std::to_string(packedTime) + " are no day and time of day");
  } else {
    date = le::F64(r + kDateTimeOffset);
    if (!CalendarDateTime(date)) return refuse("its date-time is no date of the calendar");
  }
  float values[6];
  for (int i = 0; i < 6; ++i) values[i] = le::F32(r + kOpenOffset + 4 * std::size_t(i));
  // The feed program writes no such bar; another writer's is passed over.
  if (const std::string fault = BarValuesFault(values); !fault.empty()) return refuse(fault);
  out.Symbol = Text(r + kSymbolOffset, kSymbolSize);
  out.Interval = Text(r + kIntervalOffset, kIntervalSize);
  out.Key = Text(r + kKeyOffset, kKeySize);
  TBar& bar = out.Bar;
  // Clears whatever a reused out still held in fields that are not assigned below.
  bar = TBar();
  bar.Open = values[0];
  bar.High = values[1];
  bar.Low = values[2];
  bar.Close = values[3];
  bar.Volume = values[4];
  bar.OpenInterest = values[5];
  bar.Date = date;
  return true;
}

TSharedBarFeed::~TSharedBarFeed() { Unload(); }

// Both pointers came from the module and must not outlive it. A null records_ also makes the next
// Read load again.
void TSharedBarFeed::Unload() {
  if (module_) ::dlclose(module_);
  module_ = nullptr;
  records_ = nullptr;
  count_ = nullptr;
}

bool TSharedBarFeed::Load() {
  const std::string folder = LibraryFolder.empty() ? RootPath("bin/") : LibraryFolder;
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  module_ = ::dlopen((path + LibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  // A name without a slash makes dlopen go through the system's library search path.
  if (!module_) module_ = ::dlopen(LibraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) return false;
  auto get = reinterpret_cast<void (*)(void**)>(::dlsym(module_, "GetDLLData"));
  // May be null without failing the load; Read then takes the count as 0 and decodes nothing.
  count_ = reinterpret_cast<int32_t (*)()>(::dlsym(module_, "GetDLLDataCount"));
  if (!get) {
    Unload();
    return false;
  }
  void* array = nullptr;
  get(&array);
  // The array may still be null here although Load returns true, so the caller has to test
  // records_ as well.
  records_ = static_cast<const unsigned char*>(array);
  return true;
}

bool SameFeedRead(const TFeedRead& a, const TFeedRead& b) {
  const TBar &x = a.Bar.Bar, &y = b.Bar.Bar;
  return a.What == b.What && a.Text == b.Text && a.Bar.Symbol == b.Bar.Symbol &&
         a.Bar.Interval == b.Bar.Interval && a.Bar.Key == b.Bar.Key && x.Date == y.Date &&
         x.Open == y.Open && x.High == y.High && x.Low == y.Low && x.Close == y.Close &&
         x.Volume == y.Volume && x.OpenInterest == y.OpenInterest;
}

void TSharedBarFeed::HandleSharedBarUpdate(uint32_t kind, uint32_t index, IFeedBarRoute& route) {
  if (const std::optional<TFeedRead> read = Read(kind, index)) Hand(*read, route);
}

std::optional<TFeedRead> TSharedBarFeed::Read(uint32_t kind, uint32_t index) {
  auto message = [](std::string text) {
    TFeedRead r;
    r.What = TFeedRead::TWhat::Message;
    r.Text = std::move(text);
    return r;
  };
  if (!records_) {
    if (!Load()) {
      // Only the message is held back: loading is tried again at each later notice, so a library
      // that appears afterwards is picked up.
      if (missingReported_) return std::nullopt;
      missingReported_ = true;
      return message(kShareBarLibraryMissing);
    }
    // A library that hands out no array is kept out; the next notice tries again. Why it has
    // none (another user's shared memory, say) is told once.
    if (!records_) {
      Unload();
      std::string why;
      // The mapping is made only to learn the reason and is released at once; array is afterwards
      // tested for null, never read through. If the mapping succeeds, there is nothing to tell.
      void* array = sharebar::MapSharedArray(
          SharedMemory.empty() ? sharebar::SharedMemoryName() : SharedMemory, why);
      sharebar::UnmapSharedArray(array);
      if (array || faultReported_) return std::nullopt;
      faultReported_ = true;
      return message(why);
    }
  }
  // Without a count no index can be checked, and no record is read.
  const int32_t count = count_ ? count_() : 0;
  TFeedRead r;
  std::string why;
  if (DecodeSharedBar(records_, count, kind, index, r.Bar, &why)) return r;
  // The index lay outside the array, so the notice is dropped without a message.
  if (why.empty()) return std::nullopt;
  r.What = TFeedRead::TWhat::BadRecord;
  r.Text = "The bar feed's record " + std::to_string(index) +
           " holds no bar a chart can show: " + why + ". It was passed over.";
  return r;
}

void TSharedBarFeed::Hand(const TFeedRead& read, IFeedBarRoute& route) {
  if (read.What == TFeedRead::TWhat::Message) {
    ShowMessageBox(read.Text);
    return;
  }
  if (read.What == TFeedRead::TWhat::BadRecord) {
    // The flag belongs to the feed, not to a record or chart: after the first bad record, later
    // ones reach the route with first as false, whatever their fault.
    const bool first = !recordRefusalTold_;
    recordRefusalTold_ = true;
    route.TellRefusal(read.Text, first);
    return;
  }
  const TSharedBar& b = read.Bar;
  // A blank key is no chart's.
  std::vector<TChartRefusal> refusals;
  // With an empty key the windows are not asked, so refusals stays empty and the bar can still go
  // on to the alert list.
  const bool taken =
      !b.Key.empty() && route.OfferToChartWindows(b.Key, b.Interval, b.Bar, refusals);
  // Windows that refused it alike (a daily chart and the weeks and months made of it) are told
  // in one message: in a box when it is the first of its kind for any of them.
  std::vector<std::pair<std::string, bool>> told;
  // Equal texts are merged and their box flags joined by "or": two windows refusing alike, one
  // with FirstOfItsKind false and one with true, give one message, in a box.
  for (const TChartRefusal& r : refusals) {
    const std::string text = FeedBarNotAddedText(b.Key, r.Why);
    const auto same =
        std::find_if(told.begin(), told.end(), [&](const auto& t) { return t.first == text; });
    if (same == told.end())
      told.emplace_back(text, r.FirstOfItsKind);
    else
      same->second = same->second || r.FirstOfItsKind;
  }
  for (const auto& [text, inBox] : told) route.TellRefusal(text, inBox);
  // One refusal is enough to keep the bar from the alert list, even when no window took it.
  if (!taken && refusals.empty() && route.HasAlertList())
    route.CheckNewBar(b.Symbol, b.Interval, b.Bar);
}

std::string FeedBarNotAddedText(const std::string& Key, const std::string& Why) {
  return "The bar feed's bar for \"" + Key + "\" was not added to its chart: " + Why + ".";
}

void ReportFeedRefusal(const std::string& text, bool inBox) {
  std::fprintf(stderr, "vexor: %s\n", text.c_str());
  std::fflush(stderr);
  if (inBox) ShowMessageBox(text);
}

}  // namespace vx
