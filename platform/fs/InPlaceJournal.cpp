#include "platform/fs/InPlaceJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/fs/FileDescriptor.h"
#include "platform/fs/InPlaceWrite.h"
#include "platform/fs/StaleSaves.h"

namespace vx {
namespace {

constexpr std::string_view kHead = "vx in-place write 1";
// A journal is a few names and numbers: anything longer is no journal of ours.
constexpr size_t kLongestJournal = 1 << 16;

// 64-bit FNV-1a: no guard against forgery, but a copy cut short or a stray byte changes it.
constexpr uint64_t kSumStart = 14695981039346656037ull;
uint64_t AddToSum(uint64_t Sum, std::string_view Bytes) {
  for (const char c : Bytes) {
    Sum ^= static_cast<unsigned char>(c);
    Sum *= 1099511628211ull;
  }
  return Sum;
}

std::string Join(const std::string& Folder, const std::string& Name) {
  return Folder.empty() || Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// A plain name of a file in the journal's folder.
bool PlainName(std::string_view Name) {
  return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string_view::npos;
}

// A number as written: digits alone, no leading zero but in "0" itself.
bool ReadNumber(std::string_view Text, uint64_t& Value, int Base = 10) {
  if (Text.empty() || (Base == 10 && Text.size() > 1 && Text[0] == '0')) return false;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
  return error == std::errc() && end == Text.data() + Text.size();
}

// A sum as written: sixteen lower-case hex digits, no other spelling of the same number.
bool ReadSum(std::string_view Text, uint64_t& Value) {
  return Text.size() == 16 &&
         Text.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
         ReadNumber(Text, Value, 16);
}

std::string Hex(uint64_t Value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Value));
  return text;
}

// Whether the first Size bytes of A and B are the same.
bool SameStart(int A, int B, uint64_t Size) {
  std::vector<char> a(1 << 16), b(1 << 16);
  for (uint64_t at = 0; at < Size;) {
    const size_t want = size_t(std::min<uint64_t>(a.size(), Size - at));
    const ssize_t n = ::pread(A, a.data(), want, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t got = 0; got < n;) {
      const ssize_t m = ::pread(B, b.data() + got, size_t(n - got), off_t(at) + got);
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return false;
      got += m;
    }
    if (std::memcmp(a.data(), b.data(), size_t(n)) != 0) return false;
    at += uint64_t(n);
  }
  return true;
}

// A copy the journal names: open for reading when it is a regular file with one name, owned as
// Owner says (-1: by anyone).
FileDescriptor OpenCopy(int Dir, const std::string& Name, uid_t Owner) {
  FileDescriptor fd(::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      (Owner != uid_t(-1) && st.st_uid != Owner))
    return FileDescriptor();
  return fd;
}

bool Whole(const FileDescriptor& Fd, const TFileSum& Sum) {
  if (!Fd) return false;
  const std::optional<TFileSum> now = SumOfFile(Fd.Get());
  return now && *now == Sum;
}

std::string Reason(int Error) { return std::generic_category().message(Error); }

}  // namespace

