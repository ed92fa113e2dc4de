/*
 * Changes one environment variable and undoes it on destruction, keeping a variable that was unset
 * apart from one set to empty text.
 */
#include "platform/testsupport/Restore.h"

#include <cstdlib>

namespace vx {

TScopedEnv::TScopedEnv(const std::string& name, const char* value) : name_(name) {
  // Copied, since the setenv below may invalidate getenv's pointer.
  if (const char* old = std::getenv(name_.c_str())) saved_ = old;
  if (value)
    ::setenv(name_.c_str(), value, 1);
  else
    ::unsetenv(name_.c_str());
}

TScopedEnv::~TScopedEnv() {
  if (saved_)
    ::setenv(name_.c_str(), saved_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace vx
