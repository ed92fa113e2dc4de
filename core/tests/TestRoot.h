#pragma once
// A laid-out root folder in a fresh temporary folder, made the programs' root for the test.
#include "Folders.h"
#include "RootLayout.h"

#include "TempDir.h"

struct TestRoot : TempDir {
  explicit TestRoot(bool LayOut = true) {
    if (LayOut) LayOutRoot(Str());
    SetRootFolder(Str());
  }
};
