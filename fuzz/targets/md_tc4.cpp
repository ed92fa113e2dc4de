// The chart server's readers (TC4, TC4S) through the data library, over the server stand-in's
// text folder: chart lists, the symbols of lists 1 and 2, securities, two price files and the
// methods the server lacks. The input's choice picks the data type and the chart list shown.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {
int32_t IgnoreList(const char*) { return 0; }

// The server library is loaded on open and let go on close. The fuzzer keeps counters inside
// every instrumented library it has seen and clears them before each run, so the library must
// stay mapped for the whole process: one reference of our own, never released, keeps it.
void HoldServerLibrary() {
  static const bool held = [] {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&MktTC2000Open), &info) || !info.dli_fname) return false;
    std::string folder = info.dli_fname;
    folder.resize(folder.rfind('/') + 1);
    return dlopen((folder + "libtc2000server.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
  }();
  (void)held;
}
}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  HoldServerLibrary();
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  vxfuzz::RunFolder folder;
  folder.WriteParts({"chartlists.txt", "list1.txt", "list2.txt", "securities.txt", "A.txt",
                     "B.txt", "lacks.txt"},
                    in.parts);
  // The server reads its securities when it is made: a new one for every run's folder. Its
  // folder is named by one link, set once and pointed at each run's folder: the C library keeps
  // every value an environment variable was ever given, which would look like a leak each run.
  static const std::string link = [] {
    const std::string path = vxfuzz::RunFolder::Base() + "/server";
    setenv("VX_TC2000_DIR", path.c_str(), 1);
    return path;
  }();
  std::error_code ec;
  std::filesystem::remove(link, ec);
  std::filesystem::create_directory_symlink(folder.Path(), link, ec);
  MktTC2000Close();
  if (MktTC2000Open()) {
    MktTC2000GetChartLists(IgnoreList);
    MktTC2000SetListNumber(int32_t(in.choice / 2 % 4));  // 0 (none) to 3 (a missing list)
    vxfuzz::ReadFolder(in.choice % 2 ? "TC4S" : "TC4", folder.Path(), {"A", "b"});
  }
  MktTC2000Close();
  return 0;
}
