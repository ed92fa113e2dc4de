/*
 * Turns a folder's master files into one list of securities and reads the price records of the
 * data file each one names. ReadFolder runs the three master readers over one shared list, each
 * adding to or completing what the earlier ones left, then sorts by file number and drops repeats.
 * The record length and field bits settled there are what DataFile::Open needs to lay out the
 * columns. After Open, Next hands out records in file order from a block buffer, and SeekBegin
 * starts them over.
 */
#include "platform/msfl/src/MetaStockFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "platform/msfl/src/FolderCatalog.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/bytes/Mbf.h"
#include "platform/bytes/PriceFileRecords.h"
#include "platform/msfl/include/msfl1.h"

namespace vx::msfl {

namespace {
// Bytes per entry of each master; the header takes up one entry too, so one buffer serves both.
constexpr std::size_t kMasterSize = 53;
constexpr std::size_t kEMasterSize = 192;
constexpr std::size_t kXMasterSize = 150;

using vx::le::F32;
using vx::le::I32;
using vx::le::U16;

// A text field: up to its first zero byte, trailing blanks removed.
std::string Text(const uint8_t* p, std::size_t size) {
  std::string s(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size));
  const auto end = s.find_last_not_of(' ');
  s.resize(end == std::string::npos ? 0 : end + 1);
  // Leading blanks go too, and a field of blanks alone comes back empty, which ReadEMaster takes
  // as no long name.
  const auto start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

// The fields a data file of `count` columns carries when no field bits are stored.
uint8_t FieldsOfCount(int count, bool intraday) {
  // Five columns are date, close, volume, high and low; a sixth adds the open; the seventh is the
  // time for intraday data and the open interest otherwise. Counts below five, negative ones
  // included, fall to date, close, high and low (0x1B).
  switch (count) {
    case 5:
      return 0x1F;
    case 6:
      return 0x3F;
    case 7:
      return intraday ? 0xBF : 0x7F;
    default:
      return count > 7 ? 0xFF : 0x1B;
  }
}

int PopCount(uint8_t v) { return __builtin_popcount(v); }

// Owns one master file for reading in sequence. With an empty path or a failed open Read is false,
// so a missing master adds no securities; an entry cut short by the file's end is not taken
// either.
class Reader {
 public:
  explicit Reader(const std::string& path)
      : f_(path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {}
  ~Reader() {
    if (f_) std::fclose(f_);
  }
  bool Ok() const { return f_ != nullptr; }
  bool Read(uint8_t* buf, std::size_t n) { return f_ && std::fread(buf, 1, n, f_) == n; }

 private:
  std::FILE* f_;
};

void ReadMaster(const FolderNames& names, std::vector<Security>& out) {
  Reader r(names.Find("MASTER"));
  uint8_t e[kMasterSize];
  if (!r.Read(e, sizeof e)) return;
  const uint32_t count = U16(e);
  for (uint32_t i = 0; i < count && r.Read(e, sizeof e); ++i) {
    // A skipped entry still uses up one of the header's count.
    if (e[0] == 0) continue;
    Security s;
    s.fileNumber = e[0];
    const int fields = static_cast<int8_t>(e[4]);
    // A stored length wins; without one each column takes 4 bytes, so 7 columns make 28.
    s.recordLength = e[3] != 0 ? e[3] : 4 * fields;
    s.name = Text(e + 7, 16);
    s.firstDate = FullDate(vx::mbf::ToIeee(e + 25));
    s.lastDate = FullDate(vx::mbf::ToIeee(e + 29));
    s.periodicity = static_cast<char>(e[33]);
    s.interval = s.periodicity == 'I' ? e[34] : 0;
    s.symbol = Text(e + 36, 14);
    s.fields = FieldsOfCount(fields, s.periodicity == 'I');
    out.push_back(s);
  }
}

// EMASTER completes MASTER's entries (long names, stored field bits). Its own entries count only
// in a folder without MASTER: beside one, an entry MASTER lacks is a stale one.
void ReadEMaster(const FolderNames& names, bool withMaster, std::vector<Security>& out) {
  Reader r(names.Find("EMASTER"));
  uint8_t e[kEMasterSize];
  if (!r.Read(e, sizeof e)) return;
  const uint32_t count = U16(e);
  for (uint32_t i = 0; i < count && r.Read(e, sizeof e); ++i) {
    if (e[2] == 0) continue;
    const std::string longName = Text(e + 139, 53);
    auto known = std::find_if(out.begin(), out.end(),
                              [&](const Security& s) { return s.fileNumber == e[2]; });
    if (known != out.end()) {
      if (!longName.empty()) known->name = longName;
      // The record length stays as first read, even when these bits name more columns than it
      // holds; DataFile::Open copes with the excess.
      if (e[7] != 0) known->fields = e[7];
      continue;
    }
    if (withMaster) continue;
    Security s;
    s.fileNumber = e[2];
    s.symbol = Text(e + 11, 14);
    s.name = longName.empty() ? Text(e + 32, 16) : longName;
    s.periodicity = static_cast<char>(e[60]);
    const int fields = static_cast<int8_t>(e[6]);
    s.fields = e[7] != 0 ? e[7] : FieldsOfCount(fields, s.periodicity == 'I');
    // The larger of the two counts, so that every field bit has its column: 5 columns stored with
    // bits 0x3F give 6 columns, 24 bytes.
    s.recordLength = 4 * std::max(fields, PopCount(s.fields));
    s.firstDate = FullDate(F32(e + 64));
    s.lastDate = FullDate(F32(e + 72));
    out.push_back(s);
  }
}

void ReadXMaster(const FolderNames& names, std::vector<Security>& out) {
  Reader r(names.Find("XMASTER"));
  uint8_t e[kXMasterSize];
  if (!r.Read(e, sizeof e) || e[2] != 'X' || e[3] != 'M') return;
  const uint32_t count = U16(e + 10);
  for (uint32_t i = 0; i < count && r.Read(e, sizeof e); ++i) {
    Security s;
    s.fileNumber = U16(e + 65);
    if (s.fileNumber == 0) continue;
    s.symbol = Text(e + 1, 15);
    s.name = Text(e + 16, 46);
    s.periodicity = static_cast<char>(e[62]);
    s.fields = e[70] != 0 ? e[70] : FieldsOfCount(7, s.periodicity == 'I');
    s.recordLength = 4 * PopCount(s.fields);
    // Integers taken as they stand, where the float dates of the other masters go through
    // FullDate.
    s.firstDate = I32(e + 108);
    s.lastDate = I32(e + 116);
    out.push_back(s);
  }
}
}  // namespace

// MASTER and EMASTER number files in one byte, so theirs are .DAT files; 255 gives F255.DAT, 256
// gives F256.MWD.
std::string DataFileName(uint32_t fileNumber) {
  return "F" + std::to_string(fileNumber) + (fileNumber > 255 ? ".MWD" : ".DAT");
}

bool ReadFolder(const FolderNames& names, std::vector<Security>& out) {
  out.clear();
  const bool withMaster = !names.Find("MASTER").empty();
  if (!withMaster && names.Find("EMASTER").empty() && names.Find("XMASTER").empty()) return false;
  // The order sets precedence: EMASTER needs MASTER's entries in the list to complete them, and
  // the first entry of a file number is the one kept below.
  ReadMaster(names, out);
  ReadEMaster(names, withMaster, out);
  ReadXMaster(names, out);
  // Stable, so entries of one number keep the order they were read in and unique drops the later
  // ones: a file listed in both MASTER and XMASTER stays as MASTER has it.
  std::stable_sort(out.begin(), out.end(), [](const Security& a, const Security& b) {
    return a.fileNumber < b.fileNumber;
  });
  out.erase(std::unique(
                out.begin(), out.end(),
                [](const Security& a, const Security& b) { return a.fileNumber == b.fileNumber; }),
            out.end());
  return true;
}

DataFile::~DataFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Fills the buffer from offset, which must be the start of a record. Blocks are whole multiples of
// the record length, so no record straddles two full blocks. True when at least one whole record
// arrived.
bool DataFile::ReadBlock(int64_t offset) {
  const std::size_t length = std::size_t(recordLength_);
  // The first block is small (most files are), the later ones long.
  const std::size_t block = length * (offset == 0 ? 256 : 4096);
  if (bufferSize_ < block) {
    buffer_.reset(new uint8_t[block]);
    bufferSize_ = block;
  }
  // A plain file reads short only at its end: that ends the reading.
  std::size_t got = 0;
  while (got < block) {
    const ssize_t n = ::pread(fd_, buffer_.get() + got, block - got, offset + int64_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
    if (got < block) break;
  }
  bufferOffset_ = offset;
  bufferPos_ = 0;
  bufferEnd_ = got;
  if (offset == 0 && got < block) wholeFile_ = true;
  return got >= length;
}

bool DataFile::Open(const std::string& path, const Security& s) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // ReadBlock only ever sets this flag, so it is cleared before the first block of a new file.
  wholeFile_ = false;
  if (fd_ < 0 || s.recordLength < 4) return false;
  recordLength_ = s.recordLength;
  // Present fields take the columns in this order.
  static const uint8_t order[8] = {MSFL_FIELD_DATE,   MSFL_FIELD_TIME,         MSFL_FIELD_OPEN,
                                   MSFL_FIELD_HIGH,   MSFL_FIELD_LOW,          MSFL_FIELD_CLOSE,
                                   MSFL_FIELD_VOLUME, MSFL_FIELD_OPEN_INTEREST};
  int next = 0;
  for (int i = 0; i < 8; ++i) {
    column_[i] = -1;
    if (!(s.fields & order[i])) continue;
    // A field beyond the record keeps -1 and reads as 0. With 20-byte records and bits 0x3F, date,
    // open, high, low and close take offsets 0 to 16, and volume, at 20, is left out.
    if (4 * (next + 1) <= recordLength_) column_[i] = 4 * next;
    ++next;
  }
  // The header and the first records in one read; the file's length from it when it ends there.
  ReadBlock(0);
  if (bufferEnd_ < 4) return false;
  uint64_t size = bufferEnd_;
  if (!wholeFile_) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    size = uint64_t(st.st_size);
  }
  count_ = vx::pricefile::DataRecords(U16(buffer_.get() + 2), size / uint64_t(recordLength_));
  return SeekBegin();
}

bool DataFile::SeekBegin() {
  if (fd_ < 0) return false;
  read_ = 0;
  // While the first block is still held, starting over costs no read. Otherwise the buffer is
  // marked empty at the first record after the header, and Next reads from there.
  if (bufferOffset_ == 0 && bufferEnd_ > 0) {
    bufferPos_ = std::size_t(recordLength_);  // past the header record
  } else {
    bufferPos_ = bufferEnd_ = 0;
    bufferOffset_ = recordLength_;
  }
  return true;
}

bool DataFile::Next(float values[8]) {
  if (fd_ < 0 || read_ >= count_) return false;
  const std::size_t length = std::size_t(recordLength_);
  if (bufferEnd_ < bufferPos_ + length) {
    if (wholeFile_) return false;
    // The first record not yet handed out: with 28-byte records the first block ends at 7168,
    // after the header and 255 records, and the next read starts there.
    const int64_t offset = bufferOffset_ + int64_t(bufferPos_);
    if (!ReadBlock(offset)) return false;
  }
  // Taken only after ReadBlock, which may replace the buffer.
  const uint8_t* record = buffer_.get() + bufferPos_;
  bufferPos_ += length;
  ++read_;
  for (int i = 0; i < 8; ++i)
    values[i] = column_[i] >= 0 ? vx::mbf::ToIeee(record + column_[i]) : 0.0f;
  return true;
}

}  // namespace msfl
