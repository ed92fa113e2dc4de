// Switches the process to a locale that writes ',' as the decimal separator for one test.
#pragma once

#include <string>

class CommaLocale {
 public:
  CommaLocale();   // tries de_DE.UTF-8; builds it into a temporary folder when it is not installed
  ~CommaLocale();  // back to "C"
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  std::string built_;
};
