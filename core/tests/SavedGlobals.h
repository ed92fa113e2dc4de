// The program's globals as a test found them, put back when the test ends however it ends: the
// message prompt, the root folder, the values read from the main settings file, the connection
// status window and its factory, and the market hours (read again from their file).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vx {

class TConnectionStatusForm;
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
  int32_t liveBarCount_, snapWeight_;
  bool showLastPrice_, popUpAlerts_, timerVisible_, useSnap_, showIndicatorValues_,
      showChartIndicatorValues_;
  TConnectionStatusForm* connectionStatusForm_;
  std::function<TConnectionStatusForm*()> connectionStatusFactory_;
};

// The fixture of tests that change any of them.
class GlobalsTest : public ::testing::Test {
 private:
  TSavedGlobals saved_;
};

}  // namespace vx
