#pragma once
// A laid-out root folder in a fresh temporary folder, made the programs' root for the test; the
// root before it comes back when the test ends.
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"

#include "platform/testsupport/TempDir.h"

namespace vx {

struct TestRoot : TempDir {
  explicit TestRoot(bool LayOut = true) : previous_(GetRootFolder()) {
    if (LayOut) LayOutRoot(Str());
    SetRootFolder(Str());
  }
  ~TestRoot() { SetRootFolder(previous_); }
  TestRoot(const TestRoot&) = delete;
  TestRoot& operator=(const TestRoot&) = delete;

 private:
  std::string previous_;
};

}  // namespace vx
