#include "platform/ini/IniStore.h"

#include "platform/fs/AtomicFile.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace vx::inistore {
namespace {

// A settings file of every program part and every window is looked at again and again; a few
// files make up all of them. Beyond this many, the one looked at least recently is let go.
constexpr size_t kKeptFiles = 16;
// A file looked at within the tick of its change is read whole and its bytes kept, so that the
// next look compares them instead of parsing again; settings files are far smaller than this.
constexpr off_t kComparedBytes = off_t(1) << 20;

struct Identity {
  bool Exists = false;
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  timespec Modified{}, Changed{};

  bool operator==(const Identity& o) const {
    auto same = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return Exists == o.Exists &&
           (!Exists || (Dev == o.Dev && Ino == o.Ino && Size == o.Size &&
                        same(Modified, o.Modified) && same(Changed, o.Changed)));
  }
};

Identity IdentityOf(const std::string& Path) {
  struct stat st;
  Identity id;
  if (::stat(Path.c_str(), &st) != 0) return id;
  id.Exists = true;
  id.Dev = st.st_dev;
  id.Ino = st.st_ino;
  id.Size = st.st_size;
  id.Modified = st.st_mtim;
  id.Changed = st.st_ctim;
  return id;
}

std::atomic<int64_t> clockAhead{0};

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

int64_t Now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t) + clockAhead.load();
}

// Whether the file could still change without its times showing it. A file system stamps a
// change with the tick of its clock, so a change within the tick of the read can leave every
// time as it was; the change time is the one no program can set back, and a later change moves
// it past the tick. Times without a fraction of a second come from a file system that keeps
// whole seconds (or two): for those, two seconds.
bool Racy(const Identity& Id, int64_t ReadAt) {
  if (!Id.Exists) return false;
  static const int64_t tick = [] {
    timespec res{};
    if (::clock_getres(CLOCK_REALTIME_COARSE, &res) != 0) return int64_t(10000000);
    return std::max<int64_t>(Nanoseconds(res), 1000000);
  }();
  const int64_t margin = Id.Changed.tv_nsec == 0 ? int64_t(2000000000) : 2 * tick;
  return Nanoseconds(Id.Changed) + margin > ReadAt;
}

struct Entry {
  Identity Id;
  bool Racy = false;
  std::shared_ptr<const IniText> Text;
  std::shared_ptr<const std::string> Bytes;  // what was read, while the file is racy
  bool NoticesTaken = false;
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
    // The same lines refused as before are news to nobody who took them already.
    const bool seen = e.Text && e.NoticesTaken && e.Text->Notices == E.Text->Notices;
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

// The file's text, empty when it is missing or cannot be read.
IniText ReadOrEmpty(const std::string& Path) {
  try {
    return ReadIniText(Path, Path);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::shared_ptr<const IniText> Text(const std::string& Path) {
  Store& s = TheStore();
  const int64_t readAt = Now();
  const Identity id = IdentityOf(Path);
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
  e.Racy = Racy(id, readAt);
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
      e.Text = std::make_shared<const IniText>();
    }
  } else {
    CountRead(Path);
    e.Text = std::make_shared<const IniText>(ReadOrEmpty(Path));
  }
  std::lock_guard lock(s.Lock);
  return s.Keep(Path, std::move(e)).Text;
}

std::shared_ptr<const IniText> Written(const std::string& Path, IniText Text, std::string Bytes) {
  Store& s = TheStore();
  Entry e;
  const int64_t readAt = Now();
  e.Id = IdentityOf(Path);
  e.Racy = Racy(e.Id, readAt);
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

std::vector<std::string> TakeNotices(const std::string& Path) {
  Store& s = TheStore();
  std::lock_guard lock(s.Lock);
  auto it = s.Files.find(Path);
  if (it == s.Files.end() || it->second.NoticesTaken) return {};
  it->second.NoticesTaken = true;
  return it->second.Text->Notices;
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
