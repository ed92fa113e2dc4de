// Waiting for an event in a test: the condition is looked at until it holds, and the wait gives
// up only at a ceiling far beyond what the slowest, busiest machine takes, so that reaching it
// means the event never comes. No test measures time with it.
#pragma once

#include <chrono>
#include <thread>

namespace vx {

inline constexpr std::chrono::seconds kEventCeiling{120};
inline constexpr int kEventCeilingMs = 120000;

// Looks at Done until it holds (true) or the ceiling passes (false), running Step between looks
// (the events of a client or a window) and yielding the processor a moment each time.
template <class Done, class Step>
bool WaitUntil(Done done, Step step) {
  const auto until = std::chrono::steady_clock::now() + kEventCeiling;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

template <class Done>
bool WaitUntil(Done done) {
  return WaitUntil(done, [] {});
}

}  // namespace vx
