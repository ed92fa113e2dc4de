// The backup restorer over any file: finding the appended archive, reading its restore ini and
// writing its entries under a destination. Whatever the archive holds, nothing appears outside
// the destination.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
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
  fs::create_directories(dest);
  try {
    vx::TRestoreArchive archive(self);
    archive.RestorePath();
    archive.ExtractAll(dest.string(), [](const std::string&) {});
  } catch (const vx::RestoreError&) {}
  for (const auto& e : fs::directory_iterator(folder.Path()))
    if (e.path() != dest && e.path() != fs::path(self)) std::abort();  // written outside
  return 0;
}
