// Buttons that act again while they are held: the main window's view buttons (the command at
// once, then every 100 ms after a skipped first tick, so at 0, 200, 300 ms ...) and the nudge
// window's arrows (one step at once, the next after 500 ms, then every 90 ms). Both run on a
// timer given as an interface, so the program uses a real timer and tests advance time.
#pragma once

#include <array>
#include <functional>

namespace vx {

class IRepeatTimer {
 public:
  virtual ~IRepeatTimer() = default;
  // A new interval restarts a running timer; the same interval changes nothing.
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  // Called on each tick.
  std::function<void()> OnTimer;
};

class TButtonRepeat {
 public:
  static constexpr int kIntervalMs = 100;
  explicit TButtonRepeat(IRepeatTimer& timer) { SetTimer(timer); }
  // Runs on another timer from now on.
  void SetTimer(IRepeatTimer& timer);
  // The command runs once now and again on every tick but the first while the button is held.
  void Press(std::function<void()> command);
  void Release();
  bool Repeating() const { return static_cast<bool>(command_); }

 private:
  void Tick();
  IRepeatTimer* timer_ = nullptr;
  std::function<void()> command_;
  bool skipFirstTick_ = false;
};

// Directions of the nudge window's arrows.
enum TArrowDirection { adNone = 0, adUp = 1, adDown = 2, adLeft = 3, adRight = 4 };

class TArrowRepeat {
 public:
  static constexpr int kFirstDelayMs = 500, kRepeatMs = 90;
  explicit TArrowRepeat(IRepeatTimer& timer) { SetTimer(timer); }
  void SetTimer(IRepeatTimer& timer);
  // The step of each direction (none: nothing happens) and whether it is enabled (none: yes).
  std::array<std::function<void()>, 5> OnStep;
  std::array<std::function<bool()>, 5> CanStep;

  // Left button down on an arrow: one step now, the next after 500 ms, then every 90 ms.
  void Press(TArrowDirection direction);
  // Any arrow released.
  void Release();
  // An arrow key: one step (the keyboard repeats by itself); steps also for hidden arrows.
  void Key(TArrowDirection direction);
  bool Enabled(TArrowDirection direction) const;
  TArrowDirection Direction() const { return direction_; }

 private:
  void Step();
  IRepeatTimer* timer_ = nullptr;
  TArrowDirection direction_ = adNone;
};

}  // namespace vx
