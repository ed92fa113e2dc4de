// The nudge window: a small tool window with four arrow buttons that step while they are held
// (one step at once, the next after 500 ms, then every 90 ms) and answer the arrow keys. The
// caller sets the steps and queries of the directions, which arrows show, places the window and
// shows it modally; the user closes it with its close box.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "charts/window/ButtonRepeat.h"

class QToolButton;
class QTimer;

namespace vx {

class TUpDownForm : public QDialog {
  Q_OBJECT
  std::unique_ptr<IRepeatTimer> timer_;  // made before the repetition that runs on it

 public:
  explicit TUpDownForm(QWidget* parent = nullptr);
  ~TUpDownForm() override;

  void SetShowUpDown(bool show);
  void SetShowLeftRight(bool show);
  bool ShowUpDown() const { return showUpDown_; }
  bool ShowLeftRight() const { return showLeftRight_; }

  // The step and the enable query of each direction (empty query: enabled).
  std::function<void()>& OnUp() { return Repeat.OnStep[adUp]; }
  std::function<void()>& OnDown() { return Repeat.OnStep[adDown]; }
  std::function<void()>& OnLeft() { return Repeat.OnStep[adLeft]; }
  std::function<void()>& OnRight() { return Repeat.OnStep[adRight]; }
  std::function<bool()>& CanUp() { return Repeat.CanStep[adUp]; }
  std::function<bool()>& CanDown() { return Repeat.CanStep[adDown]; }
  std::function<bool()>& CanLeft() { return Repeat.CanStep[adLeft]; }
  std::function<bool()>& CanRight() { return Repeat.CanStep[adRight]; }

  // Each arrow enabled by its query.
  void UpdateActions();
  // Runs the repetition on another timer (tests advance time themselves).
  void UseTimer(IRepeatTimer& timer);

  QToolButton *UpButton, *DownButton, *LeftButton, *RightButton;
  TArrowRepeat Repeat;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitToButtons();
  bool showUpDown_ = true, showLeftRight_ = true;
};

// A repeat timer over a QTimer.
class TQtRepeatTimer : public IRepeatTimer {
 public:
  explicit TQtRepeatTimer(int intervalMs = 100);
  ~TQtRepeatTimer() override;
  void SetInterval(int ms) override;
  int Interval() const override;
  void SetEnabled(bool on) override;
  bool Enabled() const override;

 private:
  std::unique_ptr<QTimer> timer_;
};

}  // namespace vx
