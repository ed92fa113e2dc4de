/*
 * Finds a security in the master, opens the data file named by its position there and turns packed
 * 32-byte records into bars. OpenData does the shared first steps: it picks the entry, reads the
 * header and sets the price format. Open then counts the price records and goes back to the first,
 * while OpenPart locates the first and last record of a part and leaves the stream on the first.
 * ReadBar reads on from there and delivers nothing until one of the two has succeeded. ItemList
 * offers keys in the form OpenData matches.
 */
#include "marketdata/src/readers/CSIFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {
// The header takes one block of this size too, so data record n (0-based) starts at byte 32 * (n +
// 1).
constexpr std::size_t kDataRecordSize = 32;

bool IsEndMarker(const QMasterRecord& e) { return std::memcmp(e.data(), "9999", 4) == 0; }
bool InUse(const QMasterRecord& e) { return e[51] == '0'; }
char Periodicity(const QMasterRecord& e) { return static_cast<char>(e[24]); }

// The name field is 20 bytes padded with blanks; one that is all blanks gives an empty string.
std::string TrimmedName(const QMasterRecord& e) {
  std::string name(reinterpret_cast<const char*>(e.data() + 4), 20);
  const auto end = name.find_last_not_of(' ');
  name.resize(end == std::string::npos ? 0 : end + 1);
  return name;
}

using le::U16;
// Kinds outside 1 to 5 hold no bar. The byte is read signed, so 0x80 and above count as negative
// and are refused.
bool IsPriceRecord(const uint8_t* record) {
  const auto kind = static_cast<int8_t>(record[4]);
  return kind >= 1 && kind <= 5;
}
}  // namespace

std::string CsiSymbol(const QMasterRecord& e) {
  const char* b = reinterpret_cast<const char*>(e.data());
  if (e[38] == 'C') return std::string{b[36], b[37], b[25], b[26], b[27], b[28]};
  return std::string(b + 45, 6);
}

std::array<uint32_t, 4> CsiRawPrices(const uint8_t* r) {
  // Bits 17-16 of each price sit in byte 29, bits 19-18 in byte 31, two bits per price in the
  // order open, high, low, close from the top.
  std::array<uint32_t, 4> raw{};
  // Example for the open (shift 6): a low word of 1 and byte 29 = 0x40 give 1 + (1 << 16) =
  // 65,537. The close uses shift 0, the lowest two bits of both bytes.
  for (int i = 0; i < 4; ++i) {
    const int shift = 6 - 2 * i;
    raw[i] = U16(r + 5 + 2 * i) | (uint32_t((r[29] >> shift) & 3) << 16) |
             (uint32_t((r[31] >> shift) & 3) << 18);
  }
  return raw;
}

// Depends on VendorFormat, so OpenData has to set that from the master entry before it calls this.
int32_t CSIFile::PriceDecimals() { return ProgramFormat(VendorFormat); }

int32_t CSIFile::OpenData(const std::string& dir, const std::string& name) {
  opened_ = false;
  // 1. The item's position in the master.
  int32_t position = 0;
  {
    File master;
    const int32_t opened = master.OpenIn(dir, "qmaster", "rb");
    if (opened != 0) return opened;
    QMasterRecord e{};
    int32_t read = 0;
    for (;;) {
      if (!master.ReadRecord(e.data(), e.size())) {
        // A master that ends without its end marker does not hold the item either: the next
        // position's data file, if any, belongs to no entry.
        return read == 0 ? -5 : -10;
      }
      // Entries not in use are counted as well, because the data file's number is the position
      // among all entries: a match on the third entry opens f003.dta even if the second is unused.
      ++read;
      if (IsEndMarker(e)) return -10;
      if (!InUse(e)) continue;
      const std::string key = CsiSymbol(e) + Periodicity(e);
      // An item can be named by symbol plus periodicity letter, as ItemList offers it, or by its
      // trimmed name; the first entry that fits either wins.
      if (SameName(key, name) || SameName(TrimmedName(e), name)) {
        position = read;
        entry_ = e;
        break;
      }
    }
  }

  // 2. The data file and its header of six values.
  char fileName[16];
  std::snprintf(fileName, sizeof fileName, "f%03d.dta", int(position));
  const int32_t opened = OpenIn(dir, fileName, "rb");
  if (opened != 0) return opened;
  uint8_t header[kDataRecordSize];
  if (!ReadRecord(header, sizeof header)) return -5;
  float values[6];
  for (int i = 0; i < 6; ++i) values[i] = MbfToIeee(header + 4 * i);

  // 3.-4. The price format from the master's two digits.
  const char digits[3] = {static_cast<char>(entry_[29]), static_cast<char>(entry_[30]), '\0'};
  VendorFormat = static_cast<int32_t>(ParseInt(digits));
  Info->PriceFormat = PriceDecimals();
  SavePosition();

  Info->FirstDate = static_cast<float>(DateFromYMD2000(values[4]));
  Info->LastDate = static_cast<float>(DateFromYMD2000(values[5]));
  // Daily records have no time, hence the 0 in second place; the other seven fields are present.
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  std::memcpy(Info->Fields, fields, sizeof fields);
  Info->Periodicity = static_cast<uint8_t>(Periodicity(entry_));
  Info->HighestPrice = values[2];
  return 0;
}

