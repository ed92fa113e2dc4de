// A repeat timer on a clock the test advances: it fires when its interval has passed since it
// was started or last fired; a new interval restarts it, as the program's timer does.
#pragma once

#include "charts/window/ButtonRepeat.h"

namespace vx::simtime {

class SimulatedTimer : public vx::IRepeatTimer {
 public:
  explicit SimulatedTimer(int intervalMs) : interval_(intervalMs) {}
  void SetInterval(int ms) override {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) due_ = now_ + interval_;
  }
  int Interval() const override { return interval_; }
  void SetEnabled(bool on) override {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) due_ = now_ + interval_;
  }
  bool Enabled() const override { return enabled_; }
  int Now() const { return now_; }
  // Moves the clock on by Ms, firing on the way.
  void Advance(int ms) {
    const int end = now_ + ms;
    while (enabled_ && due_ <= end) {
      now_ = due_;
      due_ = now_ + interval_;  // periodic; a tick that sets a new interval moves this
      if (OnTimer) OnTimer();
    }
    now_ = end;
  }

 private:
  int interval_;
  bool enabled_ = false;
  int now_ = 0, due_ = 0;
};

}  // namespace simtime
