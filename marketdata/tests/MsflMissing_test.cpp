// The data library without the file library beside it: it loads and answers, MSFL finds nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {
int g_items = 0;
bool Count(const char*, const char*) {
  ++g_items;
  return true;
}

std::string DataRoot() {
  const char* src = std::getenv("VX_SOURCE_DIR");
  return src ? std::string(src) + "/marketdata/tests/data/metastock" : "data/metastock";
}
}  // namespace

TEST(FileLibraryMissing, DataLibraryStillAnswers) {
  // A copy of the data library alone in a folder of its own.
  TempDir dir;
  const std::string copy = dir / "libOstrel4.so";
  std::filesystem::copy_file(OSTREL4_PATH, copy);
  void* lib = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto open = reinterpret_cast<decltype(&MktFileOpen)>(dlsym(lib, "MktFileOpen"));
  auto read = reinterpret_cast<decltype(&MktReadBar)>(dlsym(lib, "MktReadBar"));
  auto close = reinterpret_cast<decltype(&MktFileClose)>(dlsym(lib, "MktFileClose"));
  auto list = reinterpret_cast<decltype(&MktGetItemList)>(dlsym(lib, "MktGetItemList"));
  ASSERT_TRUE(open && read && close && list);

  const std::string equis = DataRoot() + "/equis_b";
  TMktInfoRec info{};
  EXPECT_EQ(open("MSFL", equis.c_str(), ".DJX D", &info), -10);
  EXPECT_EQ(list("MSFL", equis.c_str(), Count), 0);
  EXPECT_EQ(list("MSFLS", equis.c_str(), Count), 0);
  EXPECT_EQ(g_items, 0);
  // The other readers work as ever.
  EXPECT_EQ(list("MSA", equis.c_str(), Count), 0);
  EXPECT_EQ(g_items, 2);
  EXPECT_EQ(open("MSA", equis.c_str(), ".DJX            D", &info), 1);
  TMktBarRec bar{};
  EXPECT_EQ(read(&bar), 1);
  EXPECT_TRUE(close());
  EXPECT_EQ(dlopen((dir / "libmsfl70.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace vx
