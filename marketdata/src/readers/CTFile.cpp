/*
 * Looks up a security in the folder's master, works out which column of its data file holds which
 * field, and decodes the records into bars. OpenData does the steps common to Open and OpenPart;
 * both then run HighestPrice to choose the price format, which moves the stream, and so must seek
 * again before bars are read. NextRecord serves the records from a block buffer shared by the
 * price scan and ReadBar, so the seek methods empty that buffer and reset the delivered count
 * together. ItemList builds its keys with the same MasterKey that OpenData uses for matching.
 */
#include "marketdata/src/readers/CTFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/TextHelpers.h"
#include "platform/bytes/PriceFileRecords.h"

namespace vx::mkt {

namespace {
// In the order of CTColumns::Field, since the index found here is the index into the layout. The
// names must stay upper case: StartsWithNoCase converts only the text it tests.
constexpr const char* kFieldNames[CTColumns::Count] = {"DATE", "TIME",  "OPEN", "HIGH",
                                                       "LOW",  "CLOSE", "VOL",  "OI"};
// A record whose second column holds this value ends the data, whatever field that column is
// mapped to.
constexpr float kEndOfData = 32767.0f;
constexpr std::size_t kColumnLineMax = 80;

float MbfAt(const uint8_t* bytes) { return MbfToIeee(bytes); }

bool IsBlankByte(uint8_t c) { return c == ' ' || c == '\0'; }

// A master's entry count: the header's first two bytes, read unsigned.
bool ReadMasterHeader(File& master, uint32_t& count) {
  // The header is as long as an entry, so reading it whole leaves the master at its first entry.
  MasterRecord header{};
  if (!master.ReadRecord(header.data(), header.size())) return false;
  count = le::U16(header.data());
  return true;
}

// The issue name: bytes 7-22 up to a zero byte (never past its 16 bytes).
std::string IssueName(const MasterRecord& e) {
  const char* p = reinterpret_cast<const char*>(e.data() + 7);
  return std::string(p, strnlen(p, 16));
}

// Only the beginning has to agree, so "Volume" matches "VOL".
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool DefaultColumns(int32_t fields, bool intraday, CTColumns& out) {
  // Cleared before the check, so no columns of an earlier security remain even when false is
  // returned.
  out = CTColumns{};
  if (fields < 5) return false;
  auto& c = out.column;
  c[CTColumns::Date] = 1;
  switch (fields) {
    case 5:
      // Five columns leave no room for an open, so that field stays 0 (absent).
      c[CTColumns::High] = 2, c[CTColumns::Low] = 3, c[CTColumns::Close] = 4, c[CTColumns::Vol] = 5;
      break;
    case 6:
      c[CTColumns::Open] = 2, c[CTColumns::High] = 3, c[CTColumns::Low] = 4;
      c[CTColumns::Close] = 5, c[CTColumns::Vol] = 6;
      break;
    case 7:
      if (intraday) {
        // Intraday files of seven columns hold a time where daily files hold open interest.
        c[CTColumns::Time] = 2, c[CTColumns::Open] = 3, c[CTColumns::High] = 4;
        c[CTColumns::Low] = 5, c[CTColumns::Close] = 6, c[CTColumns::Vol] = 7;
      } else {
        c[CTColumns::Open] = 2, c[CTColumns::High] = 3, c[CTColumns::Low] = 4;
        c[CTColumns::Close] = 5, c[CTColumns::Vol] = 6, c[CTColumns::OI] = 7;
      }
      break;
    default:  // 8, and more columns than the eight fields: the extra ones are not read
      for (int f = 0; f < CTColumns::Count; ++f) c[f] = f + 1;
      break;
  }
  return true;
}

// Columns are numbered by the order of the recognised lines, not by anything written in them:
// lines for DATE, HIGH and CLOSE give columns 1, 2 and 3. Lines that are too short or name no
// known field take no number.
void ApplyColumnFile(File& file, CTColumns& layout) {
  std::string line;
  int32_t next = 1;
  while (file.ReadLine(line)) {
    // Character 26 (Ctrl-Z) is the old DOS end-of-text mark; what follows it is not read.
    if (!line.empty() && line[0] == 26) break;
    if (line.size() > kColumnLineMax - 1) line.resize(kColumnLineMax - 1);
    std::string tokens[3];
    std::size_t count = 0, start = 0;
    while (count < 3) {
      const std::size_t comma = line.find(',', start);
      tokens[count++] =
          line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Three parts are needed: the quoted name, a second part that is not used, and the format. The
    // line "VOLUME",0,2 sets the volume's column and its format to 2.
    if (count < 3 || tokens[0].empty()) continue;
    const std::string name = tokens[0].substr(1);  // the first character is a quote
    for (int f = 0; f < CTColumns::Count; ++f) {
      // The first name that fits wins, and the loop leaves at once so that one line takes only one
      // column.
      if (!StartsWithNoCase(name, kFieldNames[f])) continue;
      layout.column[f] = next++;
      layout.format[f] = static_cast<int32_t>(ParseInt(tokens[2].c_str()));
      break;
    }
  }
}

std::array<char, 17> MasterKey(const MasterRecord& e, bool bySymbol) {
  const char periodicity = static_cast<char>(e[33]);
  const uint8_t* symbol = e.data() + 36;
  bool symbolBlank = true;
  for (int i = 0; i < 16 && symbol[i] != 0; ++i)
    if (symbol[i] != ' ') symbolBlank = false;
  // The issue name stands in for the symbol for intraday securities and for entries whose symbol
  // is blank, but never when keys go by symbol.
  const bool useName = !bySymbol && (periodicity == 'I' || symbolBlank);
  const uint8_t* text = useName ? e.data() + 7 : symbol;

  std::array<char, 17> key{};
  int i = 0;
  while (i < 16 && text[i] == ' ') ++i;
  // Leading blanks are dropped and trailing ones kept; the rest stays zero. A symbol of two blanks
  // and ABC gives "ABC" from position 0, while the letter is at position 16 whatever the text's
  // length.
  for (int k = 0; i < 16 && text[i] != 0; ++i) key[k++] = static_cast<char>(text[i]);
  key[16] = periodicity;
  return key;
}

bool MasterKeyEquals(const std::array<char, 17>& key, const std::string& name) {
  // A name shorter than the key is treated as zero-filled. The periodicity letter is therefore
  // compared only when the text fills all 16 bytes; a shorter key ends at its zero byte first.
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char a = key[i];
    const char b = i < name.size() ? name[i] : '\0';
    if (std::toupper(static_cast<unsigned char>(a)) != std::toupper(static_cast<unsigned char>(b)))
      return false;
    if (a == '\0') return true;
  }
  return true;
}

// The mark lies in bytes 18-22, inside the name field; such entries name a folder and have no data
// file.
bool IsSubFolderEntry(const MasterRecord& e) {
  return !IsBlankByte(e[7]) && std::memcmp(e.data() + 18, "<DIR>", 5) == 0;
}

bool CTFile::BySymbol() const { return DataType->index == mdtMSA; }

int32_t CTFile::OpenData(const std::string& dir, const std::string& name) {
  // Cleared first, so that after a failed open ReadBar delivers nothing from the former security.
  opened_ = false;
  // 1. The entry in the master.
  bool found = false;
  {
    File master;
    uint32_t count = 0;
    if (master.OpenIn(dir, "master", "rb") == 0 && ReadMasterHeader(master, count)) {
      MasterRecord e{};
      for (uint32_t i = 0; i < count && master.ReadRecord(e.data(), e.size()); ++i) {
        if (IsSubFolderEntry(e)) continue;
        if (MasterKeyEquals(MasterKey(e, BySymbol()), name)) {
          entry_ = e;
          found = true;
          break;
        }
      }
    }
  }
  // A master that cannot be opened or has no whole header ends here too, with the same result as
  // an unknown name.
  if (!found) return -10;
  folder_ = dir;

  // 2. The column layout.
  const int32_t fields = static_cast<int8_t>(entry_[4]);
  const char periodicity = static_cast<char>(entry_[33]);
  const unsigned fileNumber = entry_[0];
  // The field count is a signed byte, so values of 128 and above turn negative and are refused
  // like those below 5.
  if (!DefaultColumns(fields, periodicity == 'I', layout_)) return -1;
  {
    TextFile columnFile;
    // The column file is optional: without it the default layout stands and all formats stay 0.
    if (columnFile.OpenIn(dir, "F" + std::to_string(fileNumber) + ".DOP", "rt") == 0)
      ApplyColumnFile(columnFile, layout_);
  }
  // An entry without a record length gets 4 bytes per field, so 7 fields make 28. Every column is
  // a 4-byte float; bytes left over after the last whole column are not decoded.
  recordLength_ = entry_[3] != 0 ? entry_[3] : 4 * fields;
  recordColumns_ = recordLength_ / 4;
  // Also keeps the division by the record length below from dividing by zero.
  if (recordColumns_ < 1) return -1;
  for (auto& c : layout_.column)
    if (c > recordColumns_) c = 0;  // a column past the record's end is absent

  // 3. The data file and its record count: the header's, unless the file's length says it
  // cannot be (the count is 16 bits; a damaged or cut file holds fewer records than it says).
  const int32_t opened = OpenIn(dir, "f" + std::to_string(fileNumber) + ".dat", "rb");
  if (opened != 0) return opened;
  // Only the header's first 4 bytes are read, which leaves the stream inside it. The header fills
  // a whole record length, so callers must seek before they read records.
  uint8_t header[4] = {};
  if (!ReadRecord(header, sizeof header)) return -5;
  const int64_t length = FileLength();
  if (length < 0) return -5;
  const uint32_t records = vx::pricefile::DataRecords(
      le::U16(header + 2), uint64_t(length) / uint64_t(recordLength_));
  BarCount = static_cast<int32_t>(std::min<uint32_t>(records, INT32_MAX));

  // 4.-5. Info.
  Info->BarCount = BarCount;
  Info->FirstDate = static_cast<float>(DateFromYMD2000(MbfAt(entry_.data() + 25)));
  Info->LastDate = static_cast<float>(DateFromYMD2000(MbfAt(entry_.data() + 29)));
  for (int f = 0; f < CTColumns::Count; ++f) Info->Fields[f] = layout_.column[f] != 0 ? 1 : 0;
  Info->Periodicity = static_cast<uint8_t>(periodicity);
  opened_ = true;
  return 0;
}

float CTFile::HighestPrice(int32_t first, int32_t count, int32_t& read) {
  read = 0;
  int priceField = -1;
  // The high is preferred; without it the first present of open, low and close stands in.
  if (layout_.column[CTColumns::High] != 0) {
    priceField = CTColumns::High;
  } else {
    for (int f : {CTColumns::Open, CTColumns::High, CTColumns::Low, CTColumns::Close})
      if (layout_.column[f] != 0) {
        priceField = f;
        break;
      }
  }
  float highest = 0.0f;
  // The seek also changes delivered_, and the scan moves the stream on, so callers position again
  // afterwards.
  if (!SeekRecord(first)) return highest;
  const int32_t col = priceField >= 0 ? layout_.column[priceField] - 1 : 0;
  for (; read < count; ++read) {
    const uint8_t* record = NextRecord();
    if (!record) break;
    if (recordColumns_ >= 2 && MbfAt(record + 4) == kEndOfData) break;
    // Without a price column the records are still counted, because OpenPart takes its size from
    // `read`; the result is then 0.
    if (priceField < 0) continue;
    const float v = MbfAt(record + 4 * col);
    // The first record sets the value whatever its sign, so prices that are all negative do not
    // leave a highest of 0.
    if (read == 0 || v > highest) highest = v;
  }
  return highest;
}

int32_t CTFile::Open(const std::string& dir, const std::string& name) {
  const int32_t opened = OpenData(dir, name);
  if (opened != 0) return opened;
  // Later fields override earlier ones, so the close's format applies when there is a close, and
  // otherwise that of the last price column present.
  int32_t formatCode = 0;
  for (int f : {CTColumns::Open, CTColumns::High, CTColumns::Low, CTColumns::Close})
    if (layout_.column[f] != 0) formatCode = layout_.format[f];
  // 6. The highest price over the records.
  int32_t read = 0;
  const float highest = HighestPrice(0, BarCount, read);
  Info->HighestPrice = highest;
  // 7.-8.
  Info->PriceFormat = FormatFromMaxPrice(formatCode, highest);
  // 9. Back to the first data record.
  SeekRecords();
  return BarCount;
}

double CTFile::RecordDateTime(const uint8_t* record) const {
  const int32_t dateColumn = layout_.column[CTColumns::Date];
  const int32_t timeColumn = layout_.column[CTColumns::Time];
  const float date =
      dateColumn != 0 ? static_cast<float>(DateFromYMD2000(MbfAt(record + 4 * (dateColumn - 1))))
                      : 0.0f;
  const float time =
      timeColumn != 0
          ? static_cast<float>(TimeFromHHMMSS(MbfAt(record + 4 * (timeColumn - 1))) / 43200.0)
          : 0.0f;
  // Date and time are each rounded to float first, as in ReadBar, so a part's limit is tested
  // against what a bar will deliver.
  return double(date) + double(time);
}

bool CTFile::SeekRecord(int32_t index) {
  // Without this NextRecord would go on with bytes buffered from the old position.
  bufferPos_ = bufferEnd_ = 0;
  // Counted from the start of the file, not of the part, because ReadBar compares it with
  // BarCount.
  delivered_ = index;
  // The +1 steps over the header: with 28-byte records, index 2 starts at byte 84.
  return Seek(int64_t(recordLength_) * (int64_t(index) + 1), SEEK_SET);
}

int32_t CTFile::FirstRecordFrom(double fromDate) {
  // Blocks of records from the end backwards; a record dated before the date ends the search.
  const int32_t block = static_cast<int32_t>(kRecordsPerBlock);
  std::vector<uint8_t> bytes;
  // With 1,500 records the blocks are 476-1499 and 0-475. Records have to be in date order, as the
  // first older one met from the end settles the answer; if that is the very last record, the
  // result is BarCount, an empty part.
  for (int32_t end = BarCount; end > 0;) {
    const int32_t start = std::max(end - block, 0);
    const std::size_t size = std::size_t(end - start) * std::size_t(recordLength_);
    bytes.resize(size);
    if (!Seek(int64_t(recordLength_) * (int64_t(start) + 1), SEEK_SET) ||
        std::fread(bytes.data(), 1, size, stream_) != size)
      return end;
    for (int32_t i = end - 1; i >= start; --i)
      if (RecordDateTime(bytes.data() + std::size_t(i - start) * std::size_t(recordLength_)) <
          fromDate)
        return i + 1;
    end = start;
  }
  return 0;
}

int32_t CTFile::OpenPart(const std::string& dir, const std::string& name, int32_t part,
                         int32_t count, double fromDate) {
  const int32_t opened = OpenData(dir, name);
  if (opened != 0) return opened;
  int32_t formatCode = 0;
  for (int f : {CTColumns::Open, CTColumns::High, CTColumns::Low, CTColumns::Close})
    if (layout_.column[f] != 0) formatCode = layout_.format[f];
  // The part's first record by its number: no record before it is read.
  const int32_t first = part == mpLastBars   ? std::max(BarCount - count, 0)
                        : part == mpFromDate ? FirstRecordFrom(fromDate)
                                             : 0;
  int32_t size = 0;
  // The size can come out below both limits, since the scan stops at an end-of-data mark or a
  // short read.
  const float highest = HighestPrice(first, std::min(count, BarCount - first), size);
  Info->HighestPrice = highest;
  Info->PriceFormat = FormatFromMaxPrice(formatCode, highest);
  Info->BarCount = size;
  // The master's dates cover the whole file; these are the days of the part's own first and last
  // records, with the time cut off by floor.
  if (size > 0) {
    uint8_t record[256];
    const std::size_t length = std::min<std::size_t>(std::size_t(recordLength_), sizeof record);
    if (SeekRecord(first) && std::fread(record, 1, length, stream_) == length)
      Info->FirstDate = static_cast<float>(std::floor(RecordDateTime(record)));
    if (SeekRecord(first + size - 1) && std::fread(record, 1, length, stream_) == length)
      Info->LastDate = static_cast<float>(std::floor(RecordDateTime(record)));
  }
  // Both the price scan and the date reads moved the stream, so ReadBar would otherwise start at
  // the wrong record.
  SeekRecord(first);
  LimitToPart(size);
  return size;
}

bool CTFile::SeekRecords() {
  bufferPos_ = bufferEnd_ = 0;
  delivered_ = 0;
  if (!Seek(recordLength_, SEEK_SET)) return false;
  // Must follow the seek, as it is the start of the data that is to be remembered.
  SavePosition();
  return true;
}

// The pointer returned leads into the buffer and holds only until the next call, which may move or
// overwrite the bytes.
const uint8_t* CTFile::NextRecord() {
  // Records are read in blocks: one stream call per record costs more than decoding it.
  if (bufferEnd_ - bufferPos_ < std::size_t(recordLength_)) {
    // A record split at the end of the buffer is kept: its first bytes go to the front and the
    // read fills in behind them. With 28-byte records and 10 bytes left, up to 28,662 more are
    // read.
    const std::size_t rest = bufferEnd_ - bufferPos_;
    const std::size_t block = std::size_t(recordLength_) * kRecordsPerBlock;
    // The buffer only grows, so one left larger by an earlier file is used just up to this file's
    // block size.
    if (buffer_.size() < block) buffer_.resize(block);
    std::memmove(buffer_.data(), buffer_.data() + bufferPos_, rest);
    bufferPos_ = 0;
    bufferEnd_ = rest + std::fread(buffer_.data() + rest, 1, block - rest, stream_);
    if (bufferEnd_ < std::size_t(recordLength_)) return nullptr;  // a short record ends the data
  }
  const uint8_t* record = buffer_.data() + bufferPos_;
  bufferPos_ += std::size_t(recordLength_);
  return record;
}

bool CTFile::ReadColumns(float* values) {
  const uint8_t* record = NextRecord();
  if (!record) return false;
  if (recordColumns_ >= 2 && MbfAt(record + 4) == kEndOfData) return false;
  for (int f = 0; f < CTColumns::Count; ++f) {
    const int32_t c = layout_.column[f];
    // Absent fields read as 0, which lets ReadBar pass all eight on without testing each.
    values[f] = c != 0 ? MbfAt(record + 4 * (c - 1)) : 0.0f;
  }
  return true;
}

bool CTFile::ReadBar(TMktBarRec* bar) {
  // Records past the count are no data, even where the file holds them.
  if (!opened_ || delivered_ >= BarCount) return false;
  float v[CTColumns::Count];
  if (!ReadColumns(v)) return false;
  // Counted only once a record has been decoded, so a failed read or an end mark does not use up a
  // bar.
  ++delivered_;
  const float date = static_cast<float>(DateFromYMD2000(v[CTColumns::Date]));
  const float time = layout_.column[CTColumns::Time] != 0
                         ? static_cast<float>(TimeFromHHMMSS(v[CTColumns::Time]) / 43200.0)
                         : 0.0f;
  EmitBar(bar, date, time, v[CTColumns::Open], v[CTColumns::High], v[CTColumns::Low],
          v[CTColumns::Close], v[CTColumns::Vol], v[CTColumns::OI]);
  return true;
}

int32_t CTFile::ItemList(const std::string& dir) {
  File master;
  uint32_t count = 0;
  // A folder without a readable master gives an empty list, not an error.
  if (master.OpenIn(dir, "master", "rb") != 0 || !ReadMasterHeader(master, count)) return 0;
  MasterRecord e{};
  for (uint32_t i = 0; i < count && master.ReadRecord(e.data(), e.size()); ++i) {
    if (IsSubFolderEntry(e)) continue;
    const auto key = MasterKey(e, BySymbol());
    // The key has no closing zero when its text fills 16 bytes, hence the bounded length; the
    // periodicity letter is then part of the text, as MasterKeyEquals expects when the key comes
    // back to be opened.
    const std::string keyText(key.data(), strnlen(key.data(), key.size()));
    // Even where the key is the symbol, the display shows the issue name and periodicity letter
    // unless the list goes by symbol.
    const std::string display =
        BySymbol() ? keyText : IssueName(e) + ' ' + static_cast<char>(e[33]);
    OfferItem(display, keyText);  // this list does not stop on the callback's answer
  }
  return 0;
}

}  // namespace mkt
