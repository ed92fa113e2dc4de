#include "marketdata/src/readers/MsflLibrary.h"

#include <dlfcn.h>

#include <string>

namespace vx::mkt {

namespace {
const MsflApi* g_testApi = nullptr;

// The folder this code was loaded from (the data library's own folder).
std::string OwnFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&MsflLibrary), &info) == 0 || !info.dli_fname) return {};
  const std::string path(info.dli_fname);
  const auto cut = path.rfind('/');
  return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(::dlsym(handle, name));
  return fn != nullptr;
}

bool Load(MsflApi& api) {
  // Only the copy beside the data library is taken: no search path can put another in its place.
  const std::string path = OwnFolder() + "/" + kMsflLibraryName;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  const bool all = Bind(handle, "MSFL1_Initialize", api.Initialize) &&
                   Bind(handle, "MSFL1_OpenDirectory", api.OpenDirectory) &&
                   Bind(handle, "MSFL1_GetFirstSecurityInfo", api.GetFirstSecurityInfo) &&
                   Bind(handle, "MSFL1_GetNextSecurityInfo", api.GetNextSecurityInfo) &&
                   Bind(handle, "MSFL1_LockSecurity", api.LockSecurity) &&
                   Bind(handle, "MSFL1_GetDataRecordCount", api.GetDataRecordCount) &&
                   Bind(handle, "MSFL1_SeekBeginData", api.SeekBeginData) &&
                   Bind(handle, "MSFL1_ReadDataRec", api.ReadDataRec) &&
                   Bind(handle, "MSFL1_Shutdown", api.Shutdown);
  if (!all) {
    ::dlclose(handle);
    return false;
  }
  Bind(handle, "MSFL1_FindSecurity", api.FindSecurity);  // optional
  return true;
}
}  // namespace

const MsflApi* MsflLibrary() {
  if (g_testApi) return g_testApi;
  static MsflApi api{};
  static bool loaded = false;
  if (!loaded) loaded = Load(api);  // the library stays loaded once found
  return loaded ? &api : nullptr;
}

void SetMsflLibraryForTesting(const MsflApi* api) { g_testApi = api; }

}  // namespace mkt
