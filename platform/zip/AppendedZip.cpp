/*
 * Finds a zip archive from the end of a file and rewrites its directory for a new position.
 * ReadTail does the finding through a ReadAtFn, so the same parsing serves open files and tails
 * held in memory. RewriteTail turns the directory found there into a new one with fresh end
 * records, and JoinSelfExtracting writes the program, the untouched entries and that new tail.
 * Joining and shifting accept only an archive whose recorded offsets count from byte 0, because
 * the shift is added to those offsets as they stand.
 */
#include "platform/zip/AppendedZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/fs/AtomicFile.h"

namespace vx {
namespace {

// Record signatures and sizes of the zip format.
constexpr uint32_t CentralSig = 0x02014b50;
constexpr uint32_t EndSig = 0x06054b50;
constexpr uint32_t End64Sig = 0x06064b50;
constexpr uint32_t Locator64Sig = 0x07064b50;
// The fixed parts only: names, extra fields and comments of variable length come on top.
constexpr size_t CentralFixed = 46;
constexpr size_t EndFixed = 22;
constexpr size_t End64Fixed = 56;
constexpr size_t LocatorSize = 20;
constexpr uint16_t Zip64ExtraId = 0x0001;
// A field with all bits set is a marker: the real value is then in a zip64 record or field.
constexpr uint32_t Max32 = 0xFFFFFFFF;
constexpr uint16_t Max16 = 0xFFFF;

// Zip numbers are little-endian. Putting them together byte by byte works at any alignment and on
// any host: the bytes 50 4B give 0x4B50.
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const unsigned char* p) { return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16; }
uint64_t Get64(const unsigned char* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }
void Put16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(unsigned char* p, uint32_t v) {
  Put16(p, uint16_t(v));
  Put16(p + 2, uint16_t(v >> 16));
}
void Put64(unsigned char* p, uint64_t v) {
  Put32(p, uint32_t(v));
  Put32(p + 4, uint32_t(v >> 32));
}
void Append16(std::string& s, uint16_t v) {
  unsigned char b[2];
  Put16(b, v);
  s.append(reinterpret_cast<char*>(b), 2);
}
void Append32(std::string& s, uint32_t v) {
  unsigned char b[4];
  Put32(b, v);
  s.append(reinterpret_cast<char*>(b), 4);
}
void Append64(std::string& s, uint64_t v) {
  unsigned char b[8];
  Put64(b, v);
  s.append(reinterpret_cast<char*>(b), 8);
}
// Unsigned, so that bytes above 0x7F are not sign-extended when combined. The pointer holds only
// until the string is changed.
const unsigned char* U(const std::string& s, size_t at = 0) {
  return reinterpret_cast<const unsigned char*>(s.data()) + at;
}

bool SignatureAt(const ReadAtFn& ReadAt, uint64_t Offset, uint32_t Sig) {
  unsigned char b[4];
  return ReadAt(Offset, b, 4) && Get32(b) == Sig;
}

// What the end records say, with the file offsets found for them.
struct Tail {
  ZipLocation Where;
  uint64_t CentralSize = 0;
  uint64_t RecordedCentralOffset = 0;
  uint64_t CentralEnd = 0;  // file offset just past the central directory
  std::string Comment;
};

std::optional<Tail> ReadTail(uint64_t FileSize, const ReadAtFn& ReadAt) {
  if (FileSize < EndFixed) return std::nullopt;
  // An archive comment has at most 65535 bytes, so the end record starts within the last 22 +
  // 65535 = 65557 bytes.
  const uint64_t window = std::min<uint64_t>(FileSize, EndFixed + 0xFFFF);
  std::string buf(window, '\0');
  if (!ReadAt(FileSize - window, buf.data(), window)) return std::nullopt;
  // The last end record whose comment reaches exactly to the end of the file.
  for (size_t i = window - EndFixed + 1; i-- > 0;) {
    const unsigned char* e = U(buf, i);
    if (Get32(e) != EndSig) continue;
    // In a window of 122 bytes, a record with a 10-byte comment must start at 90, as 90 + 22 + 10
    // = 122. Signature bytes that merely occur inside a comment normally fail here.
    if (i + EndFixed + Get16(e + 20) != window) continue;
    Tail t;
    const uint64_t endPos = FileSize - window + i;
    uint64_t entries = Get16(e + 10);
    uint64_t size = Get32(e + 12);
    uint64_t offset = Get32(e + 16);
    t.Comment.assign(buf, i + EndFixed, Get16(e + 20));
    t.CentralEnd = endPos;
    unsigned char loc[LocatorSize];
    // Asking for 20 + 56 bytes before the end record keeps the unsigned subtractions here and
    // below from wrapping.
    if (endPos >= LocatorSize + End64Fixed && ReadAt(endPos - LocatorSize, loc, LocatorSize) &&
        Get32(loc) == Locator64Sig) {
      // The zip64 end record: where the locator says, or (when the parts were concatenated and
      // the locator's offset counts from the archive's start) just before the locator.
      const uint64_t recorded = Get64(loc + 8);
      std::optional<uint64_t> at;
      unsigned char rec[End64Fixed];
      const uint64_t before = endPos - LocatorSize - End64Fixed;
      for (uint64_t candidate : {recorded, before}) {
        if (candidate + End64Fixed > endPos - LocatorSize) continue;
        if (!ReadAt(candidate, rec, End64Fixed) || Get32(rec) != End64Sig) continue;
        // The record's size field leaves out its own 8 bytes and the signature's 4, so a 56-byte
        // record says 44. It must end exactly where the locator starts.
        if (candidate + 12 + Get64(rec + 4) != endPos - LocatorSize) continue;
        at = candidate;
        break;
      }
      // A locator without its record means no archive; the 32-bit fields are no fallback, as they
      // may hold only markers.
      if (!at) return std::nullopt;
      entries = Get64(rec + 32);
      size = Get64(rec + 40);
      offset = Get64(rec + 48);
      // With zip64 the directory ends at the zip64 record, not at the plain end record.
      t.CentralEnd = *at;
      t.Where.Zip64 = true;
    }
    // Compared by subtraction, as the sum of two 64-bit values from the file could overflow.
    if (size > t.CentralEnd || offset > t.CentralEnd - size) return std::nullopt;
    // The directory's real place less its recorded one. If it ends at 1150 with size 100 and
    // recorded offset 50, it starts at 1050 and Base is 1000, as after plain concatenation; had
    // the offset been moved to 1050, Base would be 0.
    t.Where.Base = t.CentralEnd - size - offset;
    t.Where.Entries = entries;
    t.Where.CentralDir = t.CentralEnd - size;
    t.CentralSize = size;
    t.RecordedCentralOffset = offset;
    if (entries > 0 && !SignatureAt(ReadAt, t.Where.CentralDir, CentralSig)) return std::nullopt;
    // An entry takes at least 46 bytes, so a 100-byte directory cannot hold three. This also
    // bounds the count by which RewriteTail reserves memory.
    if (entries > size / CentralFixed) return std::nullopt;
    return t;
  }
  return std::nullopt;
}

// Closes its descriptor on every way out, exceptions included; -1, from a failed open, is left
// alone.
struct Fd {
  int F = -1;
  explicit Fd(int f) : F(f) {}
  ~Fd() {
    if (F >= 0) ::close(F);
  }
};

// pread may return less than asked, so it is repeated until Size bytes are in; a file that ends
// earlier gives false. The offset is passed each time, so the descriptor's own position plays no
// part.
bool PreadAll(int Fd, uint64_t Offset, void* Out, size_t Size) {
  auto* p = static_cast<char*>(Out);
  while (Size > 0) {
    ssize_t n = ::pread(Fd, p, Size, off_t(Offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    Size -= size_t(n);
    Offset += uint64_t(n);
  }
  return true;
}

std::runtime_error Failure(const std::string& What, const std::string& Path) {
  return std::runtime_error(What + " \"" + Path + "\": " + std::strerror(errno));
}

// The central directory with every local-header offset moved by Shift, followed by the end
// records for a directory that starts at NewCentralOffset.
std::string RewriteTail(const std::string& Central, uint64_t Entries, uint64_t NewCentralOffset,
                        bool HadZip64, const std::string& Comment, uint64_t Shift) {
  std::string out;
  // An entry grows by 12 bytes at most (a 4-byte field header and the 8-byte offset); the end
  // records take 56 + 20 + 22 = 98 without the comment.
  out.reserve(Central.size() + Entries * 12 + 128);
  size_t at = 0;
  for (uint64_t n = 0; n < Entries; ++n) {
    if (at + CentralFixed > Central.size() || Get32(U(Central, at)) != CentralSig)
      throw std::runtime_error("damaged central directory");
    const unsigned char* h = U(Central, at);
    const size_t nameLen = Get16(h + 28), extraLen = Get16(h + 30), commentLen = Get16(h + 32);
    const size_t total = CentralFixed + nameLen + extraLen + commentLen;
    // The three lengths come from the file, so the whole entry is checked to lie in the directory
    // before its parts are cut out.
    if (at + total > Central.size()) throw std::runtime_error("damaged central directory");
    std::string fixed(Central, at, CentralFixed);
    std::string name(Central, at + CentralFixed, nameLen);
    std::string extra(Central, at + CentralFixed + nameLen, extraLen);
    std::string comment(Central, at + CentralFixed + nameLen + extraLen, commentLen);
    at += total;

    unsigned char* f = reinterpret_cast<unsigned char*>(fixed.data());
    const bool bigUsize = Get32(f + 24) == Max32, bigCsize = Get32(f + 20) == Max32;
    const uint32_t offset32 = Get32(f + 42);
    // Find the zip64 extra field, if any, and where the offset sits (or would sit) inside it.
    size_t z = std::string::npos, zLen = 0;
    // Each extra field is a 2-byte id, a 2-byte length and that many bytes. A length running past
    // the end stops the search, and the bytes are kept as they are.
    for (size_t e = 0; e + 4 <= extra.size();) {
      const size_t len = Get16(U(extra, e + 2));
      if (e + 4 + len > extra.size()) break;
      if (Get16(U(extra, e)) == Zip64ExtraId) {
        z = e;
        zLen = len;
        break;
      }
      e += 4 + len;
    }
    // The zip64 field holds just the values whose 32-bit fields carry the marker, in fixed order:
    // uncompressed size, compressed size, offset. With both sizes there the offset sits at 16,
    // with one at 8, with none at 0.
    const size_t offsetPos = (bigUsize ? 8 : 0) + (bigCsize ? 8 : 0);
    if (offset32 == Max32) {
      if (z == std::string::npos || offsetPos + 8 > zLen)
        throw std::runtime_error("damaged zip64 field");
      // Already 64 bits wide, the offset is changed in place and no length moves.
      unsigned char* p = reinterpret_cast<unsigned char*>(extra.data()) + z + 4 + offsetPos;
      Put64(p, Get64(p) + Shift);
    } else if (uint64_t moved = uint64_t(offset32) + Shift; moved < Max32) {
      // A result equal to the marker does not come here: 0xFFFFFF00 moved by 0xFF is 0xFFFFFFFF,
      // which readers would take for "see the zip64 field".
      Put32(f + 42, uint32_t(moved));
    } else {
      // The offset needs 64 bits now: it goes into the zip64 field, after the sizes it holds.
      std::string value;
      Append64(value, moved);
      if (z == std::string::npos) {
        std::string field;
        Append16(field, Zip64ExtraId);
        Append16(field, 8);
        extra += field + value;
      } else {
        if (offsetPos > zLen) throw std::runtime_error("damaged zip64 field");
        // Inserted rather than appended, so that anything after the sizes stays behind the offset.
        // A field of 16 bytes with both sizes becomes one of 24.
        extra.insert(z + 4 + offsetPos, value);
        Put16(reinterpret_cast<unsigned char*>(extra.data()) + z + 2, uint16_t(zLen + 8));
      }
      if (extra.size() > Max16) throw std::runtime_error("zip64 field too long");
      // The fixed header must follow the changed extra data: its new length, the marker in place
      // of the offset, and version 4.5, the first with zip64, unless a higher one is asked for.
      Put16(f + 30, uint16_t(extra.size()));
      Put32(f + 42, Max32);
      if (Get16(f + 6) < 45) Put16(f + 6, 45);
    }
    out += fixed;
    out += name;
    out += extra;
    out += comment;
  }
  // Bytes left over mean that the count and the size disagree; they are refused rather than
  // silently dropped.
  if (at != Central.size()) throw std::runtime_error("damaged central directory");

  // Measured after the loop, since entries may have gained zip64 fields.
  const uint64_t size = out.size();
  // The limits themselves count as too large, being the markers: 65534 entries still fit the plain
  // record, 65535 do not.
  const bool zip64 = HadZip64 || Entries >= Max16 || size >= Max32 || NewCentralOffset >= Max32;
  if (zip64) {
    // The zip64 record follows the directory directly; the locator below gives this position,
    // counted from the start of the new file.
    const uint64_t recordAt = NewCentralOffset + size;
    Append32(out, End64Sig);
    Append64(out, End64Fixed - 12);
    Append16(out, 45);  // made by
    Append16(out, 45);  // needed to extract
    Append32(out, 0);   // this disk
    Append32(out, 0);   // disk of the central directory
    // Written twice: the entries on this disk and those in all, the same for an archive in one
    // piece.
    Append64(out, Entries);
    Append64(out, Entries);
    Append64(out, size);
    Append64(out, NewCentralOffset);
    Append32(out, Locator64Sig);
    Append32(out, 0);
    Append64(out, recordAt);
    Append32(out, 1);
  }
  Append32(out, EndSig);
  Append16(out, 0);
  Append16(out, 0);
  // Values too large are capped to the marker, which sends readers to the zip64 record; one is
  // present whenever a cap applies. Smaller values are written as they are, even beside a zip64
  // record.
  Append16(out, uint16_t(std::min<uint64_t>(Entries, Max16)));
  Append16(out, uint16_t(std::min<uint64_t>(Entries, Max16)));
  Append32(out, uint32_t(std::min<uint64_t>(size, Max32)));
  Append32(out, uint32_t(std::min<uint64_t>(NewCentralOffset, Max32)));
  Append16(out, uint16_t(Comment.size()));
  out += Comment;
  return out;
}

}  // namespace

std::optional<ZipLocation> LocateZip(uint64_t FileSize, const ReadAtFn& ReadAt) {
  auto t = ReadTail(FileSize, ReadAt);
  if (!t) return std::nullopt;
  return t->Where;
}

std::optional<ZipLocation> LocateZipInFile(const std::string& Path) {
  Fd fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.F < 0) return std::nullopt;
  struct stat st;
  // Only a regular file has a size that tells where its end is, and the search starts from there.
  if (::fstat(fd.F, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return LocateZip(uint64_t(st.st_size),
                   [&](uint64_t o, void* p, size_t n) { return PreadAll(fd.F, o, p, n); });
}

std::string ShiftZipTail(const std::string& CentralDirAndEnd, uint64_t CentralDirOffset,
                         uint64_t Shift) {
  const uint64_t fileSize = CentralDirOffset + CentralDirAndEnd.size();
  // The entries before the directory are not at hand: they read as zeros, which hold no record.
  auto t = ReadTail(fileSize, [&](uint64_t o, void* p, size_t n) {
    if (o + n > fileSize) return false;
    auto* out = static_cast<char*>(p);
    // How much of the read lies before the directory. With the directory at 100, a read of 30
    // bytes at 90 gets 10 zeros and then the first 20 bytes of the text given.
    const size_t before =
        o < CentralDirOffset ? size_t(std::min<uint64_t>(n, CentralDirOffset - o)) : 0;
    std::memset(out, 0, before);
    std::memcpy(out + before, CentralDirAndEnd.data() + (o + before - CentralDirOffset),
                n - before);
    return true;
  });
  // The offset the caller names must be the one the archive itself records.
  if (!t || t->Where.Base != 0 || t->Where.CentralDir != CentralDirOffset)
    throw std::runtime_error("no zip archive end records");
  // Only the directory is handed on; the old end records are cut off and written anew.
  return RewriteTail(CentralDirAndEnd.substr(0, t->CentralSize), t->Where.Entries,
                     CentralDirOffset + Shift, t->Where.Zip64, t->Comment, Shift);
}

void JoinSelfExtracting(const std::string& Stub, const std::string& Zip,
                        const std::string& Target) {
  Fd stub(::open(Stub.c_str(), O_RDONLY | O_CLOEXEC));
  if (stub.F < 0) throw Failure("Cannot open", Stub);
  Fd zip(::open(Zip.c_str(), O_RDONLY | O_CLOEXEC));
  if (zip.F < 0) throw Failure("Cannot open", Zip);
  struct stat stubStat, zipStat;
  if (::fstat(stub.F, &stubStat) != 0 || !S_ISREG(stubStat.st_mode))
    throw Failure("Not a file:", Stub);
  if (::fstat(zip.F, &zipStat) != 0) throw Failure("Cannot read", Zip);
  const uint64_t zipSize = uint64_t(zipStat.st_size);
  auto readZip = [&](uint64_t o, void* p, size_t n) { return PreadAll(zip.F, o, p, n); };
  auto t = ReadTail(zipSize, readZip);
  if (!t || t->Where.Base != 0) throw std::runtime_error("Not a zip archive: \"" + Zip + "\"");
  std::string central(t->CentralSize, '\0');
  if (!readZip(t->Where.CentralDir, central.data(), central.size()))
    throw Failure("Cannot read", Zip);
  const uint64_t shift = uint64_t(stubStat.st_size);
  // Built before the target is opened for writing, so a damaged directory throws while the target
  // is still untouched. With a 1000-byte stub, an entry at 0 moves to 1000 and a directory at 5000
  // to 6000.
  const std::string tail = RewriteTail(central, t->Where.Entries, t->Where.CentralDir + shift,
                                       t->Where.Zip64, t->Comment, shift);

  WriteFileAtomically(Target, [&](const std::function<void(std::string_view)>& Put) {
    // One buffer of 1 MiB serves both copies, so memory use does not grow with the files.
    std::vector<char> buf(1 << 20);
    auto copy = [&](int From, uint64_t Count, const std::string& Name) {
      uint64_t at = 0;
      while (at < Count) {
        const size_t want = size_t(std::min<uint64_t>(buf.size(), Count - at));
        if (!PreadAll(From, at, buf.data(), want)) throw Failure("Cannot read", Name);
        Put(std::string_view(buf.data(), want));
        at += want;
      }
    };
    copy(stub.F, shift, Stub);
    // Stops at the old directory, which the new tail replaces. Local entry headers record no file
    // offsets, so they need no change.
    copy(zip.F, t->Where.CentralDir, Zip);  // the entries, unchanged
    Put(tail);
  });
  if (::chmod(Target.c_str(), 0755) != 0) throw Failure("Cannot make executable", Target);
}

}  // namespace vx
