/*
 * Supplies what the format readers share: delivering bars in order, limiting delivery to a part of
 * an item, and listing a folder's items to a callback. A part is set up by opening the whole item,
 * reading over the bars before it and setting a countdown that Next obeys. A bar read ahead during
 * that setup is held back and delivered first. The derived reader supplies Open and ReadBar, and
 * the position must stand at the first bar when Open returns.
 */
#include "marketdata/src/MktFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "marketdata/src/PathRules.h"

namespace vx::mkt {

MktFile::MktFile(const TMktDataTypeRow& row) : DataType(&row), Info(&ownInfo_) {
  // Without an extension the mask stays empty and matches no name, so a folder walk finds nothing
  // unless the derived reader sets a mask.
  if (row.extension) Mask = std::string("*.") + row.extension;
}

int32_t MktFile::ItemList(const std::string& dir) { return ScanItemList(dir, false, false); }

void MktFile::RestorePosition() { Seek(DataStart, SEEK_SET); }

bool MktFile::Next(TMktBarRec* bar) {
  // Zero means the part is used up. Without a part the value is -1, which passes here and is not
  // counted down below.
  if (partLeft_ == 0) return false;
  if (pending_) {
    *bar = bar_;
    pending_ = false;
  } else if (!ReadBar(bar)) {
    return false;
  }
  if (partLeft_ > 0) --partLeft_;
  return true;
}

int32_t MktFile::OpenPart(const std::string& dir, const std::string& name, int32_t part,
                          int32_t count, double fromDate) {
  const int32_t all = Open(dir, name);
  if (all <= 0) return all;
  // Reads over the bars before the part; the part's first bar is kept for Next.
  int32_t before = 0;
  switch (part) {
    case mpFirstBars:
      break;
    case mpLastBars:
      // With 100 bars and a count of 30, 70 are read over; a count of 150 gives 0 and the whole
      // item is delivered.
      before = std::max(all - count, 0);
      for (int32_t i = 0; i < before; ++i)
        if (!ReadBar(&bar_)) break;
      break;
    default:  // mpFromDate
      for (;; ++before) {
        if (!ReadBar(&bar_)) {
          // No bar reaches the date, so nothing is left and the part has size 0.
          before = all;
          break;
        }
        if (bar_.DateTime >= fromDate) {
          // The bar that ended the search is already consumed from the file, so it is kept for
          // Next to deliver.
          pending_ = true;
          Info->FirstDate = static_cast<float>(std::floor(bar_.DateTime));
          break;
        }
      }
      break;
  }
  const int32_t left = std::max(all - before, 0);
  // If 95 of 100 bars lie before the date and count is 10, the part holds 5.
  const int32_t size = std::min(left, count);
  if (part == mpLastBars && size > 0) {
    // Reads the first bar of the part early because its date is needed for Info.
    if (ReadBar(&bar_)) {
      pending_ = true;
      Info->FirstDate = static_cast<float>(std::floor(bar_.DateTime));
    }
  }
  Info->BarCount = size;
  LimitToPart(size);
  return size;
}

int32_t MktFile::ScanItemList(const std::string& dir, bool stripForDisplay, bool stripForKey) {
  Directory scan;
  scan.SetPath(dir);
  for (std::string entry = scan.Next(Mask); !entry.empty(); entry = scan.Next(Mask)) {
    if (!AcceptItem(entry)) continue;
    // Cuts at the first dot, so "A.B.dat" becomes "A".
    const std::string stem = entry.substr(0, entry.find('.'));
    const std::string key = stripForKey ? stem : entry;
    const std::string display = stripForDisplay ? stem : entry;
    if (!OfferItem(display, key)) return -15;
  }
  return 0;
}

bool MktFile::OfferItem(const std::string& display, const std::string& key) {
  const std::size_t d = std::min<std::size_t>(display.size(), sizeof DisplayBuf - 1);
  const std::size_t k = std::min<std::size_t>(key.size(), sizeof KeyBuf - 1);
  std::memcpy(DisplayBuf, display.data(), d);
  DisplayBuf[d] = '\0';
  std::memcpy(KeyBuf, key.data(), k);
  KeyBuf[k] = '\0';
  // Without a callback the walk goes on to its end.
  if (!ItemProc) return true;
  return ItemProc(DisplayBuf, KeyBuf);
}

void MktFile::EmitBar(TMktBarRec* bar, float date, float time, float open, float high, float low,
                      float close, float volume, float openInterest) {
  // The sum is made in double because a float near 45000 moves in steps of 1/256, too coarse to
  // keep the time of day.
  bar->DateTime = double(date) + double(time);
  bar->Open = open;
  bar->High = high;
  bar->Low = low;
  bar->Close = close;
  bar->Volume = volume;
  bar->OpenInterest = openInterest;
}

}  // namespace mkt
