// Switches the process to a locale that writes ',' as the decimal separator for one test, and
// back to the locale (and LOCPATH) it found.
#pragma once

#include <cstdlib>
#include <string>

#include "Restore.h"

class CommaLocale {
 public:
  // Tries de_DE.UTF-8; builds it into a temporary folder shared by the tests when it is not
  // installed. Active() says whether it is in force.
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string saved_;                                      // the locale before
  TScopedEnv locPath_{"LOCPATH", std::getenv("LOCPATH")};  // as found, put back at the end
  bool active_ = false;
};
