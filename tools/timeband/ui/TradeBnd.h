// "Time Bands": the floating window over TTimeBandEditor. The market table with its caption
// header, the four set-up buttons above their column groups, the row commands, "&Save", "&Close"
// and "Cancel", and a roll-up title bar without a close button. Made when the main window starts;
// the chart window hands it a time-study pane, the swings, itself and the marker's bar, then
// shows it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "core/services/ToolServices.h"
#include "tools/timeband/TimeBandEditor.h"

class QPushButton;
class QTableWidget;
class QToolButton;

namespace vx {

class IToolFormHost;
class TVxRollBar;

class TTradeBnd : public QWidget, public ITimeBandWindow {
  Q_OBJECT
 public:
  // Host (may be nullptr): the main window, whose floating-tool mode lasts while this shows.
  explicit TTradeBnd(QWidget* parent = nullptr, IToolFormHost* host = nullptr);
  ~TTradeBnd() override;

  // ---- ITimeBandWindow ----
  void SetChartBox(ITimeBandPane* indicatorPane) override;
  void SetSwings(TSwingsManager* swingsManager) override;
  void SetChartWindow(ITimeBandChartWindow* window) override;
  void SetBar(int markerBar) override;
  void Show() override;

  TTimeBandEditor Editor;
  TVxRollBar* RollBar;
  QTableWidget* grdData;  // the captions are its header
  std::array<QToolButton*, kBandSetups> SetupButtons;
  QToolButton *BullHighButton, *BullLowButton, *BearHighButton, *BearLowButton;
  QPushButton *NewRowButton, *DeleteRowButton, *SaveButton, *CloseButton, *CancelButton;

  // The table, the current cell and its colours, and the buttons, from the editor.
  void ShowTable();
  void ShowButtons();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceSetupButtons();
  void ColourCurrentRow();
  void Forget();
  IToolFormHost* host_;
  QWidget* buttonStrip_;
  QPointer<QObject> paneObject_, windowObject_;
  bool filling_ = false;
  bool sessionOpen_ = false;
  bool sortAscending_ = false;
};

}  // namespace vx