int32_t CSIFile::Open(const std::string& dir, const std::string& name) {
  const int32_t opened = OpenData(dir, name);
  if (opened != 0) return opened;
  // 5. Count the price records. The header is never a price record: its kind byte is a byte of
  // the record count and reads as a kind for counts of 65,536 and more.
  uint8_t record[kDataRecordSize];
  BarCount = 0;
  while (ReadRecord(record, sizeof record))
    if (IsPriceRecord(record)) ++BarCount;
  // Counting has run the stream to the end of the file; ReadBar needs it back on the first data
  // record.
  RestorePosition();
  opened_ = true;
  // 6. Info.
  Info->BarCount = BarCount;
  return BarCount;
}

int32_t CSIFile::OpenPart(const std::string& dir, const std::string& name, int32_t part,
                          int32_t count, double fromDate) {
  const int32_t opened = OpenData(dir, name);
  if (opened != 0) return opened;
  const int64_t length = FileLength();
  if (length < 0) return -5;
  // Integer division drops a trailing piece shorter than one record.
  const int64_t records = (length - DataStart) / int64_t(kDataRecordSize);
  // Rounded through float as in ReadBar, so the comparison with the date sees the same value a bar
  // delivers.
  auto dateOf = [](const uint8_t* r) { return double(float(DateFromYMD2000(MbfToIeee(r)))); };
  // The part's price records, found by record number: the first, the last and how many.
  int64_t firstRecord = records, lastRecord = -1;
  int32_t size = 0;
  std::vector<uint8_t> block;
  constexpr int64_t kBlock = 1024;
  if (part == mpFirstBars) {
    // Only price records count towards the part, so more than `count` records may have to be read;
    // the scan stops at the block where the part is full.
    for (int64_t start = 0; start < records && size < count; start += kBlock) {
      const std::size_t n = std::size_t(std::min(kBlock, records - start));
      block.resize(n * kDataRecordSize);
      if (!Seek(DataStart + start * int64_t(kDataRecordSize), SEEK_SET) ||
          std::fread(block.data(), kDataRecordSize, n, stream_) != n)
        break;
      for (std::size_t i = 0; i < n && size < count; ++i) {
        if (!IsPriceRecord(block.data() + i * kDataRecordSize)) continue;
        if (size++ == 0) firstRecord = start + int64_t(i);
        lastRecord = start + int64_t(i);
      }
    }
  } else {
    // From the end: price records are counted back until the part is whole (the last ones) or
    // a price record dated before the date is met.
    bool done = false;
    // With 2,500 records the blocks are 1476-2499, 452-1475 and 0-451, each scanned from its last
    // record down.
    for (int64_t end = records; end > 0 && !done;) {
      const int64_t start = std::max<int64_t>(end - kBlock, 0);
      const std::size_t n = std::size_t(end - start);
      block.resize(n * kDataRecordSize);
      if (!Seek(DataStart + start * int64_t(kDataRecordSize), SEEK_SET) ||
          std::fread(block.data(), kDataRecordSize, n, stream_) != n)
        break;
      for (std::size_t i = n; i-- > 0;) {
        const uint8_t* r = block.data() + i * kDataRecordSize;
        if (!IsPriceRecord(r)) continue;
        // Relies on records being in date order: the first older price record met from the end
        // closes the search.
        if (part == mpFromDate && dateOf(r) < fromDate) {
          done = true;
          break;
        }
        // Going backwards, the first price record met is the part's last, while firstRecord moves
        // down with each further one.
        if (lastRecord < 0) lastRecord = start + int64_t(i);
        firstRecord = start + int64_t(i);
        ++size;
        if (part == mpLastBars && size == count) {
          done = true;
          break;
        }
      }
      end = start;
    }
    // The backward scan cannot know where `count` records from the date will end, so the surplus
    // is cut here: with 500 found and a count of 100, lastRecord moves back to the 100th price
    // record.
    if (part == mpFromDate && size > count) {
      // The part ends after `count` price records from its first.
      size = 0;
      for (int64_t r = firstRecord; r <= lastRecord && size < count; ++r) {
        uint8_t record[kDataRecordSize];
        if (!Seek(DataStart + r * int64_t(kDataRecordSize), SEEK_SET) ||
            std::fread(record, 1, sizeof record, stream_) != sizeof record)
          break;
        if (!IsPriceRecord(record)) continue;
        ++size;
        if (size == count) lastRecord = r;
      }
    }
  }
  BarCount = size;
  Info->BarCount = size;
  // The header's dates cover the whole file; a part reports the days of its own first and last
  // records instead.
  if (size > 0) {
    uint8_t record[kDataRecordSize];
    if (Seek(DataStart + lastRecord * int64_t(kDataRecordSize), SEEK_SET) &&
        ReadRecord(record, sizeof record))
      Info->LastDate = static_cast<float>(std::floor(dateOf(record)));
    if (Seek(DataStart + firstRecord * int64_t(kDataRecordSize), SEEK_SET) &&
        ReadRecord(record, sizeof record))
      Info->FirstDate = static_cast<float>(std::floor(dateOf(record)));
  }
  // The date reads above moved the stream, so it has to be put back on the part's first record for
  // ReadBar.
  Seek(DataStart + std::min(firstRecord, records) * int64_t(kDataRecordSize), SEEK_SET);
  opened_ = true;
  LimitToPart(size);
  return size;
}

