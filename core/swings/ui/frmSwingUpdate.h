// The program's single swing-update window ("Swing File Update Parameters:"): it asks for the
// minimum bars and the update percent with which a swing file is extended to new bars, shown
// without being modal while the swings manager that asks waits in an event loop of its own. Its
// select-swing button lets the user pick a swing on the chart, whose size becomes the percent.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "core/swings/SwingDialogs.h"

class QDoubleSpinBox;
class QEventLoop;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vx {

class TConvertSwingsDialog;
struct TServices;

class TfrmSwingUpdate : public QDialog, public TSwingUpdateWindow {
  Q_OBJECT
 public:
  explicit TfrmSwingUpdate(QWidget* parent = nullptr);
  ~TfrmSwingUpdate() override;

  void SetValues(int32_t minBars, float updatePercent) override;
  void SetSwingsManager(TSwingsManager* manager) override { manager_ = manager; }
  void SetCallbacks(std::function<void()> onOk, std::function<void()> onCancel) override;
  void SetSelectSwingEnabled(bool value) override;
  void PickSwingAtBar(int32_t barNo) override;
  float GetUpdatePercent() const override;
  int32_t GetMinBars() const override;
  void ShowAndWait() override;
  void Abort() override;
  bool Busy() const override { return loop_ != nullptr; }
  void SetMainWindowHooks(std::function<void()> beginToolSession,
                          std::function<void()> endToolSession,
                          std::function<void(bool on)> pickCursor) override;
  // The pick mode ends: the default cursor, the chart's arrow mode.
  void EndPick();
  bool Picking() const { return picking_; }

  QLabel* lblMinBars = nullptr;
  QLabel* lblPercent = nullptr;
  QSpinBox* edtMinBars = nullptr;        // "Minimum Number Bars:" (txtMinBars)
  QDoubleSpinBox* edtPercent = nullptr;  // "Swing Update Percent:" (txtUpdatePct)
  QPushButton* cmdSelectSwing = nullptr;  // SelectSwingButton
  QLabel* lblNote = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs the callback of the button (once), clears both and closes the window.
  void Finish(bool accepted);
  void SelectSwingClick();
  // The window closed: the pick ends, the main window leaves its tool-window mode.
  void Closed();

  TSwingsManager* manager_ = nullptr;
  std::function<void()> onOk_, onCancel_;
  QEventLoop* loop_ = nullptr;
  std::function<void()> beginSession_, endSession_;
  std::function<void(bool)> pickCursor_;
  bool toolSession_ = false;
  bool picking_ = false;
};

// The new-name dialog for the swings managers' "save as" (TfrmNewName set up for swing files).
class TSwingFileNameDialogQt : public TSwingFileNameDialog {
 public:
  std::optional<std::string> AskSwingFileName(int32_t chartNo) override;
};

// The program's swing windows: the swing-update window, the new-name dialog and the "Swing
// updates" dialog, made once the application object exists and handed to the swings managers
// and the price panes through the services.
class TSwingWindows {
 public:
  TSwingWindows();
  ~TSwingWindows();
  TSwingWindows(const TSwingWindows&) = delete;
  TSwingWindows& operator=(const TSwingWindows&) = delete;
  void Provide(TServices& services);

 private:
  std::unique_ptr<TfrmSwingUpdate> update_;
  std::unique_ptr<TSwingFileNameDialogQt> names_;
  std::unique_ptr<TConvertSwingsDialog> convert_;
};

}  // namespace vx
