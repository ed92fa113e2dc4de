// Switches the process to another locale for one test, and back to the locale (and LOCPATH) it
// found: a named one (ScopedLocale), or one that writes ',' as the decimal separator
// (CommaLocale).
#pragma once

#include <cstdlib>
#include <string>

#include "platform/testsupport/Restore.h"

namespace vx {

class ScopedLocale {
 public:
  // Tries the locale (such as "en_US.UTF-8"); builds it into a temporary folder shared by the
  // tests when it is not installed. Active() says whether it is in force.
  explicit ScopedLocale(const std::string& name);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string saved_;                                      // the locale before
  TScopedEnv locPath_{"LOCPATH", std::getenv("LOCPATH")};  // as found, put back at the end
  bool active_ = false;
};

class CommaLocale {
 public:
  // de_DE.UTF-8, active when it writes ',' as its decimal separator.
  CommaLocale();
  bool Active() const { return active_; }

 private:
  ScopedLocale locale_{"de_DE.UTF-8"};
  bool active_ = false;
};

}  // namespace vx
