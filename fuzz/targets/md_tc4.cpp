// The chart server's readers (TC4, TC4S) through the data library, over the server stand-in's
// text folder: chart lists, the symbols of lists 1 and 2, securities, two price files and the
// methods the server lacks. The input's choice picks the data type and the chart list shown.
#include <cstdlib>

#include "FuzzSupport.h"
#include "ostrel4.h"

namespace {
int32_t IgnoreList(const char*) { return 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  vxfuzz::RunFolder folder;
  folder.WriteParts({"chartlists.txt", "list1.txt", "list2.txt", "securities.txt", "A.txt",
                     "B.txt", "lacks.txt"},
                    in.parts);
  // The server reads its securities when it is made: a new one for every run's folder.
  setenv("VX_TC2000_DIR", folder.Path().c_str(), 1);
  MktTC2000Close();
  if (MktTC2000Open()) {
    MktTC2000GetChartLists(IgnoreList);
    MktTC2000SetListNumber(int32_t(in.choice / 2 % 4));  // 0 (none) to 3 (a missing list)
    vxfuzz::ReadFolder(in.choice % 2 ? "TC4S" : "TC4", folder.Path(), {"A", "b"});
  }
  MktTC2000Close();
  return 0;
}
