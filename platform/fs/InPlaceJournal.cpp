#include "platform/fs/InPlaceJournal.h"

#include <fcntl.h>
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
#include "platform/fs/UserAccess.h"

namespace vx {
namespace {

constexpr std::string_view kHead = "vx in-place write 2";
// What the journal adds once the copy is whole.
constexpr std::string_view kCopyWhole = "copy whole";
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

// The fields of Text, each ended by a zero byte, from At on; a last one without its end is not
// among them.
std::vector<std::string_view> Fields(std::string_view Text) {
  std::vector<std::string_view> fields;
  for (size_t at = 0; at < Text.size();) {
    const size_t end = Text.find('\0', at);
    if (end == std::string_view::npos) break;
    fields.push_back(Text.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

// Whether Text ends in the sum (and its zero byte) of all before it.
bool SummedWhole(std::string_view Text) {
  uint64_t sum = 0;
  return Text.size() >= 17 && Text.back() == '\0' &&
         ReadSum(Text.substr(Text.size() - 17, 16), sum) &&
         sum == AddToSum(kSumStart, Text.substr(0, Text.size() - 17));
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

bool Whole(const FileDescriptor& Fd, const TFileSum& Sum) {
  if (!Fd) return false;
  const std::optional<TFileSum> now = SumOfFile(Fd.Get());
  return now && *now == Sum;
}

std::string Reason(int Error) { return std::generic_category().message(Error); }

// A copy a journal names, as it stands under its name. The new file is the saver's own; the copy
// of the file as it was is the saver's, or the file's owner's where the superuser saved it.
struct TCopy {
  std::string Name;
  bool There = false;    // something stands under its name
  bool Saves = false;    // a regular file its save's maker may have made: it goes with the journal
  FileDescriptor Fd;     // open for reading where its bytes may be taken
  bool Whole = false;    // and they are as the journal's sums say
  std::string NotTaken;  // why not, where it is there and its bytes are not taken
};

// Owner: who the save may have given the copy to besides its maker Saver, where Saver is the
// superuser: the file's owner (uid_t(-1) where the file is gone, and nothing is written from the
// copy: anyone). Sum: its bytes by the journal (none: not known).
TCopy CopyOf(int Dir, const std::string& Name, uid_t Saver, uid_t Owner,
             std::optional<TFileSum> Sum) {
  TCopy c;
  c.Name = Name;
  struct stat st;
  c.Fd.Reset(::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const int unread = c.Fd ? 0 : errno;
  if (c.Fd ? ::fstat(c.Fd.Get(), &st) != 0
           : ::fstatat(Dir, Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    c.Fd.Reset();
    return c;
  }
  c.There = true;
  c.Saves = S_ISREG(st.st_mode) && (st.st_uid == Saver || Saver == 0);
  const std::optional<std::string> others = WhyOthersCouldWrite(st);
  if (!S_ISREG(st.st_mode))
    c.NotTaken = "it is no plain file";
  else if (st.st_uid != Saver && (Saver != 0 || (Owner != uid_t(-1) && st.st_uid != Owner)))
    c.NotTaken = "that save did not make it: it is " + UserName(st.st_uid) + "'s";
  else if (others)
    c.NotTaken = "another user could have written it: " + *others;
  else if (!c.Fd)
    c.NotTaken = "it cannot be read: " + Reason(unread);
  else if (!Sum || !Whole(c.Fd, *Sum))
    c.NotTaken = "its bytes are not those its journal gives";
  c.Whole = c.NotTaken.empty();
  if (!c.Whole) c.Fd.Reset();
  return c;
}

struct TCopies {
  TCopy Old, New;
};

TCopies CopiesOf(int Dir, const TInPlaceJournal& J, uid_t Saver, int Target) {
  struct stat st;
  const uid_t owner = Target >= 0 && ::fstat(Target, &st) == 0 ? st.st_uid : uid_t(-1);
  TCopies c;
  c.Old = CopyOf(Dir, J.Old, Saver, owner,
                 J.CopyWhole ? std::optional<TFileSum>(J.OldSum) : std::nullopt);
  c.New = CopyOf(Dir, J.New, Saver, owner, J.NewSum);
  return c;
}

// What a journal says of the file Target as it stands.
enum class TState { Untouched, HoldsNew, HoldsOld, Cut, WrittenSince, Unreadable };

TState StateOf(const TInPlaceJournal& J, const TCopies& C, int Target, TFileSum& Now) {
  if (!J.CopyWhole) return TState::Untouched;
  const std::optional<TFileSum> now = SumOfFile(Target);
  if (!now) return TState::Unreadable;
  Now = *now;
  if (*now == J.NewSum) return TState::HoldsNew;
  // The new bytes are written from the start: a file cut short is the start of the new file.
  // (So is a file the save had not begun to write where its old bytes begin the new ones: the
  // journal was whole, and the save goes through all the same.) Without the new file only an
  // empty file tells a cut. Anything else was written since by someone else.
  const bool cut = C.New.Whole
                       ? now->Size < J.NewSum.Size && SameStart(Target, C.New.Fd.Get(), now->Size)
                       : now->Size == 0 && *now != J.OldSum;
  if (cut) return TState::Cut;
  return *now == J.OldSum ? TState::HoldsOld : TState::WrittenSince;
}

// The file Name of Dir open for writing when it is still the file Target is and the running user
// may write it; else an invalid descriptor and errno says why.
FileDescriptor OpenForPutBack(int Dir, const std::string& Name, int Target) {
  FileDescriptor out(::openat(Dir, Name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat a, b;
  if (!out) return out;
  if (::fstat(out.Get(), &a) != 0 || ::fstat(Target, &b) != 0 || a.st_dev != b.st_dev ||
      a.st_ino != b.st_ino) {
    errno = ESTALE;
    return FileDescriptor();
  }
  if (!RunningUserMayWrite(out.Get())) {
    errno = EACCES;
    return FileDescriptor();
  }
  return out;
}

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
  put(J.New);
  put(std::to_string(J.NewSum.Size));
  put(Hex(J.NewSum.Sum));
  put(std::to_string(J.Supersedes.size()));
  for (const std::string& name : J.Supersedes) put(name);
  // Last, the sum of all before it: a journal cut short has none that fits.
  put(Hex(AddToSum(kSumStart, text)));
  if (!J.CopyWhole) return text;
  put(kCopyWhole);
  put(std::to_string(J.OldSum.Size));
  put(Hex(J.OldSum.Sum));
  put(Hex(AddToSum(kSumStart, text)));
  return text;
}

namespace {

// The journal the saves of the first layout wrote, in one piece once the copy was whole and on
// disk (and so before the file was emptied): a file cut under one is put back as under the
// second part of today's.
constexpr std::string_view kFirstHead = "vx in-place write 1";

std::optional<TInPlaceJournal> ReadFirstJournalText(std::string_view Text) {
  const std::vector<std::string_view> fields = Fields(Text);
  constexpr size_t kFixed = 11;  // the head to the count of superseded journals
  uint64_t count = 0;
  if (fields.size() < kFixed + 1 || fields[0] != kFirstHead || !ReadNumber(fields[10], count) ||
      count != fields.size() - kFixed - 1 || !SummedWhole(Text))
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
  if (!j.Old.starts_with(j.Target + ".old-") || !IsSaveTemporaryName(j.New)) return std::nullopt;
  for (size_t i = kFixed; i + 1 < fields.size(); ++i) {
    if (!PlainName(fields[i]) || !IsSaveJournalName(fields[i])) return std::nullopt;
    j.Supersedes.emplace_back(fields[i]);
  }
  j.CopyWhole = true;
  return j;
}

}  // namespace

std::optional<TInPlaceJournal> ReadJournalText(std::string_view Text) {
  if (Text.size() > kLongestJournal) return std::nullopt;
  if (Text.starts_with(kFirstHead) && Text.size() > kFirstHead.size() &&
      Text[kFirstHead.size()] == '\0')
    return ReadFirstJournalText(Text);
  const std::vector<std::string_view> fields = Fields(Text);
  constexpr size_t kFixed = 9;  // the head to the count of superseded journals
  uint64_t count = 0;
  if (fields.size() < kFixed + 1 || fields[0] != kHead || !ReadNumber(fields[8], count) ||
      count > fields.size() - kFixed - 1)
    return std::nullopt;
  // The first part: its fields, each with its zero byte, and its sum.
  size_t first = 0;
  for (size_t i = 0; i < kFixed + count + 1; ++i) first += fields[i].size() + 1;
  if (!SummedWhole(Text.substr(0, first))) return std::nullopt;
  TInPlaceJournal j;
  j.Target = fields[1];
  j.Old = fields[4];
  j.New = fields[5];
  if (!ReadNumber(fields[2], j.Device) || !ReadNumber(fields[3], j.Inode) ||
      !ReadNumber(fields[6], j.NewSum.Size) || !ReadSum(fields[7], j.NewSum.Sum) ||
      !PlainName(j.Target) || !PlainName(j.Old) || !PlainName(j.New))
    return std::nullopt;
  // The copies are named as a save names them: a journal never makes the file, or any other,
  // a copy of its own to remove.
  if (!j.Old.starts_with(j.Target + ".old-") || !IsSaveTemporaryName(j.New)) return std::nullopt;
  for (size_t i = kFixed; i < kFixed + count; ++i) {
    if (!PlainName(fields[i]) || !IsSaveJournalName(fields[i])) return std::nullopt;
    j.Supersedes.emplace_back(fields[i]);
  }
  // The second part, whole and as written, or none: the save ended before the copy was whole.
  const size_t more = fields.size() - (kFixed + count + 1);
  if (more == 4 && fields[kFixed + count + 1] == kCopyWhole && SummedWhole(Text) &&
      ReadNumber(fields[kFixed + count + 2], j.OldSum.Size) &&
      ReadSum(fields[kFixed + count + 3], j.OldSum.Sum)) {
    j.CopyWhole = true;
    j.CopyWhole = JournalText(j) == Text;
  }
  if (!j.CopyWhole) j.OldSum = {};
  return j;
}

std::optional<TInPlaceJournal> ReadJournalAt(int Dir, const std::string& Name) {
  FileDescriptor fd(::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return std::nullopt;
  return ReadJournalFrom(fd.Get());
}

std::optional<TInPlaceJournal> ReadJournalFrom(int Fd) {
  std::string text(kLongestJournal + 1, '\0');
  size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = ::pread(Fd, text.data() + have, text.size() - have, off_t(have));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += size_t(n);
  }
  text.resize(have);
  return ReadJournalText(text);
}

bool JournalSaysCut(int Dir, const TInPlaceJournal& J, uid_t Saver, int Target) {
  if (!J.CopyWhole) return false;
  const TCopies copies = CopiesOf(Dir, J, Saver, Target);
  TFileSum now;
  return StateOf(J, copies, Target, now) == TState::Cut;
}

TCutWrite PutBackCutWrite(int Dir, const std::string& Folder, const std::string& Name,
                          const TInPlaceJournal& J, uid_t Saver, TJournalTrust Trust, int Target) {
  using TOutcome = TCutWrite::TOutcome;
  TCutWrite r;
  r.Target = Join(Folder, J.Target);
  r.Old = Join(Folder, J.Old);
  r.New = Join(Folder, J.New);
  r.Journal = Join(Folder, Name);
  r.Saver = UserName(Saver);
  const TCopies c = CopiesOf(Dir, J, Saver, Target);
  const auto name = [&](const TCopy& Copy, std::string Why) {
    if (Copy.There) r.Left.push_back({Join(Folder, Copy.Name), std::move(Why)});
  };
  // Nothing another could have written is a word to act on: all stays as it stands.
  if (Trust == TJournalTrust::OthersCouldWrite) {
    r.Outcome = TOutcome::NotTrusted;
    name(c.Old, "");
    name(c.New, "");
    return r;
  }
  // The copies of the save go, and then the journal; what is not the save's stays and is named,
  // and where a copy of the save cannot go, the journal stays to name it again.
  const auto removeAll = [&] {
    bool kept = false;
    for (const TCopy* copy : {&c.Old, &c.New}) {
      if (!copy->There) continue;
      if (!copy->Saves) {
        name(*copy, copy->NotTaken);
      } else if (::unlinkat(Dir, copy->Name.c_str(), 0) != 0 && errno != ENOENT) {
        name(*copy, "it cannot be removed: " + Reason(errno));
        kept = true;
      }
    }
    if (kept)
      r.Left.push_back({r.Journal, "the journal of that save: it stays while they do"});
    else if (::unlinkat(Dir, Name.c_str(), 0) != 0 && errno != ENOENT)
      r.Left.push_back(
          {r.Journal, "the journal of that save: it cannot be removed: " + Reason(errno)});
  };
  const auto done = [&](TOutcome Outcome) {
    r.Outcome = Outcome;
    removeAll();
    return r;
  };
  // The file is left as it stands: the whole copies stay, the new file under a name no sweep
  // takes for a leftover.
  const auto leave = [&](TOutcome Outcome) {
    r.Outcome = Outcome;
    if (c.Old.Whole)
      r.OldNow = r.Old;
    else
      name(c.Old, c.Old.NotTaken);
    struct stat st;
    std::string newNow = J.New;
    if (c.New.Whole && ::fstat(c.New.Fd.Get(), &st) == 0) {
      newNow = KeepLeftoverAsCut(Dir, J.New, J.Target, st.st_mtime);
      r.NewNow = Join(Folder, newNow);
    } else {
      name(c.New, c.New.NotTaken);
    }
    // Where it could not be moved, the journal goes on keeping it from the sweeps.
    if (newNow != J.New || !c.New.Whole) ::unlinkat(Dir, Name.c_str(), 0);
    return r;
  };
  // Everything stays for a later start.
  const auto notPutBack = [&](std::string Why) {
    r.Outcome = TOutcome::NotPutBack;
    r.Reason = std::move(Why);
    if (c.Old.Whole)
      r.OldNow = r.Old;
    else
      name(c.Old, c.Old.NotTaken);
    if (c.New.Whole)
      r.NewNow = r.New;
    else
      name(c.New, c.New.NotTaken);
    return r;
  };

  // A save that never touched its file: what it left goes, whoever's word the journal is (only
  // the save's maker's files go with it).
  if (!J.CopyWhole) return done(TOutcome::Whole);
  const bool trusted = Trust == TJournalTrust::Trusted;
  // Gone, or something else in its place (a link, a folder): no longer the file written.
  if (Target < 0) return trusted ? leave(TOutcome::ChangedSince) : r;
  TFileSum now;
  const TState state = StateOf(J, c, Target, now);
  switch (state) {
    case TState::Unreadable:
      return notPutBack(Reason(errno));
    case TState::Untouched:
    case TState::HoldsOld:
      return done(TOutcome::Whole);
    case TState::HoldsNew:
      r.HoldsNew = true;
      return done(TOutcome::Whole);
    case TState::WrittenSince:
      return leave(TOutcome::ChangedSince);
    case TState::Cut:
      break;
  }
  // A journal of one who may not write the file is no word to write it by; the cut it tells of
  // is named, and the file left as it is.
  if (!trusted) return notPutBack(r.Saver + ", who made that save, may not write it");
  if (!c.New.Whole && !c.Old.Whole) {
    ::unlinkat(Dir, Name.c_str(), 0);  // nothing a later start could do better
    return notPutBack("neither of its copies is whole");
  }
  const FileDescriptor out = OpenForPutBack(Dir, J.Target, Target);
  if (!out) return notPutBack(Reason(errno));
  const int from = c.New.Whole ? c.New.Fd.Get() : c.Old.Fd.Get();
  const TFileSum& expected = c.New.Whole ? J.NewSum : J.OldSum;
  if (const int error = OverwriteWith(out.Get(), from, true)) return notPutBack(Reason(error));
  if (SumOfFile(Target) != std::optional<TFileSum>(expected)) return notPutBack(Reason(EIO));
  return done(c.New.Whole ? TOutcome::FromNew : TOutcome::FromOld);
}

std::string KeptCopiesText(const TCutWrite& C) {
  std::string kept;
  if (!C.OldNow.empty())
    kept = "the copy of it as it was before that save is kept as \"" + C.OldNow + "\"";
  if (!C.NewNow.empty())
    kept += (kept.empty() ? "" : ", and ") + std::string("what that save wrote as \"") + C.NewNow +
            "\"";
  return kept;
}

void DropJournal(int Dir, const std::string& Name, const TInPlaceJournal& J, uid_t Saver) {
  const TCopies c = CopiesOf(Dir, J, Saver, -1);
  for (const TCopy* copy : {&c.Old, &c.New})
    if (copy->Saves) ::unlinkat(Dir, copy->Name.c_str(), 0);
  ::unlinkat(Dir, Name.c_str(), 0);
}

}  // namespace vx