bool CSIFile::ReadBar(TMktBarRec* bar) {
  if (!opened_) return false;
  uint8_t r[kDataRecordSize];
  do {
    if (!ReadRecord(r, sizeof r)) return false;
  } while (!IsPriceRecord(r));
  const auto raw = CsiRawPrices(r);
  // Volume and open interest are 24-bit values, low byte first, which a float holds exactly. Bytes
  // 0x10, 0x27, 0x01 give 10,000 + 65,536 = 75,536.
  const float volume = static_cast<float>(U16(r + 17) + (uint32_t(r[19]) << 16));
  const float openInterest = static_cast<float>(U16(r + 20) + (uint32_t(r[22]) << 16));
  auto price = [this](uint32_t v) { return static_cast<float>(VendorPrice(v, VendorFormat)); };
  EmitBar(bar, static_cast<float>(DateFromYMD2000(MbfToIeee(r))), 0.0f, price(raw[0]),
          price(raw[1]), price(raw[2]), price(raw[3]), volume, openInterest);
  return true;
}

int32_t CSIFile::ItemList(const std::string& dir) {
  File master;
  if (master.OpenIn(dir, "qmaster", "rb") != 0) return 0;
  QMasterRecord e{};
  for (bool first = true;; first = false) {
    // A master without even one whole entry is an error, but one that ends later without its end
    // marker just ends the list. A master that cannot be opened gives an empty list.
    if (!master.ReadRecord(e.data(), e.size())) return first ? -5 : 0;
    if (IsEndMarker(e)) return 0;
    if (!InUse(e)) continue;
    const std::string symbol = CsiSymbol(e);
    const char letter = Periodicity(e);
    std::string display = ListBySymbol ? std::string() : TrimmedName(e) + ' ';
    display += symbol + ' ' + letter;
    // The key is symbol and letter without a blank, exactly what OpenData compares; the blanks are
    // for display only. A refusal by the callback ends the list with -15.
    if (!OfferItem(display, symbol + letter)) return -15;
  }
}

}  // namespace mkt
