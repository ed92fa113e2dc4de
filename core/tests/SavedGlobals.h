// The program's globals as a test found them, put back when the test ends however it ends: the
// message prompt, the root folder and the market hours (read again from their file).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace vx {

class TMessagePrompt;

class TSavedGlobals {
 public:
  TSavedGlobals();
  ~TSavedGlobals();
  TSavedGlobals(const TSavedGlobals&) = delete;
  TSavedGlobals& operator=(const TSavedGlobals&) = delete;

 private:
  TMessagePrompt* prompt_;
  std::string root_;
};

// The fixture of tests that change any of them.
class GlobalsTest : public ::testing::Test {
 private:
  TSavedGlobals saved_;
};

}  // namespace vx
