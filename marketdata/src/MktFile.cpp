#include "marketdata/src/MktFile.h"

#include <algorithm>
#include <cstring>

#include "marketdata/src/PathRules.h"

namespace vx::mkt {

MktFile::MktFile(const TMktDataTypeRow& row) : DataType(&row), Info(&ownInfo_) {
  if (row.extension) Mask = std::string("*.") + row.extension;
}

int32_t MktFile::ItemList(const std::string& dir) { return ScanItemList(dir, false, false); }

void MktFile::RestorePosition() { Seek(DataStart, SEEK_SET); }

int32_t MktFile::ScanItemList(const std::string& dir, bool stripForDisplay, bool stripForKey) {
  Directory scan;
  scan.SetPath(dir);
  for (std::string entry = scan.Next(Mask); !entry.empty(); entry = scan.Next(Mask)) {
    if (!AcceptItem(entry)) continue;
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
  if (!ItemProc) return true;
  return ItemProc(DisplayBuf, KeyBuf);
}

void MktFile::EmitBar(TMktBarRec* bar, float date, float time, float open, float high, float low,
                      float close, float volume, float openInterest) {
  bar->DateTime = double(date) + double(time);
  bar->Open = open;
  bar->High = high;
  bar->Low = low;
  bar->Close = close;
  bar->Volume = volume;
  bar->OpenInterest = openInterest;
}

}  // namespace mkt
