// Tick data ("GT") read as intraday bars of the caller's length. The tick files are read only
// for their header; the tick-bar library builds the bars, one date per call.
#pragma once

#include <cstdint>
#include <string>

#include "marketdata/src/Filestr.h"
#include "marketdata/src/MktFile.h"
#include "marketdata/src/readers/TickLibrary.h"
#include "platform/bytes/GtHeader.h"
#include "platform/gtick/include/gtick/TickBars.h"

namespace vx::mkt {

// The first 146 bytes of a tick file, the fields the reader uses.
using GTHeader = vx::gt::Header;
inline constexpr std::size_t kGTHeaderSize = vx::gt::kHeaderSize;

// Reads the header at the start of the item's file: 0, -2 when the file cannot be opened, -5
// when the header cannot be read whole.
int32_t ReadGTHeader(StrFile& file, GTHeader& header);

// Minutes of a session from HHMM open and close; a close before the open runs across midnight.
int32_t SessionMinutes(int32_t openHHMM, int32_t closeHHMM);

class GTFile : public MktFile {
 public:
  // Bars the block holds: every minute of a day in each of the two sessions, so one date's bars
  // always fit.
  static constexpr int32_t kBlockBars = 2 * 24 * 60;

  explicit GTFile(const TMktDataTypeRow& row) : MktFile(row) {}
  ~GTFile() override;

  int32_t Open(const std::string& dir, const std::string& name) override;
  int32_t ItemList(const std::string& dir) override { return ScanItemList(dir, false, true); }
  bool ReadBar(TMktBarRec* bar) override;
  void RestorePosition() override { Rewind(); }
  void Reset() override;

 private:
  int32_t LoadLibrary();
  void Rewind();
  // Moves to the next bar of the walk, asking the library for further dates as needed.
  bool NextBar();
  const std::string& PathFor(int32_t date) const;
  // Bars the library may put in the block.
  int32_t Capacity() const;

  StrDirectory item_;  // the tick file's path with its two-digit number
  StrFile headerFile_;
  int32_t files_ = 1;
  std::string earlierPath_;  // the file asked first (the only one with one file)
  std::string laterPath_;
  int32_t earlierLastDay_ = 0;

  TickLibrary library_;
  AllocateTickBarsProc allocate_ = nullptr;
  GetTickBarsProc getBars_ = nullptr;
  FreeTickBarsProc free_ = nullptr;
  bool allocated_ = false;
  TickBars block_{};

  int32_t inBlock_ = 0;  // bars in the block
  int32_t index_ = 0;    // the current bar
  bool walkEnded_ = false;
  int32_t lastDay_ = 0;  // day number of the last date
  int32_t vendorCode_ = 0;
  bool opened_ = false;
};

}  // namespace mkt
