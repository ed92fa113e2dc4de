// Loading bars through the market data library: the only road from a vendor data file to bars.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "marketdata/leftout/SkippedLines.h"

struct TMktInfoRec;
namespace vx {

class TBar;

// Which records of a file become bars; any other value loads as lmFirstBars.
using TBarLoadMode = uint8_t;
constexpr TBarLoadMode lmFirstBars = 0;  // the first MaxBars records
constexpr TBarLoadMode lmLastBars = 1;   // the last MaxBars records
constexpr TBarLoadMode lmFromDate =
    2;  // from the first record on or after StartDate, MaxBars at most

// The tick-bar options a bar list hands to the library.
struct TTickBarOptions {
  bool IsDay = false;
  bool IsEvening = false;
  bool IsBarsPerDay = false;
  int32_t BarsPerDay = 0;  // bars per day, or minutes per bar when !IsBarsPerDay
  int32_t ExtendPct = 0;  // its low byte is passed
};

// What the loader needs of a bar list.
class TBarLoadTarget {
 public:
  virtual ~TBarLoadTarget() = default;
  virtual TTickBarOptions TickBarOptions() const = 0;
  // Empties the list before a load (its bars were freed before the load began).
  virtual void DropBars() = 0;
  // Takes the periodicity letter and price-format code the library reported.
  virtual void SetPeriodicity(char letter, int32_t priceFormat) = 0;
  virtual void SetCapacity(int32_t count) = 0;
  virtual void AddLoadedBar(const TBar& bar) = 0;
  // The lines of the file the load left out, with why (called once a load, none included).
  virtual void NoteSkippedLines(const TSkippedLines& /*skipped*/) {}
  // The reader's eight field flags of the file (called once a load that opened it).
  virtual void NoteFields(const uint8_t (& /*fields*/)[8]) {}
};

// Clears Info, then sets its tick-bar inputs (bar count and the flag bytes 0, 1, 2 and 4), so an
// output a reader leaves alone reads as zero.
void PrefillMarketInfo(bool isDay, bool isEvening, bool isBarsPerDay, int32_t barsPerDay,
                       uint8_t extendPct, TMktInfoRec& info);
void PrefillMarketInfoFromBarList(const TBarLoadTarget& barList, TMktInfoRec& info);

// Loads bars into the list: the number of bars loaded, 0 when none, or a negative result code
// (kNoClosesResult for a file that gives no closes: its bars are not read). Prices the file does
// not give are taken from those it gives (FillAbsentPrices).
// Only the part of the file the mode takes is read (the library's part open): the bars are
// those ReadMarketDataBars gives; the periodicity and price format the library derives from the
// data are those of the part.
int32_t LoadMarketDataBars(TBarLoadTarget& barList, const std::string& folder,
                           const std::string& fileName, const std::string& dataType,
                           TBarLoadMode loadMode, double startDate, int32_t maxBars);

// The reading itself. Without a list it only counts: the result is the file's bar count and
// maxBars becomes the number of records from the last one read to the end (in lmFromDate the
// records on or after StartDate, 0 when there are none, whatever count was passed in).
int32_t ReadMarketDataBars(TBarLoadTarget* barList, const std::string& folder,
                           const std::string& fileName, const std::string& dataType,
                           TMktInfoRec& info, TBarLoadMode loadMode, double startDate,
                           int32_t& maxBars);

// For "QLK" (folder/fileName.csv) and "VXI" (folder/fileName): true, and handle holds the file
// open against writers, or is -1 when it could not be held (failure then says why: -10 when the
// file does not exist, -1 when a writer kept it through every try). False for other types.
bool OpenTextDataFile(const std::string& dataType, const std::string& folder,
                      const std::string& fileName, int& handle, int32_t* failure = nullptr);
void CloseTextDataFile(int handle);
// What runs between two tries at a held file: a sleep of the pause (empty), or a test's own.
std::function<void(std::chrono::milliseconds pause)>& TextDataHoldPause();

// Opens the file through the library (texts passed whole): its result, the bar count or a
// negative code. On failure Info's periodicity is 0; tick data ('T') is reported as 'I'.
// OpenMarketPart opens a part of it (TMktPart) in the same way: the part's bar count.
int32_t OpenMarketFile(const std::string& dataType, const std::string& folder,
                       const std::string& fileName, TMktInfoRec& info);
int32_t OpenMarketPart(const std::string& dataType, const std::string& folder,
                       const std::string& fileName, TMktInfoRec& info, int32_t part,
                       int32_t count, double fromDate);

}  // namespace vx
