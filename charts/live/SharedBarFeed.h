// The main window's side of the shared-memory bar feed: the record a notice names is read from
// the feed library's array and its bar goes to the chart window of its key, else to the alert
// list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/Bars.h"

namespace vx {

// One decoded record: its texts trimmed and upper-cased, and its bar.
struct TSharedBar {
  std::string Symbol, Interval, Key;
  TBar Bar;
};

// What a notice of the feed found when it came: the bar its record held, or what the trader is
// to be told of it (a record that holds no bar a chart can show, a feed library or shared memory
// that cannot be used). A record is read as its notice comes: the feed program may write it again
// before the notice's turn to be handed on comes.
struct TFeedRead {
  enum class TWhat { Bar, BadRecord, Message };
  TWhat What = TWhat::Bar;
  TSharedBar Bar;    // of a Bar
  std::string Text;  // of a BadRecord or a Message: the text told
};
// The same bar (or text): handed on twice in a row it changes nothing the first did not.
bool SameFeedRead(const TFeedRead& a, const TFeedRead& b);

// The message of a feed bar that the chart of its Key did not take, saying Why.
std::string FeedBarNotAddedText(const std::string& Key, const std::string& Why);

// Record Index of an array of Count 104-byte records. False for a record to ignore: an index past
// the array, a packed date or time that is no day or time (kinds 0 to 2), a date-time that is not
// a finite date of the calendar (kinds 3 and up), values that are no bar a chart can show
// (BarValuesFault). Why, when Why is given (empty for an index past the array, which names no
// record).
bool DecodeSharedBar(const unsigned char* records, int32_t count, uint32_t kind, uint32_t index,
                     TSharedBar& out, std::string* why = nullptr);

// The error stream names a refused bar (Text, the message as the user reads it), and a message
// box shows it when InBox.
void ReportFeedRefusal(const std::string& text, bool inBox);

// Why a chart window refused a bar of the feed, and whether the refusal is that window's first of
// its kind.
struct TChartRefusal {
  std::string Why;
  bool FirstOfItsKind = false;
};

// Where a bar of the feed goes.
class IFeedBarRoute {
 public:
  virtual ~IFeedBarRoute() = default;
  // Offers the bar to every chart window (each asks whether the key is its chart and the
  // record's interval its own, or a day of its weeks or months); true when one took it. Every
  // chart window of the key that refused it adds its refusal to Refusals, whatever the others
  // did with the bar.
  virtual bool OfferToChartWindows(const std::string& key, const std::string& interval,
                                   const TBar& bar, std::vector<TChartRefusal>& refusals) = 0;
  // Tells a refused bar: in a message box when InBox, else where the trader sees it without one.
  // By default ReportFeedRefusal.
  virtual void TellRefusal(const std::string& text, bool inBox) { ReportFeedRefusal(text, inBox); }
  // The alert list, when it exists, takes a bar no chart window took (with no chart box).
  virtual bool HasAlertList() const = 0;
  virtual void CheckNewBar(const std::string& symbol, const std::string& interval,
                           const TBar& bar) = 0;
};

// The feed library: loaded at the first notice that finds no record array, kept until the main
// window goes. A library that finds no usable record array (the shared memory of another user)
// is told once, with the reason. Every bar that is refused is told through the route, and goes
// to no alert list either: a record that holds no bar a chart can show (the first in a message
// box), and a bar a chart of its key does not take by its date or by an interval no chart has,
// for each chart window that refused it, whether another took it or not (in a box when it is
// that chart window's first refusal of its kind; windows that refused it alike in one message).
class TSharedBarFeed {
 public:
  TSharedBarFeed() = default;
  ~TSharedBarFeed();
  TSharedBarFeed(const TSharedBarFeed&) = delete;
  TSharedBarFeed& operator=(const TSharedBarFeed&) = delete;

  // Where the library is looked for first (else by name on the library search path): the
  // programs' bin folder when empty.
  std::string LibraryFolder;
  std::string LibraryName = "libShareBarData.so";
  // The shared-memory object the library maps, looked at when it hands out no array.
  std::string SharedMemory;

  // A notice of the feed: kind and the record's index, read (Read) and handed on (Hand) at once.
  void HandleSharedBarUpdate(uint32_t kind, uint32_t index, IFeedBarRoute& route);
  // Reads the record a notice names, loading the library first when it is not: what is to be
  // handed on, none for a notice that names no record (or finds no library or record array told
  // of before). Shows nothing: it may be called while a message box stands.
  std::optional<TFeedRead> Read(uint32_t kind, uint32_t index);
  // Hands a read on: its bar to the chart windows (else the alert list), its refusal or message
  // to the trader.
  void Hand(const TFeedRead& read, IFeedBarRoute& route);
  bool Loaded() const { return records_ != nullptr; }

 private:
  bool Load();
  void Unload();

  void* module_ = nullptr;
  const unsigned char* records_ = nullptr;
  int32_t (*count_)() = nullptr;
  bool missingReported_ = false;
  bool faultReported_ = false;
  bool recordRefusalTold_ = false;
};

extern const char* const kShareBarLibraryMissing;  // "Unable to locate ShareBarData.dll"

}  // namespace vx
