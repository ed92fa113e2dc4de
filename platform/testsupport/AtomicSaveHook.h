// Tests: a hook of the atomic save (platform/fs/AtomicFile.h) for the life of the object; saves
// run without one again when it goes, however the test ends.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/fs/AtomicFile.h"

namespace vx {

class TScopedAtomicSaveHook {
 public:
  explicit TScopedAtomicSaveHook(std::function<void(const std::string& TempPath)> hook) {
    SetAtomicSaveHook(std::move(hook));
  }
  ~TScopedAtomicSaveHook() { SetAtomicSaveHook(nullptr); }
  TScopedAtomicSaveHook(const TScopedAtomicSaveHook&) = delete;
  TScopedAtomicSaveHook& operator=(const TScopedAtomicSaveHook&) = delete;
};

}  // namespace vx
