// The main window's view buttons: the right dock (zoom, bar height, visible range, shifts, bar
// style, last-bar information, training, what-if, snap and log scale) and the swing panel of the
// top bar (workspace buttons, hide indicators, previous-day and daily pivot levels, the swing
// buttons with the degree buttons and the wave bands). Held buttons repeat on the repeat timer;
// the right button opens the options of the level, automatic swing and wave band buttons.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "charts/shell/DockButtons.h"
#include "charts/shell/LevelOptionDialogs.h"

class QAction;
class QEvent;
class QToolButton;
class QWidget;

namespace vx {

class IRepeatTimer;
class TButtonRepeat;
class TChartChildWindow;
class TMainToolButtons;
class TVexorMainForm;

class TMainViewButtons : public QObject {
  Q_OBJECT
 public:
  TMainViewButtons(TVexorMainForm& main, TMainToolButtons& tools);
  ~TMainViewButtons() override;

  QToolButton* Button(TDockButton button) const { return dock_[static_cast<size_t>(button)]; }
  QToolButton* Button(TPanelButton button) const { return panel_[static_cast<size_t>(button)]; }
  QWidget* SwingPanel() const { return panel1_; }
  // The option dialogs of the level and wave band buttons' right button.
  TLevelOptionsDialogs& LevelDialogs() { return levelDialogs_; }
  // The repeat of the held view buttons, on the main window's button-repeat timer (tests give it
  // a timer of their own).
  TButtonRepeat& Repeat() const { return *repeat_; }
  IRepeatTimer& RepeatTimer() const { return *timer_; }

  // The buttons show the command states and the swing states of the active chart.
  void ApplyCommandStates(const TCommandStates& s, const TCommandInputs& in);
  // A floating tool window's session: the dock and the workspace and swing buttons are disabled
  // meanwhile.
  void SetSessionLocks(bool locked);
  // The calendar-days, PDL and DPL buttons follow a newly active chart (its levels are laid
  // again when it shows them).
  void SyncWithChart(TChartChildWindow& window);
  void SetZoomOutEnabled(bool enabled);

  // ---- The commands of the buttons ----
  // The previous-day levels (daily pivot levels) of the active chart are removed, then laid
  // again from the desk settings while the PDL (DPL) button is down.
  // (Window: that chart window, else the active one.)
  void UpdatePreviousDayLevels(TChartChildWindow* window = nullptr);
  void UpdateDailyPivotLevels(TChartChildWindow* window = nullptr);
  void UnZoom();
  void HotPivots();
  void CalendarDays();
  void ThinBars(bool thick);
  void SnapToBar();
  void LastBarInfo();
  void ManualSwingsMenu();
  void AutoSwings(bool setup);
  void ManualPrimary();
  void ManualReference();
  // The right button on a button with options.
  void RightButton(TPanelButton button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDock();
  void BuildPanel();
  void Connect(TDockButton button);
  // The button runs the command's action and shows its enabling (and check).
  void BindToAction(QToolButton* b, TCmd command);
  void ShowAction(QToolButton* b, QAction* a);
  // The button is one a floating tool window's session disables.
  bool IsLocked(const QToolButton* b) const;
  // After a command: the command states again.
  void Done();
  // The daily pivot levels (else the previous day's) removed, then laid again while their
  // button is down.
  void UpdateDayLevels(bool pivots, TChartChildWindow* window);
  // A command that acts on the press and repeats while its button is held.
  void Repeatable(TDockButton button, std::function<void()> command);

  TVexorMainForm& main_;
  TMainToolButtons& tools_;
  std::array<QToolButton*, kDockButtonCount> dock_{};
  std::array<QToolButton*, kPanelButtonCount> panel_{};
  QWidget* panel1_ = nullptr;
  QWidget* degrees_ = nullptr;  // the seven degree buttons of the automatic swings
  QWidget* manual_ = nullptr;   // "Primary" and "Reference" of the manual swings
  std::vector<std::pair<QToolButton*, QAction*>> actionButtons_;
  std::unique_ptr<IRepeatTimer> timer_;
  std::unique_ptr<TButtonRepeat> repeat_;
  bool locked_ = false;
  TLevelOptionsDialogs levelDialogs_;
};

}  // namespace vx
