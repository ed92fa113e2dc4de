#include "marketdata/src/readers/AIQFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {

constexpr int kBlock = 512;

using le::U16;
using le::U32;

bool HasWriteBits(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}

// The bytes from `at` that are there, up to `size`; the rest of the buffer is zeroed.
int64_t ReadPart(int fd, int64_t at, unsigned char* buf, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buf + done, size - done, off_t(at + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  std::memset(buf + done, 0, size - done);
  return int64_t(done);
}

bool ReadBlock(int fd, int64_t block, unsigned char* buf) {
  return ReadPart(fd, block * kBlock, buf, kBlock) == kBlock;
}

bool WriteAll(int fd, const unsigned char* buf, std::size_t size, int64_t at) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, buf + done, size - done, off_t(at + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

const AiqTextField kAiqTextFields[11] = {{0, 8},  {8, 35}, {43, 1}, {44, 1}, {45, 1}, {46, 2},
                                         {48, 6}, {54, 1}, {55, 1}, {56, 8}, {64, 3}};

void ParseAiqHeader(const unsigned char* block, AiqHeader& header) {
  for (int i = 0; i < 11; ++i) {
    const char* text = reinterpret_cast<const char*>(block + kAiqTextFields[i].offset);
    header.texts[i].assign(text, strnlen(text, std::size_t(kAiqTextFields[i].length)));
  }
  header.firstDay = AiqDecodeDay(block[72], block[73]);
  header.lastDay = AiqDecodeDay(block[74], block[75]);
  header.thirdDay = AiqDecodeDay(block[76], block[77]);
}

void StoreAiqHeader(const AiqHeader& header, unsigned char* block) {
  for (int i = 0; i < 11; ++i) {
    const auto& f = kAiqTextFields[i];
    std::memset(block + f.offset, 0, std::size_t(f.length));
    std::memcpy(block + f.offset, header.texts[i].data(),
                std::min<std::size_t>(header.texts[i].size(), std::size_t(f.length)));
  }
  AiqEncodeDay(header.firstDay, block[72], block[73]);
  AiqEncodeDay(header.lastDay, block[74], block[75]);
  AiqEncodeDay(header.lastDay, block[76], block[77]);
}

int32_t AiqRecordSize(char layout) {
  switch (layout) {
    case 'I':
    case '4':
      return 20;
    case 'D':
    case 'F':
      return 16;
    default:
      return 12;
  }
}

void DecodeAiqRecord(char layout, const unsigned char* r, AiqPrices& out) {
  double p[4];
  int volumeAt = 0;
  for (int i = 0; i < 4; ++i) {
    switch (layout) {
      case 'I':
        p[i] = U32(r + 4 * i);
        volumeAt = 16;
        break;
      case 'D':
        p[i] = U16(r + 3 * i) + r[3 * i + 2] * 0.01;
        volumeAt = 12;
        break;
      case 'F':
        p[i] = U16(r + 3 * i) + r[3 * i + 2] * 0.03125;
        volumeAt = 12;
        break;
      case '4':
        p[i] = U16(r + 4 * i) + U16(r + 4 * i + 2) * 0.0001;
        volumeAt = 16;
        break;
      default:
        p[i] = U16(r + 2 * i);
        volumeAt = 8;
        break;
    }
  }
  out.open = float(p[0]);
  out.high = float(p[1]);
  out.low = float(p[2]);
  out.close = float(p[3]);
  // The stored volume counts hundreds; 64 bits keep large volumes whole.
  out.volume = float(uint64_t(U32(r + volumeAt)) * 100u);
}

int32_t AiqPriceFormat(char display) {
  switch (display) {
    case '4':
      return 4;
    case 'D':
      return 2;
    case 'F':
      return -3;
    case 'I':
      return 0;
    default:
      return static_cast<unsigned char>(display);
  }
}

AIQFile::~AIQFile() {
  if (dirty_ && !readOnly_) WriteBackHeader();
  if (fd_ >= 0) ::close(fd_);
}

int32_t AIQFile::Open(const std::string& dir, const std::string& name) {
  if (fd_ >= 0) return -3;
  base_ = StripExtension(name);
  std::string file = base_;
  for (const char* device : {"AUX", "CON", "PRN", "NUL"})
    if (SameName(base_, device)) file += "XX";
  file += ".DTA";
  if (!SetPath(dir) || !AppendPath(file)) return -2;
  const std::string path = ResolveCase(path_);
  if (!IsPlainFile(path)) return -2;

  // Files or folders without write permission are read as they are.
  std::string folder =
      path.substr(0, path.rfind(kPathSep) == std::string::npos ? 0 : path.rfind(kPathSep));
  if (folder.empty()) folder = path.rfind(kPathSep) == 0 ? "/" : ".";
  readOnly_ = !HasWriteBits(path) || !HasWriteBits(folder);
  if (!readOnly_) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) readOnly_ = true;
  }
  if (fd_ < 0 && readOnly_) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return -2;

  unsigned char block[kBlock];
  if (!ReadBlock(fd_, 0, block)) return -2;
  ParseAiqHeader(block, header_);
  dirty_ = true;
  RecordSize = AiqRecordSize(header_.LayoutCode());
  // A file that ends inside a record was cut short (a copy that stopped): growing it would pad
  // the cut record with zeros and make it look whole to every later open, so it is read as it is.
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -2;
  fileEnd_ = st.st_size;
  const int64_t inBlock = fileEnd_ % kBlock;
  if (fileEnd_ > 2 * kBlock && inBlock < (kBlock / RecordSize) * RecordSize &&
      inBlock % RecordSize != 0)
    mayGrow_ = false;
  Info->PriceFormat = AiqPriceFormat(header_.DisplayCode());

  int32_t count = 0;
  AiqPrices prices{};
  for (current_ = header_.firstDay; ReadNextDay(prices); ++current_) ++count;
  current_ = header_.firstDay;
  BarCount = count;

  Info->BarCount = count;
  Info->FirstDate = float(header_.firstDay + kAiqDayOffset);
  Info->LastDate = float(header_.lastDay + kAiqDayOffset);
  std::memset(Info->Fields, 0, sizeof Info->Fields);
  for (int f : {mfDate, mfOpen, mfHigh, mfLow, mfClose, mfVolume}) Info->Fields[f] = 1;
  Info->Periodicity = 'D';
  return count;
}

