#include "platform/fs/AtomicBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"

namespace vx {
namespace {

std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

bool WriteAll(int Fd, std::string_view Data) {
  while (!Data.empty()) {
    const ssize_t n = ::write(Fd, Data.data(), Data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    Data.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

AtomicBatch::~AtomicBatch() {
  for (const Pending& p : Files) ::unlink(p.Temp.c_str());
}

bool AtomicBatch::Add(const std::string& LinkOrPath, std::string_view Data) {
  const std::string Path = SaveTargetOf(LinkOrPath);
  std::string temp = TemporaryTemplate(Path, ".XXXXXX");
  FileDescriptor fd(::mkstemp(temp.data()));
  if (!fd) return false;
  // The permissions of the file being replaced (mkstemp makes 0600).
  struct stat st;
  const mode_t mode = ::stat(Path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (::fchmod(fd.Get(), mode) != 0 || !WriteAll(fd.Get(), Data) || fd.Close() != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  Files.push_back({Path, std::move(temp), LinkOrPath});
  return true;
}

void AtomicBatch::Adopt(const std::string& Path, std::string Temp) {
  Files.push_back({Path, std::move(Temp), Path});
}

std::vector<std::string> AtomicBatch::Commit() {
  // Every file's data reaches the disk before any rename. The flushes run side by side, so the
  // file system commits them in a few journal writes instead of one per file.
  std::vector<char> flushed(Files.size(), 0);
  {
    const size_t workers = std::min<size_t>(Files.size(), 32);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        for (size_t i = next++; i < Files.size(); i = next++) {
          FileDescriptor fd(::open(Files[i].Temp.c_str(), O_RDONLY | O_CLOEXEC));
          flushed[i] = fd && ::fsync(fd.Get()) == 0;
        }
      });
    for (std::thread& t : pool) t.join();
  }
  std::vector<std::string> failed;
  std::set<std::string> folders;
  for (size_t i = 0; i < Files.size(); ++i) {
    const Pending& p = Files[i];
    if (!flushed[i] || ::rename(p.Temp.c_str(), p.Target.c_str()) != 0) {
      ::unlink(p.Temp.c_str());
      failed.push_back(p.Given);
    } else {
      folders.insert(FolderOf(p.Target));
    }
  }
  Files.clear();
  for (const std::string& folder : folders) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.Get());
  }
  return failed;
}

}  // namespace vx
