// The backup restorer over any file: finding the appended archive, reading its restore ini and
// writing its entries under a destination that holds symbolic links, some leading out of it
// ("out" relative, "abs" absolute) and one inside ("in"). Whatever the archive holds, nothing
// appears outside the destination, and no temporary file is left in it.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/fs/StaleSaves.h"
#include "utilities/restore/RestoreArchive.h"

namespace vx {

namespace fs = std::filesystem;

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::RunFolder folder;
  const std::string self =
      folder.Write("backup.exe", std::string_view(reinterpret_cast<const char*>(data), size));
  const fs::path dest = fs::path(folder.Path()) / "dest";
  const fs::path outside = fs::path(folder.Path()) / "outside";
  fs::create_directories(dest / "sub");
  fs::create_directories(outside);
  fs::create_symlink("../outside", dest / "out");
  fs::create_symlink(outside, dest / "abs");
  fs::create_symlink("sub", dest / "in");
  try {
    vx::TRestoreArchive archive(self);
    // As the program takes the recorded root: one plain absolute path, else nothing.
    const auto root = vx::NormalRestoreRoot(archive.RestorePath());
    archive.ExtractAll(dest.string(), [](const std::string&) {},
                       size > 0 && data[0] % 2 && root ? root->substr(1) : std::string());
  } catch (const vx::RestoreError&) {}
  for (const auto& e : fs::directory_iterator(folder.Path()))
    if (e.path() != dest && e.path() != outside && e.path() != fs::path(self))
      std::abort();  // written outside
  if (!fs::is_empty(outside)) std::abort();
  for (const auto& e : fs::recursive_directory_iterator(dest)) {
    if (IsSaveTemporaryName(e.path().filename().string())) std::abort();
    // Permissions come without set-id or sticky bits.
    struct stat st;
    if (::lstat(e.path().c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & 07000))
      std::abort();
  }
  return 0;
}
