/*
 * Finds the server library for a ProgID in a text registry, loads it and calls methods on the
 * object it creates. CreateObject has to succeed before names can be looked up or methods invoked;
 * until then those calls return false. The caller fills Args, passes their number to Invoke and
 * reads Result, while LastResult keeps the status of the latest call into the server. The instance
 * owns both the object and the loaded library.
 */
#include "marketdata/src/OleAuto.h"

#include <dlfcn.h>

#include <cstdlib>

#include "marketdata/src/DiskItem.h"
#include "marketdata/src/PathRules.h"

namespace vx::mkt {

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string RegistryPath() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("VX_AUTOMATION_REGISTRY"); env && *env) return env;
  Dl_info info{};
  // Asks the loader which binary contains this code, so the registry is found beside it whatever
  // the current folder is.
  if (!dladdr(reinterpret_cast<void*>(&ResolveProgID), &info) || !info.dli_fname) return {};
  const std::string self = info.dli_fname;
  const auto slash = self.rfind('/');
  return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) +
         "/automation.reg";
}

}  // namespace

std::string ResolveProgID(const std::string& progId) {
  const std::string registry = RegistryPath();
  TextFile file;
  if (registry.empty() || file.OpenIn(registry, nullptr, "rt") != 0) return {};
  std::string line;
  while (file.ReadLine(line)) {
    const auto eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    // The ProgID must match exactly, case included, and the first matching line decides.
    if (Trim(line.substr(0, eq)) != progId) continue;
    const std::string library = Trim(line.substr(eq + 1));
    // An absolute path is used as it stands; a relative one is taken from the registry's own
    // folder, not the current one.
    if (library.empty() || library[0] == '/') return library;
    const auto slash = registry.rfind('/');
    return (slash == std::string::npos ? std::string(".") : registry.substr(0, slash)) + "/" +
           library;
  }
  return {};
}

TOleAuto::~TOleAuto() {
  ClearArgs();
  // The object's code lives in the loaded library, so it has to be released before dlclose unmaps
  // that code.
  if (dispatch_) dispatch_->vtbl->Release(dispatch_);
  if (library_) dlclose(library_);
}

bool TOleAuto::CreateObject(const std::string& progId) {
  // An object that already exists is kept, whatever ProgID is passed.
  if (dispatch_) return true;
  const std::string library = ResolveProgID(progId);
  if (library.empty()) return false;
  if (!library_) library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) return false;
  auto create = reinterpret_cast<VxAutomationCreateFn>(dlsym(library_, VX_AUTOMATION_CREATE));
  if (!create) return false;
  LastResult = create(progId.c_str(), &dispatch_);
  // Drops whatever a failed call may have written, so a non-null pointer means a created object.
  if (LastResult != vxOk) dispatch_ = nullptr;
  return dispatch_ != nullptr;
}

bool TOleAuto::GetIDOfName(const char* name, int32_t& dispId) {
  if (!dispatch_) return false;
  LastResult = dispatch_->vtbl->GetIDOfName(dispatch_, name, &dispId);
  return LastResult == vxOk;
}

bool TOleAuto::Invoke(int32_t dispId, int32_t argCount) {
  if (!dispatch_ || argCount < 0 || argCount > kMaxArgs) return false;
  ArgCount = argCount;
  // Clears the previous call's result. Args stay filled after the call until ClearArgs.
  VxVariantClear(&Result);
  LastResult = dispatch_->vtbl->Invoke(dispatch_, dispId, Args, argCount, &Result);
  return LastResult == vxOk;
}

void TOleAuto::ClearArgs() {
  // Goes over all eight slots, not just ArgCount of them, because callers fill Args before Invoke
  // sets the count.
  for (auto& a : Args) VxVariantClear(&a);
  VxVariantClear(&Result);
  ArgCount = 0;
}

}  // namespace mkt
