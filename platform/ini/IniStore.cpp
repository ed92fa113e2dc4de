#include "platform/ini/IniStore.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileIdentity.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace vx::inistore {
namespace {

// A settings file of every program part and every window is looked at again and again; a few
// files make up all of them. Beyond this many, the one looked at least recently is let go.
constexpr size_t kKeptFiles = 16;
// A racy file (FileIdentity.h) is read whole and its bytes kept, so that the next look compares
// them instead of parsing again; settings files are far smaller than this.
constexpr off_t kComparedBytes = off_t(1) << 20;

std::atomic<int64_t> clockAhead{0};

int64_t Now() { return FileClockNow() + clockAhead.load(); }

struct Entry {
  FileIdentity Id;
  bool Racy = false;
  std::shared_ptr<const IniText> Text;
  std::shared_ptr<const std::string> Bytes;  // what was read, while the file is racy
  bool NoticesTaken = false;
  // A damaged file a write kept aside, until the user is told.
  KeptDamage Kept;
  bool KeptTaken = true;
  uint64_t LastUse = 0;
};

struct Store {
  std::mutex Lock;
  std::unordered_map<std::string, Entry> Files;
  std::unordered_map<std::string, uint64_t> Reads;
  uint64_t Clock = 0;

  Entry& Keep(const std::string& Path, Entry E) {
    if (Files.size() >= kKeptFiles && !Files.count(Path)) {
      auto oldest = Files.begin();
      for (auto it = Files.begin(); it != Files.end(); ++it)
        if (it->second.LastUse < oldest->second.LastUse) oldest = it;
      Files.erase(oldest);
    }
    Entry& e = Files[Path];
    // The same lines refused, and the same damage, as before are news to nobody who took them
    // already.
    const bool seen = e.Text && e.NoticesTaken && e.Text->Notices == E.Text->Notices &&
                      e.Text->Damage == E.Text->Damage && e.Text->Unreadable == E.Text->Unreadable;
    // What a write kept aside is told once, whatever was read since.
    if (E.Kept.KeptAs.empty() && !e.KeptTaken) {
      E.Kept = std::move(e.Kept);
      E.KeptTaken = false;
    }
    e = std::move(E);
    e.NoticesTaken = seen;
    e.LastUse = ++Clock;
    return e;
  }
};

Store& TheStore() {
  static Store* s = new Store;  // lives as long as the process: files are read to the last
  return *s;
}

// The text of a file that exists and cannot be read: none, and why.
IniText Unreadable(const std::string& Path) {
  IniText t;
  t.Unreadable = IniReadFailure(Path);
  if (t.Unreadable.empty()) t.Unreadable = "it could not be read";
  return t;
}

// The file's text: empty when it is missing, and saying why when it cannot be read.
IniText ReadOrEmpty(const std::string& Path) {
  try {
    return ReadIniText(Path, Path);
  } catch (const std::exception&) {
    return FileIdentity::Of(Path).Exists ? Unreadable(Path) : IniText();
  }
}

}  // namespace

std::shared_ptr<const IniText> Text(const std::string& Path) {
  Store& s = TheStore();
  const int64_t readAt = Now();
  const FileIdentity id = FileIdentity::Of(Path);
  std::shared_ptr<const std::string> keptBytes;
  std::shared_ptr<const IniText> keptText;
  {
    std::lock_guard lock(s.Lock);
    auto it = s.Files.find(Path);
    if (it != s.Files.end() && it->second.Id == id) {
      if (!it->second.Racy) {
        it->second.LastUse = ++s.Clock;
        return it->second.Text;
      }
      keptBytes = it->second.Bytes;
      keptText = it->second.Text;
    }
  }
  // Read outside the lock: another thread's look at another file need not wait for this one.
  Entry e;
  e.Id = id;
  e.Racy = IsRacy(id, readAt);
  if (!id.Exists) {
    e.Text = std::make_shared<const IniText>();
  } else if (e.Racy && id.Size <= kComparedBytes) {
    CountRead(Path);
    try {
      e.Bytes = std::make_shared<const std::string>(ReadWholeFile(Path));
      e.Text = keptBytes && *keptBytes == *e.Bytes
                   ? keptText
                   : std::make_shared<const IniText>(ParseIniText(*e.Bytes, Path, false));
    } catch (const std::exception&) {
      e.Bytes.reset();
      e.Text = std::make_shared<const IniText>(Unreadable(Path));
    }
  } else {
    CountRead(Path);
    e.Text = std::make_shared<const IniText>(ReadOrEmpty(Path));
  }
  std::lock_guard lock(s.Lock);
  return s.Keep(Path, std::move(e)).Text;
}

std::shared_ptr<const IniText> Written(const std::string& Path, IniText Text, std::string Bytes,
                                       const KeptDamage& Kept) {
  Store& s = TheStore();
  Entry e;
  const int64_t readAt = Now();
  e.Id = FileIdentity::Of(Path);
  e.Racy = IsRacy(e.Id, readAt);
  if (!Kept.KeptAs.empty()) {
    e.Kept = Kept;
    e.KeptTaken = false;
  }
  e.Text = std::make_shared<const IniText>(std::move(Text));
  if (e.Racy && off_t(Bytes.size()) <= kComparedBytes)
    e.Bytes = std::make_shared<const std::string>(std::move(Bytes));
  std::lock_guard lock(s.Lock);
  return s.Keep(Path, std::move(e)).Text;
}

void Forget(const std::string& Path) {
  Store& s = TheStore();
  std::lock_guard lock(s.Lock);
  s.Files.erase(Path);
  s.Reads.erase(Path);
}

IniNotices TakeNotices(const std::string& Path) {
  Store& s = TheStore();
  std::lock_guard lock(s.Lock);
  IniNotices n;
  n.FileName = Path;
  auto it = s.Files.find(Path);
  if (it == s.Files.end()) return n;
  Entry& e = it->second;
  if (!e.KeptTaken) {
    n.Damage = e.Kept.Damage;
    n.KeptAs = e.Kept.KeptAs;
    e.KeptTaken = true;
  }
  if (!e.NoticesTaken) {
    if (n.Damage.empty()) n.Damage = e.Text->Damage;
    n.Unreadable = e.Text->Unreadable;
    n.Lines = e.Text->Notices;
    e.NoticesTaken = true;
  }
  return n;
}

bool ToldUnreadable(const std::string& Path) {
  Store& s = TheStore();
  std::lock_guard lock(s.Lock);
  auto it = s.Files.find(Path);
  return it != s.Files.end() && !it->second.Text->Unreadable.empty() && it->second.NoticesTaken;
}

uint64_t Reads(const std::string& Path) {
  Store& s = TheStore();
  std::lock_guard lock(s.Lock);
  auto it = s.Reads.find(Path);
  return it == s.Reads.end() ? 0 : it->second;
}

TSettledFiles::TSettledFiles() { clockAhead += kAhead; }
TSettledFiles::~TSettledFiles() { clockAhead -= kAhead; }

void CountRead(const std::string& Path) {
  Store& s = TheStore();
  std::lock_guard lock(s.Lock);
  ++s.Reads[Path];
}

}  // namespace vx::inistore
