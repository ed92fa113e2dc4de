// The two windows the swings managers open: the new-name dialog that asks under which name a
// swing file is stored, and the program's single swing-update window that asks for the update
// rule of a file before it is stored. The Qt layer implements them and the program hands them to
// the managers with its services; tests hand scripted ones. A manager without them answers every
// question Cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vx {

class TSwingsManager;

class TSwingFileNameDialog {
 public:
  virtual ~TSwingFileNameDialog() = default;
  // Shows the dialog modally for the chart's swing files; the name typed, or none on Cancel.
  virtual std::optional<std::string> AskSwingFileName(int32_t chartNo) = 0;
};

class TSwingUpdateWindow {
 public:
  virtual ~TSwingUpdateWindow() = default;
  virtual void SetValues(int32_t minBars, float updatePercent) = 0;
  // The manager whose pane the select-swing button works on (nullptr: none).
  virtual void SetSwingsManager(TSwingsManager* manager) = 0;
  // Called by OK and Cancel before the window closes; both are cleared when it closes.
  virtual void SetCallbacks(std::function<void()> onOk, std::function<void()> onCancel) = 0;
  virtual void SetSelectSwingEnabled(bool value) = 0;
  // The bar picked on the chart while the select-swing mode runs: its swing's size in percent
  // becomes the update percent.
  virtual void PickSwingAtBar(int32_t barNo) = 0;
  virtual float GetUpdatePercent() const = 0;
  virtual int32_t GetMinBars() const = 0;
  // Shows the window without making it modal, then processes events until it closes (by OK,
  // Cancel, Abort or the program quitting).
  virtual void ShowAndWait() = 0;
  // Ends a wait as Cancel (the manager that waits goes away).
  virtual void Abort() = 0;
  // A question is open: the window answers one asker at a time.
  virtual bool Busy() const = 0;
  // What the main window does around the window: its floating-tool mode while the select-swing
  // button shows (begin, end), and the pick cursor over the chart while a swing is picked (on)
  // or the default cursor again (off).
  virtual void SetMainWindowHooks(std::function<void()> /*beginToolSession*/,
                                  std::function<void()> /*endToolSession*/,
                                  std::function<void(bool on)> /*pickCursor*/) {}
};

}  // namespace vx