std::optional<TFileSum> SumOfFile(int Fd) {
  std::vector<char> buf(1 << 16);
  TFileSum sum{0, kSumStart};
  for (;;) {
    const ssize_t n = ::pread(Fd, buf.data(), buf.size(), off_t(sum.Size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return sum;
    sum.Sum = AddToSum(sum.Sum, std::string_view(buf.data(), size_t(n)));
    sum.Size += uint64_t(n);
  }
}

std::string JournalText(const TInPlaceJournal& J) {
  std::string text;
  const auto put = [&text](std::string_view Field) {
    text.append(Field);
    text.push_back('\0');
  };
  put(kHead);
  put(J.Target);
  put(std::to_string(J.Device));
  put(std::to_string(J.Inode));
  put(J.Old);
  put(std::to_string(J.OldSum.Size));
  put(Hex(J.OldSum.Sum));
  put(J.New);
  put(std::to_string(J.NewSum.Size));
  put(Hex(J.NewSum.Sum));
  put(std::to_string(J.Supersedes.size()));
  for (const std::string& name : J.Supersedes) put(name);
  // Last, the sum of all before it: a journal cut short has none that fits.
  put(Hex(AddToSum(kSumStart, text)));
  return text;
}

std::optional<TInPlaceJournal> ReadJournalText(std::string_view Text) {
  if (Text.size() > kLongestJournal || Text.empty() || Text.back() != '\0') return std::nullopt;
  std::vector<std::string_view> fields;
  for (size_t at = 0; at < Text.size();) {
    const size_t end = Text.find('\0', at);
    fields.push_back(Text.substr(at, end - at));
    at = end + 1;
  }
  constexpr size_t kFixed = 11;  // the head to the count of superseded journals
  uint64_t count = 0, sum = 0;
  if (fields.size() < kFixed + 1 || fields[0] != kHead || !ReadNumber(fields[10], count) ||
      count != fields.size() - kFixed - 1 || !ReadSum(fields.back(), sum) ||
      sum != AddToSum(kSumStart, Text.substr(0, Text.size() - 17)))
    return std::nullopt;
  TInPlaceJournal j;
  j.Target = fields[1];
  j.Old = fields[4];
  j.New = fields[7];
  if (!ReadNumber(fields[2], j.Device) || !ReadNumber(fields[3], j.Inode) ||
      !ReadNumber(fields[5], j.OldSum.Size) || !ReadSum(fields[6], j.OldSum.Sum) ||
      !ReadNumber(fields[8], j.NewSum.Size) || !ReadSum(fields[9], j.NewSum.Sum) ||
      !PlainName(j.Target) || !PlainName(j.Old) || !PlainName(j.New))
    return std::nullopt;
  // The copies are named as a save names them: a journal never makes the file, or any other,
  // a copy of its own to remove.
  if (!j.Old.starts_with(j.Target + ".old-") || !IsSaveTemporaryName(j.New)) return std::nullopt;
  for (size_t i = kFixed; i + 1 < fields.size(); ++i) {
    if (!PlainName(fields[i]) || !IsSaveJournalName(fields[i])) return std::nullopt;
    j.Supersedes.emplace_back(fields[i]);
  }
  return j;
}

std::optional<TInPlaceJournal> ReadJournalAt(int Dir, const std::string& Name) {
  FileDescriptor fd(::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return std::nullopt;
  std::string text(kLongestJournal + 1, '\0');
  size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = ::pread(fd.Get(), text.data() + have, text.size() - have, off_t(have));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += size_t(n);
  }
  text.resize(have);
  return ReadJournalText(text);
}

TCutWrite PutBackCutWrite(int Dir, const std::string& Folder, const std::string& Name,
                          const TInPlaceJournal& J) {
  using TOutcome = TCutWrite::TOutcome;
  TCutWrite r;
  r.Target = Join(Folder, J.Target);
  r.Old = Join(Folder, J.Old);
  r.New = Join(Folder, J.New);
  // The copy of the file as it was keeps the file's owner; the new file is the saving user's.
  const FileDescriptor old = OpenCopy(Dir, J.Old, uid_t(-1));
  const FileDescriptor made = OpenCopy(Dir, J.New, ::geteuid());
  const bool oldWhole = Whole(old, J.OldSum);
  const bool newWhole = Whole(made, J.NewSum);
  const auto done = [&](TOutcome Outcome) {
    r.Outcome = Outcome;
    ::unlinkat(Dir, J.Old.c_str(), 0);
    ::unlinkat(Dir, J.New.c_str(), 0);
    ::unlinkat(Dir, Name.c_str(), 0);
    return r;
  };
  // The file is left as it stands: the whole copies stay, the new file under a name no sweep
  // takes for a leftover.
  const auto leave = [&](TOutcome Outcome) {
    r.Outcome = Outcome;
    if (oldWhole) r.OldNow = r.Old;
    struct stat st;
    if (newWhole && ::fstat(made.Get(), &st) == 0)
      r.NewNow = Join(Folder, KeepLeftoverAsCut(Dir, J.New, J.Target, st.st_mtime));
    ::unlinkat(Dir, Name.c_str(), 0);
    return r;
  };
  // Everything stays for a later start.
  const auto notPutBack = [&](std::string Why) {
    r.Outcome = TOutcome::NotPutBack;
    r.Reason = std::move(Why);
    if (oldWhole) r.OldNow = r.Old;
    if (newWhole) r.NewNow = r.New;
    return r;
  };

  FileDescriptor target(
      ::openat(Dir, J.Target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!target) {
    const int error = errno;
    // Gone, or something else in its place (a link, a folder): no longer the file written.
    if (::fstatat(Dir, J.Target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        uint64_t(st.st_dev) != J.Device || uint64_t(st.st_ino) != J.Inode)
      return leave(TOutcome::ChangedSince);
    return notPutBack(Reason(error));
  }
  if (::fstat(target.Get(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_dev) != J.Device ||
      uint64_t(st.st_ino) != J.Inode)
    return leave(TOutcome::ChangedSince);
  // A save writing it in place now holds it: that save makes it whole.
  if (::flock(target.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    r.Outcome = TOutcome::Busy;
    return r;
  }
  const std::optional<TFileSum> now = SumOfFile(target.Get());
  if (!now) return notPutBack(Reason(errno));
  if (*now == J.NewSum) {
    r.HoldsNew = true;
    return done(TOutcome::Whole);
  }
  // The new bytes are written from the start: a file cut short is the start of the new file.
  // (So is a file the save had not begun to write where its old bytes begin the new ones: the
  // journal was whole, and the save goes through all the same.) Without the new file only an
  // empty file tells a cut. Anything else was written since by someone else, and stays.
  const bool cut = newWhole
                       ? now->Size < J.NewSum.Size && SameStart(target.Get(), made.Get(), now->Size)
                       : now->Size == 0 && *now != J.OldSum;
  if (!cut) return *now == J.OldSum ? done(TOutcome::Whole) : leave(TOutcome::ChangedSince);
  if (!newWhole && !oldWhole) {
    ::unlinkat(Dir, Name.c_str(), 0);  // nothing a later start could do better
    return notPutBack("neither of its copies is whole");
  }
  const int from = newWhole ? made.Get() : old.Get();
  const TFileSum& expected = newWhole ? J.NewSum : J.OldSum;
  if (const int error = OverwriteWith(target.Get(), from, true)) return notPutBack(Reason(error));
  if (SumOfFile(target.Get()) != std::optional<TFileSum>(expected)) return notPutBack(Reason(EIO));
  return done(newWhole ? TOutcome::FromNew : TOutcome::FromOld);
}

void DropJournal(int Dir, const std::string& Name, const TInPlaceJournal& J) {
  if (OpenCopy(Dir, J.New, ::geteuid())) ::unlinkat(Dir, J.New.c_str(), 0);
  ::unlinkat(Dir, Name.c_str(), 0);
}

}  // namespace vx
