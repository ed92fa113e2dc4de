#include "marketdata/src/readers/DJFile.h"

#include <cstring>

#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"

namespace vx::mkt {

// Data record layout. Every record starts with a little-endian int16 day count from 1958-12-30.
// The values follow the date as little-endian IEEE singles, 4 bytes each, in the order open,
// high, low, close, volume, open interest, holding only the fields of the record's kind. Kinds
// '1' (6 bytes) and '2' (10 bytes) are 4 bytes longer than their fields; those bytes are not read.
//
//   kind  size  values after the date (byte offsets)
//   '1'    6    none
//   '2'   10    volume 2
//   '3'   14    high 2, low 6, close 10
//   '4'   18    high 2, low 6, close 10, volume 14
//   '5'   18    open 2, high 6, low 10, close 14
//   '6'   22    open 2, high 6, low 10, close 14, open interest 18
//   '7'   22    open 2, high 6, low 10, close 14, volume 18
//   '8'   26    open 2, high 6, low 10, close 14, volume 18, open interest 22
//   '9'   10    volume 2, open interest 6
//   '0'   18    high 2, low 6, close 10, volume 14

namespace {
constexpr int32_t kDayOfDjZero = 21549;  // 1958-12-30
constexpr const char* kIndexName = "mapinfo.dat";
constexpr int kCountOffset = 45;

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// The first n characters, ending early at a NUL (as "%n.ns" prints them).
std::string Fixed(const std::string& text, std::size_t n) {
  std::string out = text.substr(0, n);
  const auto nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  return out;
}

int32_t EntryCount(const unsigned char* header) {
  const int32_t count = le::I16(header + kCountOffset);
  return count < 0 ? 0 : count;
}
}  // namespace

uint16_t DJEntry::FirstDay() const { return le::U16(bytes + 12); }
uint16_t DJEntry::LastDay() const { return le::U16(bytes + 14); }

DJKindLayout DJLayoutOf(char kind) {
  DJKindLayout l;
  switch (kind) {
    case '1':
      l.size = 6;
      break;
    case '2':
      l.size = 10;
      l.volume = true;
      break;
    case '3':
      l.size = 14;
      l.high = l.low = l.close = true;
      break;
    case '4':
    case '0':
      l.size = 18;
      l.high = l.low = l.close = l.volume = true;
      break;
    case '5':
      l.size = 18;
      l.open = l.high = l.low = l.close = true;
      break;
    case '6':
      l.size = 22;
      l.open = l.high = l.low = l.close = l.oi = true;
      break;
    case '7':
      l.size = 22;
      l.open = l.high = l.low = l.close = l.volume = true;
      break;
    case '8':
      l.size = 26;
      l.open = l.high = l.low = l.close = l.volume = l.oi = true;
      break;
    case '9':
      l.size = 10;
      l.volume = l.oi = true;
      break;
    default:
      break;
  }
  return l;
}

namespace {
// The first 8 characters of a name, each of + < > | = ; \ / replaced by a digit from '1' on.
std::string ReplaceSpecial(const std::string& name) {
  static constexpr const char* kSpecial = "+<>|=;\\/";
  std::string t = name.substr(0, 8);
  char digit = '1';
  for (char& c : t)
    if (c != '\0' && std::strchr(kSpecial, c)) c = digit++;
  return t;
}
}  // namespace

std::string DJFileName(const std::string& name) {
  // Trailing blanks of the padded 8-character symbol are no part of a file name.
  return TrimRight(ReplaceSpecial(name));
}

int32_t DJFile::ItemList(const std::string& dir) {
  File index;
  const int32_t opened = index.OpenIn(dir, kIndexName, "rb");
  if (opened != 0) return opened;
  DJEntry header;
  if (!index.ReadRecord(header.bytes, DJEntry::kSize)) return -5;
  const int32_t count = EntryCount(header.bytes);
  for (int32_t i = 0; i < count; ++i) {
    DJEntry e;
    if (!index.ReadRecord(e.bytes, DJEntry::kSize)) return -5;
    std::string display = Fixed(e.Symbol(), 8) + ' ' + e.Periodicity() + ' ' + e.Qualifier() + ' ' +
                          Fixed(e.Name(), 15) + ' ' + Fixed(e.Code(), 3);
    std::string key = Fixed(e.Symbol(), 8) + e.Periodicity();
    // A NUL letter ends the text where the C formatting would have ended it.
    display.resize(std::strlen(display.c_str()));
    key.resize(std::strlen(key.c_str()));
    if (!OfferItem(display, key)) return -15;
  }
  return 0;
}

int32_t DJFile::Open(const std::string& dir, const std::string& name) {
  File index;
  const int32_t opened = index.OpenIn(dir, kIndexName, "rb");
  if (opened != 0) return opened;
  DJEntry header;
  if (!index.ReadRecord(header.bytes, DJEntry::kSize)) return -5;

  // First rule: the list's key, the symbol (blank padded or trimmed) and the periodicity letter.
  const std::string keySymbol = name.size() >= 2 ? TrimRight(name.substr(0, name.size() - 1)) : "";
  const char keyPeriodicity = name.empty() ? '\0' : name.back();
  // Second rule: the name taken apart as symbol or name, qualifier and periodicity letter.
  const std::string t = ReplaceSpecial(name);
  const std::size_t L = t.size();
  const std::string stem = L >= 4 ? t.substr(0, L - 4) : "";
  bool byKey = false, byName = false;
  DJEntry named;
  const int32_t count = EntryCount(header.bytes);
  for (int32_t i = 0; i < count && !byKey; ++i) {
    DJEntry e;
    if (!index.ReadRecord(e.bytes, DJEntry::kSize)) {
      if (byName) break;
      return -5;
    }
    const std::string symbol = TrimRight(e.Symbol());
    if (!keySymbol.empty() && SameName(symbol, keySymbol) && e.Periodicity() == keyPeriodicity) {
      entry_ = e;
      byKey = true;
    } else if (!byName && !stem.empty() &&
               (SameName(symbol, stem) ||
                (SameName(TrimRight(e.Name()), stem) && e.Qualifier() == t[L - 4] &&
                 e.Periodicity() == t[L - 1]))) {
      named = e;
      byName = true;
    }
  }
  if (!byKey && !byName) return -10;
  if (!byKey) entry_ = named;

  const std::string fileName = DJFileName(byKey ? entry_.Symbol() : name);
  layout_ = DJLayoutOf(entry_.Kind());
  if (layout_.size == 0) return -1;  // a record kind outside '0'..'9'
  const int32_t result = OpenIn(dir, fileName, "rb");
  if (result != 0) return result;
  RecordSize = layout_.size;
  BarCount = static_cast<int32_t>(FileLength() / RecordSize);

  Info->PriceFormat = 0;
  Info->BarCount = BarCount;
  Info->Periodicity = static_cast<unsigned char>(entry_.Periodicity());
  Info->FirstDate = static_cast<float>(entry_.FirstDay());
  Info->LastDate = static_cast<float>(entry_.LastDay());
  const bool fields[8] = {true,        false,         layout_.open,   layout_.high,
                          layout_.low, layout_.close, layout_.volume, layout_.oi};
  for (int i = 0; i < 8; ++i) Info->Fields[i] = fields[i] ? 1 : 0;
  SavePosition();
  return BarCount;
}

bool DJFile::ReadBar(TMktBarRec* bar) {
  if (RecordSize <= 0) return false;
  unsigned char rec[32];
  if (!ReadRecord(rec, static_cast<std::size_t>(RecordSize))) return false;
  float values[6] = {};
  const bool present[6] = {layout_.open,  layout_.high,   layout_.low,
                           layout_.close, layout_.volume, layout_.oi};
  int pos = 2;
  for (int i = 0; i < 6; ++i)
    if (present[i]) {
      values[i] = le::F32(rec + pos);
      pos += 4;
    }
  EmitBar(bar, static_cast<float>(le::I16(rec) + kDayOfDjZero), 0, values[0], values[1], values[2],
          values[3], values[4], values[5]);
  return true;
}

}  // namespace mkt
