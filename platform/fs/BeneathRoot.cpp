/*
 * Resolves a relative path one part at a time below a root folder, so that neither ".." nor a
 * symbolic link can lead out of it. Each folder on the way is opened relative to the one before it
 * without following links; links are read here and their parts queued in the walk instead. Resolve
 * and OpenFolder both run Walk: the first stops at an open folder plus a last name, the second
 * opens the last part as well.
 */
#include "platform/fs/BeneathRoot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

namespace vx {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

// Empty parts and "." are dropped, while ".." stays for Walk to judge: "/a//./b/../c" gives a, b,
// "..", c. A leading slash leaves no trace, so callers test for an absolute path themselves.
std::vector<std::string> Parts(const std::string& Path) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= Path.size()) {
    std::size_t slash = Path.find('/', at);
    if (slash == std::string::npos) slash = Path.size();
    std::string part = Path.substr(at, slash - at);
    if (!part.empty() && part != ".") out.push_back(std::move(part));
    at = slash + 1;
  }
  return out;
}

// The rest of the absolute path Target after the folder Base, when Target lies in it.
bool Below(const std::string& Target, const std::string& Base, std::string& Rest) {
  // Whole parts are compared, so "/srv/database" does not count as lying in "/srv/data". Any ".."
  // after the base stays in Rest, where Walk still checks it.
  const auto target = Parts(Target), base = Parts(Base);
  if (target.size() < base.size()) return false;
  for (std::size_t i = 0; i < base.size(); ++i)
    if (target[i] != base[i]) return false;
  Rest.clear();
  for (std::size_t i = base.size(); i < target.size(); ++i) Rest += (Rest.empty() ? "" : "/") + target[i];
  return true;
}

bool ReadLinkAt(int Dir, const std::string& Name, std::string& Out) {
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = ::readlinkat(Dir, Name.c_str(), buf.data(), buf.size());
  // readlinkat cuts a long target without an error, so a full buffer counts as a failure. Refusing
  // an empty result also lets Walk take the target's first character.
  if (n <= 0 || std::size_t(n) >= buf.size()) return false;
  Out.assign(buf.data(), std::size_t(n));
  return true;
}

}  // namespace

TBeneathRoot::TBeneathRoot(const std::string& Root) : root_(Root) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("Cannot open the folder \"" + root_ + "\": " + std::strerror(errno));
  fd_ = std::make_shared<const FileDescriptor>(fd);
  char buf[PATH_MAX];
  // An absolute link may spell the root as it was given or with its own links resolved; Walk
  // accepts either.
  real_ = ::realpath(root_.c_str(), buf) ? std::string(buf) : root_;
}

TBeneathRoot::TResult TBeneathRoot::Resolve(const std::string& Relative, bool Create,
                                            TPlace& Out) const {
  return Walk(Relative, Create, false, 0777, Out);
}

TBeneathRoot::TResult TBeneathRoot::OpenFolder(const std::string& Relative, bool Create,
                                               mode_t Mode, TPlace& Out) const {
  // Mode is for the last folder alone; missing parents are made with 0777, and the umask applies
  // to both.
  return Walk(Relative, Create, true, Mode, Out);
}

TBeneathRoot::TResult TBeneathRoot::Walk(const std::string& Relative, bool Create,
                                         bool LastIsFolder, mode_t Mode, TPlace& Out) const {
  // The front entry is the root and is never popped; folders always holds one entry more than
  // names.
  std::vector<std::shared_ptr<const FileDescriptor>> folders{fd_};
  std::vector<std::string> names;  // the parts of the path from the root to folders.back()
  const auto given = Parts(Relative);
  std::deque<std::string> parts(given.begin(), given.end());
  int links = 0;
  auto inside = [&](const std::string& Last) {
    std::string s;
    for (const auto& n : names) s += n + "/";
    return s + Last;
  };
  // A link met at Part of the open folder Dir: its target takes its place.
  auto follow = [&](int Dir, const std::string& Part) {
    std::string target;
    // Counted over the whole walk, not per part: the 41st link ends it, which also stops links
    // that name each other.
    if (++links > kMaxLinks) {
      Out.Shown = inside(Part);
      return TResult::Loop;
    }
    if (!ReadLinkAt(Dir, Part, target)) {
      Out.Error = errno;
      Out.Shown = inside(Part);
      return TResult::Failed;
    }
    if (target.front() == '/') {
      std::string rest;
      if (!Below(target, root_, rest) && !Below(target, real_, rest)) {
        Out.Shown = Out.Link = inside(Part);
        return TResult::Outside;
      }
      // An absolute target inside the root starts again from the root's own descriptor, with just
      // the part below it: for root "/srv/data", "/srv/data/x/y" continues as "x/y".
      folders.resize(1);
      names.clear();
      target = rest;
    }
    const auto more = Parts(target);
    // The target's parts go before those still waiting: "l/c" with l naming "a/b" goes on as a, b,
    // c. A relative target is thus read from the folder that holds the link.
    parts.insert(parts.begin(), more.begin(), more.end());
    return TResult::Ok;
  };
  std::string linkOut;  // the last link followed, named when its target leads out
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == "..") {
      if (folders.size() == 1) {
        Out.Shown = inside(part);
        Out.Link = linkOut;
        return TResult::Outside;
      }
      // Going up returns to the descriptor already held instead of opening "..", which could lead
      // elsewhere if the folder was moved meanwhile.
      folders.pop_back();
      names.pop_back();
      continue;
    }
    const int dir = folders.back()->Get();
    const bool last = parts.empty();
    if (last && !LastIsFolder) {
      struct stat st;
      if (::fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        linkOut = inside(part);
        if (const TResult r = follow(dir, part); r != TResult::Ok) return r;
        continue;
      }
      // The last name need not exist, so a file about to be created resolves too.
      Out.Folder = folders.back();
      Out.Name = part;
      Out.Shown = inside(part);
      return TResult::Ok;
    }
    int fd = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && Create) {
      // EEXIST is no failure: another program may have made the entry since the first open, and
      // the open below decides whether it is a folder.
      if (::mkdirat(dir, part.c_str(), last ? Mode : 0777) != 0 && errno != EEXIST) {
        Out.Error = errno;
        Out.Shown = inside(part);
        return TResult::Failed;
      }
      fd = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
      // Kept first, since fstatat may overwrite errno. A link refused by O_NOFOLLOW shows up as
      // ELOOP or ENOTDIR, and the second also stands for a plain file, so the entry's type tells
      // them apart.
      const int error = errno;
      struct stat st;
      if ((error == ELOOP || error == ENOTDIR) &&
          ::fstatat(dir, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        linkOut = inside(part);
        if (const TResult r = follow(dir, part); r != TResult::Ok) return r;
        continue;
      }
      Out.Error = error;
      Out.Shown = inside(part);
      return error == ENOTDIR ? TResult::NotFolder : TResult::Failed;
    }
    folders.push_back(std::make_shared<const FileDescriptor>(fd));
    names.push_back(part);
  }
  // Reached when the parts run out on an open folder: the usual end for OpenFolder. Shown loses
  // its closing slash and is empty for the root itself.
  Out.Folder = folders.back();
  Out.Name.clear();
  Out.Shown = inside("");
  if (!Out.Shown.empty()) Out.Shown.pop_back();
  // A file's path that comes to a folder (a link to one, or "x/..").
  return LastIsFolder ? TResult::Ok : TResult::NotFolder;
}

}  // namespace vx
