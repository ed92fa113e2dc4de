#include "platform/msfl/src/FolderCatalog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <list>
#include <mutex>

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

// What a folder's catalog was read from: the folder's entries and each master file.
struct FileStamp {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileStamp& o) const {
    return present == o.present && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return s;
  s.present = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified = st.st_mtim;
  s.changed = st.st_ctim;
  return s;
}

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

// File times tick coarsely: a clock tick on local disks, whole seconds (two on some) on shared
// and removable ones. A file changed within a tick of being read can change again, in place and
// to the same size, without its stamp showing it: a master the updater is still writing. The
// change time tells, as any write sets it from the clock (the modification time can be set to
// anything, and copies keep the original's); one ahead of this machine's clock, on a share, is
// not past yet.
bool SettledBefore(const FileStamp& s, long long readAt) {
  if (!s.present) return true;
  const long long slack = s.changed.tv_nsec == 0 ? 2'100'000'000LL : 50'000'000LL;
  return Nanoseconds(s.changed) + slack < readAt;
}

struct Entry {
  std::shared_ptr<const Catalog> catalog;
  FileStamp folder;
  FileStamp masters[3];
  bool settled = false;  // every stamp older than the read by more than a tick of its times
};

// Still the folder the entry was read from: same entries, same master files, and stamps that
// could not miss a change made while the folder was read.
bool Current(const Entry& e, const std::string& dir) {
  if (!e.settled) return false;
  if (!(StampOf(dir) == e.folder)) return false;
  for (int i = 0; i < 3; ++i)
    if (!(StampOf(e.catalog->names.Find(kMasterNames[i])) == e.masters[i])) return false;
  return true;
}

std::shared_ptr<const Catalog> Read(const std::string& dir, Entry& entry) {
  // The stamps are taken before the files are read: a change while reading is seen next time.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long readAt = Nanoseconds(now);
  entry.folder = StampOf(dir);
  auto catalog = std::make_shared<Catalog>();
  catalog->path = dir;
  if (!catalog->names.Scan(dir)) return nullptr;
  for (int i = 0; i < 3; ++i) entry.masters[i] = StampOf(catalog->names.Find(kMasterNames[i]));
  if (!ReadFolder(catalog->names, catalog->securities)) return nullptr;
  for (std::size_t i = 0; i < catalog->securities.size(); ++i)
    catalog->byKey.emplace(SecurityKey(catalog->securities[i]), i);
  entry.settled = SettledBefore(entry.folder, readAt);
  for (const FileStamp& master : entry.masters)
    entry.settled = entry.settled && SettledBefore(master, readAt);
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
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->first != dir) continue;
    if (Current(it->second, dir)) {
      kept.splice(kept.begin(), kept, it);
      return kept.front().second.catalog;
    }
    kept.erase(it);
    break;
  }
  Entry entry;
  auto catalog = Read(dir, entry);
  if (!catalog) return nullptr;
  kept.emplace_front(dir, std::move(entry));
  if (kept.size() > kFoldersKept) kept.pop_back();
  return catalog;
}

}  // namespace msfl
