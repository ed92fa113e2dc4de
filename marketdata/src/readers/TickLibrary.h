// The tick-bar library, loaded at run time from beside this library and bound by name.
#pragma once

#include <string>

namespace vx::mkt {

class TickLibrary {
 public:
  TickLibrary() = default;
  TickLibrary(const TickLibrary&) = delete;
  TickLibrary& operator=(const TickLibrary&) = delete;
  ~TickLibrary() { Unload(); }

  // Loads the library file; false when it cannot be loaded.
  bool Load(const std::string& path);
  // The address of an exported function, or nullptr.
  void* Bind(const char* name) const;
  bool Loaded() const { return handle_ != nullptr; }
  // Releases the library once; later calls do nothing.
  void Unload();

  // The file the readers load: the library name in the folder of the code that holds this
  // function (where the build places both), unless a path was set.
  static std::string Path();
  // Sets the file to load (tests); an empty text returns to the default.
  static void SetPath(const std::string& path);

 private:
  void* handle_ = nullptr;
};

}  // namespace mkt
