/*
 * Finds the tick library's file, loads it and looks up its functions by name. The path comes from
 * the override if one is set, otherwise from the folder of the binary holding this code; an empty
 * path makes Load fail.
 */
#include "marketdata/src/readers/TickLibrary.h"

#include <dlfcn.h>

#include "platform/gtick/include/gtick/TickBars.h"

namespace vx::mkt {

namespace {
std::string& PathOverride() {
  static std::string path;
  return path;
}

std::string FolderOfThisCode() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FolderOfThisCode), &info) == 0 || !info.dli_fname) return {};
  const std::string file = info.dli_fname;
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}
}  // namespace

bool TickLibrary::Load(const std::string& path) {
  Unload();
  if (path.empty()) return false;
  // RTLD_NOW makes unresolved functions fail here instead of at a later call. RTLD_NODELETE keeps
  // the code mapped after dlclose, so bound addresses do not dangle.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  return handle_ != nullptr;
}

void* TickLibrary::Bind(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

void TickLibrary::Unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

std::string TickLibrary::Path() {
  if (!PathOverride().empty()) return PathOverride();
  // Only a file next to this library is loaded, never one found along the search path.
  const std::string folder = FolderOfThisCode();
  return folder.empty() ? std::string() : folder + GTICK_LIBRARY_NAME;
}

void TickLibrary::SetPath(const std::string& path) { PathOverride() = path; }

}  // namespace mkt
