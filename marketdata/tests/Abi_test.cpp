// The shared library exports its calls under their plain names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "marketdata/include/ostrel4.h"

namespace vx {

// Loads the library the way a foreign program would, by path and name, so a renamed or hidden
// export fails here.
TEST(Abi, ExportsThePlainNames) {
  void* lib = dlopen(OSTREL4_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name :
       {"MktFileOpen", "MktReadBar", "MktFileClose", "MktGetItemList", "MktTC2000Open",
        "MktTC2000Close", "MktTC2000GetChartLists", "MktTC2000SetListNumber", "MktFileSkipped",
        "MktFileLeftOut"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // Internals stay hidden.
  EXPECT_EQ(dlsym(lib, "_ZN3mkt15DateToDayNumberEiii"), nullptr);

  // decltype takes the signatures from the header without calling or linking the functions, so the
  // casts follow any change there.
  auto open = reinterpret_cast<decltype(&MktFileOpen)>(dlsym(lib, "MktFileOpen"));
  auto close = reinterpret_cast<decltype(&MktFileClose)>(dlsym(lib, "MktFileClose"));
  TMktInfoRec info{};
  // The 21-letter first argument must be refused with -1, and close must then report false.
  EXPECT_EQ(open("ABCDEFGHIJKLMNOPQRSTU", "/", "x", &info), -1);
  EXPECT_FALSE(close());
  dlclose(lib);
}

}  // namespace vx