bool AIQFile::ReadBar(TMktBarRec* bar) {
  if (fd_ < 0 || !dirty_) return false;
  AiqPrices p{};
  if (!ReadNextDay(p)) return false;
  EmitBar(bar, float(current_ + kAiqDayOffset), 0.0f, p.open, p.high, p.low, p.close, p.volume,
          0.0f);
  ++current_;
  return true;
}

bool AIQFile::ReadNextDay(AiqPrices& prices) {
  for (; current_ <= header_.lastDay; ++current_)
    if (ReadDay(current_, prices) && (prices.high != 0 || prices.low != 0 || prices.close != 0))
      return true;
  return false;
}

bool AIQFile::ReadDay(int32_t day, AiqPrices& prices) {
  if (DayCode(day) > 4 || day < header_.firstDay) return false;
  const int64_t slot = int64_t(AiqWeekdaySlot(day)) - AiqWeekdaySlot(header_.firstDay);
  const int64_t perBlock = kBlock / RecordSize;
  const int64_t block = slot / perBlock + 2;  // 0-based: records start in the third block
  const int64_t at = (slot % perBlock) * RecordSize;
  // A record the file holds only the first bytes of is no day's prices.
  const int64_t start = block * kBlock + at;
  if (start < fileEnd_ && start + RecordSize > fileEnd_) return false;
  const unsigned char* buf = RecordBlock(block);
  if (!buf) return false;
  DecodeAiqRecord(header_.LayoutCode(), buf + at, prices);
  return true;
}

void AIQFile::FillRun(int64_t block) {
  runBytes_ = ReadPart(fd_, block * kBlock, run_.data(), run_.size());
  runFirst_ = block;
}

const unsigned char* AIQFile::RecordBlock(int64_t block) {
  const bool mayWrite = !readOnly_ && mayGrow_;
  const bool held = runFirst_ >= 0 && block >= runFirst_ && block < runFirst_ + kRunBlocks;
  const int64_t at = (block - runFirst_) * kBlock;
  // A block the file held whole when the run was read; a file that may not grow reads a short
  // last block as far as it goes, zeros beyond.
  if (held && (runBytes_ >= at + kBlock || !mayWrite)) return run_.data() + at;
  if (!held) {
    FillRun(block);
    if (runBytes_ >= kBlock || !mayWrite) return run_.data();
  }
  // Short where the file may grow: it is grown to hold the block (from its end as it is now, so
  // a file grown meanwhile stays as it is) and the block read again.
  const bool grown = ExtendTo((block + 1) * kBlock);
  FillRun(block);
  if (!grown || runBytes_ < kBlock) return nullptr;
  return run_.data();
}

bool AIQFile::ExtendTo(int64_t end) {
  // Zeros from the current end of the file: whole blocks and a short last block keep their
  // bytes, so no record already written is lost.
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  static const unsigned char zeros[kBlock] = {};
  for (int64_t pos = st.st_size; pos < end;) {
    const int64_t n = std::min<int64_t>(kBlock - pos % kBlock, end - pos);
    if (!WriteAll(fd_, zeros, std::size_t(n), pos)) return false;
    pos += n;
  }
  return true;
}

void AIQFile::WriteBackHeader() {
  unsigned char block[kBlock];
  if (!ReadBlock(fd_, 0, block)) return;
  AiqHeader out = header_;
  out.texts[0] = base_.substr(0, 8);
  StoreAiqHeader(out, block);
  WriteAll(fd_, block, kBlock, 0);
}

}  // namespace mkt
