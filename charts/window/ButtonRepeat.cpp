/*
 * Turns one press into repeated calls: the press acts at once and enables the timer, whose OnTimer
 * leads back here until Release disables it. Only plain pointers link the timer and the object
 * using it, so neither may be used after the other is gone.
 */
#include "charts/window/ButtonRepeat.h"

namespace vx {

void TButtonRepeat::SetTimer(IRepeatTimer& timer) {
  if (timer_) timer_->SetEnabled(false);
  timer_ = &timer;
  timer_->OnTimer = [this] { Tick(); };
}

void TButtonRepeat::Press(std::function<void()> command) {
  if (command) command();
  skipFirstTick_ = true;
  timer_->SetInterval(kIntervalMs);
  command_ = std::move(command);
  timer_->SetEnabled(true);
}

void TButtonRepeat::Tick() {
  if (!skipFirstTick_ && command_) command_();
  skipFirstTick_ = false;
}

void TButtonRepeat::Release() {
  timer_->SetEnabled(false);
  command_ = nullptr;
}

void TArrowRepeat::SetTimer(IRepeatTimer& timer) {
  if (timer_) timer_->SetEnabled(false);
  timer_ = &timer;
  timer_->OnTimer = [this] { Step(); };
}

void TArrowRepeat::Press(TArrowDirection direction) {
  direction_ = direction;
  timer_->SetEnabled(true);
  Step();
  // Set after Step, which leaves the interval at 90 ms; the other way round the 500 ms wait would
  // be lost.
  timer_->SetInterval(kFirstDelayMs);
}

void TArrowRepeat::Step() {
  if (const auto& step = OnStep[direction_]) step();
  timer_->SetInterval(kRepeatMs);
}

void TArrowRepeat::Release() {
  timer_->SetEnabled(false);
  direction_ = adNone;
}

void TArrowRepeat::Key(TArrowDirection direction) {
  direction_ = direction;
  Step();
}

bool TArrowRepeat::Enabled(TArrowDirection direction) const {
  const auto& can = CanStep[direction];
  return !can || can();
}

}  // namespace vx
