// Guards for the process-wide state a test changes: each puts the state back as it found it when
// the test ends, however the test ends.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vx {

// A variable (a global setting, a hook) given back the value it had when the guard was made.
template <class T>
class TRestore {
 public:
  explicit TRestore(T& variable) : variable_(variable), saved_(variable) {}
  ~TRestore() { variable_ = std::move(saved_); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& variable_;
  T saved_;
};

// An environment variable set (or, with nullptr, removed) for the life of the object.
class TScopedEnv {
 public:
  TScopedEnv(const std::string& name, const char* value);
  ~TScopedEnv();
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace vx
