#include "platform/msfl/src/FolderCatalog.h"

#include "platform/fs/FileIdentity.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <list>
#include <mutex>
#include <unordered_map>

namespace vx::msfl {

namespace {

constexpr std::size_t kFoldersKept = 16;
const char* const kMasterNames[] = {"MASTER", "EMASTER", "XMASTER"};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The kernel's word of changes to folders on local file systems, in place of the stamps: one read
// of its queue tells of every folder watched (a share is written by other machines too, which
// tell this one nothing; there the stamps are compared). A folder whose entries come or go, or
// whose master files are written, is marked changed.
class FolderWatches {
 public:
  FolderWatches() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~FolderWatches() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The folder's watch, unchanged from now on; -1 where the kernel cannot watch it.
  int Watch(const std::string& dir) {
    if (fd_ < 0 || !LocalFileSystem(dir)) return -1;
    constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                               IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
    const int wd = ::inotify_add_watch(fd_, dir.c_str(), kMask);
    if (wd < 0) return -1;
    Drain();
    changed_[wd] = false;
    return wd;
  }
  void Forget(int wd) {
    if (wd < 0) return;
    ::inotify_rm_watch(fd_, wd);
    changed_.erase(wd);
  }
  // Whether the folder changed since its watch began (or since Unchanged).
  bool Changed(int wd) {
    Drain();
    const auto it = changed_.find(wd);
    return it == changed_.end() || it->second;
  }
  void Unchanged(int wd) {
    Drain();
    changed_[wd] = false;
  }

 private:
  static bool LocalFileSystem(const std::string& dir) {
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0xEF53:      // ext2, ext3, ext4
      case 0x58465342:  // xfs
      case 0x9123683E:  // btrfs
      case 0x01021994:  // tmpfs
      case 0xF2F52010:  // f2fs
      case 0x794C7630:  // overlay
        return true;
      default:
        return false;
    }
  }
  static bool MasterName(const char* name) {
    const std::string upper = Upper(name);
    for (const char* master : kMasterNames)
      if (upper == master) return true;
    return false;
  }
  void Drain() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          for (auto& [wd, changed] : changed_) changed = true;
          continue;
        }
        const bool content = (e->mask & (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE)) != 0 &&
                             !(e->mask & ~(IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_ISDIR));
        // A data file written changes nothing the catalog holds; a master, an entry or the
        // folder itself does.
        if (content && e->len > 0 && !MasterName(e->name)) continue;
        const auto it = changed_.find(e->wd);
        if (it != changed_.end()) it->second = true;
      }
    }
  }

  int fd_;
  std::unordered_map<int, bool> changed_;
};

FolderWatches& Watches() {
  static FolderWatches watches;
  return watches;
}

// What a folder's catalog was read from: the folder's entries and each master file.
struct Entry {
  std::shared_ptr<const Catalog> catalog;
  FileIdentity folder;
  FileIdentity masters[3];
  bool settled = false;  // no identity racy at the read (platform/fs/FileIdentity.h)
  int watch = -1;        // the folder's watch, or -1: the identities tell
};

// Still the folder the entry was read from: same entries, same master files, and identities
// that could not miss a change made while the folder was read.
bool Current(const Entry& e, const std::string& dir) {
  if (!e.settled) return false;
  if (e.watch >= 0) return !Watches().Changed(e.watch);
  if (!(FileIdentity::Of(dir) == e.folder)) return false;
  for (int i = 0; i < 3; ++i)
    if (!(FileIdentity::Of(e.catalog->names.Find(kMasterNames[i])) == e.masters[i])) return false;
  return true;
}

std::shared_ptr<const Catalog> Read(const std::string& dir, Entry& entry) {
  // The watch and the stamps are taken before the files are read: a change while reading is
  // seen next time.
  if (entry.watch >= 0)
    Watches().Unchanged(entry.watch);
  else
    entry.watch = Watches().Watch(dir);
  const int64_t readAt = FileClockNow();
  entry.folder = FileIdentity::Of(dir);
  auto catalog = std::make_shared<Catalog>();
  catalog->path = dir;
  if (!catalog->names.Scan(dir)) return nullptr;
  for (int i = 0; i < 3; ++i)
    entry.masters[i] = FileIdentity::Of(catalog->names.Find(kMasterNames[i]));
  if (!ReadFolder(catalog->names, catalog->securities)) return nullptr;
  for (std::size_t i = 0; i < catalog->securities.size(); ++i) {
    catalog->byKey.emplace(SecurityKey(catalog->securities[i]), i);
    catalog->dataPaths.push_back(
        catalog->names.Find(DataFileName(catalog->securities[i].fileNumber)));
  }
  entry.settled = !IsRacy(entry.folder, readAt);
  for (const FileIdentity& master : entry.masters)
    entry.settled = entry.settled && !IsRacy(master, readAt);
  entry.catalog = catalog;
  return catalog;
}

}  // namespace

bool FolderNames::Scan(const std::string& dir) {
  dir_ = dir;
  byUpper_.clear();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  while (const dirent* ent = ::readdir(d)) {
    const std::string name = ent->d_name;
    if (name == "." || name == "..") continue;
    // Links and entries of unknown type are asked about; plain entries are known as they are.
    if (ent->d_type != DT_REG && (ent->d_type != DT_UNKNOWN && ent->d_type != DT_LNK)) continue;
    if (ent->d_type != DT_REG && !IsRegular(dir + "/" + name)) continue;
    byUpper_[Upper(name)].push_back(name);
  }
  ::closedir(d);
  for (auto& [upper, spellings] : byUpper_) std::sort(spellings.begin(), spellings.end());
  return true;
}

std::string FolderNames::Find(const std::string& name) const {
  const auto it = byUpper_.find(Upper(name));
  if (it == byUpper_.end()) return {};
  const auto& spellings = it->second;
  const bool exact = std::binary_search(spellings.begin(), spellings.end(), name);
  return dir_ + "/" + (exact ? name : spellings.front());
}

std::string SecurityKey(const Security& s) {
  std::string key = s.symbol.substr(0, 15) + ' ';
  if (s.periodicity == 'I')
    key += std::to_string(unsigned(s.interval));
  else
    key += s.periodicity;
  return key;
}

std::shared_ptr<const Catalog> CatalogOf(const std::string& dir) {
  static std::mutex mutex;
  static std::list<std::pair<std::string, Entry>> kept;  // most recently used first
  std::lock_guard<std::mutex> lock(mutex);
  Entry entry;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->first != dir) continue;
    if (Current(it->second, dir)) {
      kept.splice(kept.begin(), kept, it);
      return kept.front().second.catalog;
    }
    entry.watch = it->second.watch;  // kept for the read again
    kept.erase(it);
    break;
  }
  auto catalog = Read(dir, entry);
  if (!catalog) {
    Watches().Forget(entry.watch);
    return nullptr;
  }
  kept.emplace_front(dir, std::move(entry));
  if (kept.size() > kFoldersKept) {
    Watches().Forget(kept.back().second.watch);
    kept.pop_back();
  }
  return catalog;
}

}  // namespace msfl
