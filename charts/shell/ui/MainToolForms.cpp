/*
 * Makes the time band window, the two date windows and the reports, binds the menu commands that
 * open the tool windows, and runs the small modal dialogs. The windows reach the chart through the
 * IToolFormHost methods, which pass each call on to TMainToolButtons, so the active pane and the
 * session state are kept in one place. The date windows need an active chart and replace each
 * other; the calendar needs none.
 */
#include "charts/shell/ui/MainToolForms.h"

#include <QWidget>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainReports.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/services/ToolServices.h"
#include "core/ui/ModalDialog.h"
#include "tools/colors/ui/ChartColorsForm.h"
#include "tools/dates/ui/CalendarForm.h"
#include "tools/dates/ui/TimeBetweenDatesForm.h"
#include "tools/dates/ui/frmFuturePastDates.h"
#include "tools/intervals/ui/IntervalHighLowForm.h"
#include "tools/lists/ui/frmKeyShortcuts.h"
#include "tools/timeband/ui/TradeBnd.h"

namespace vx {

// Reports is made last because it receives this object, whose three window pointers are set by
// then.
TMainToolForms::TMainToolForms(TVexorMainForm& main, TMainToolButtons& tools)
    : QObject(&main), main_(main), tools_(tools) {
  TradeBnd = new TTradeBnd(&main, this);
  TimeBetweenDates = new TTimeBetweenDatesForm(&main, this);
  FuturePastDates = new TfrmFuturePastDates(&main, this);
  Reports = new TMainReports(main, *this);
  TToolWindows& windows = main_.ToolWindows();
  windows.TradeBnd = TradeBnd;
  windows.TimeBetweenDates = TimeBetweenDates;
  windows.FuturePastDates = FuturePastDates;
}

TMainToolForms::~TMainToolForms() {
  delete Reports;  // a child of the main window, gone with the forms it reports to
  // Only its own entries go: a test may have put others in their place.
  TToolWindows& windows = main_.ToolWindows();
  if (windows.TradeBnd == TradeBnd) windows.TradeBnd = nullptr;
  if (windows.TimeBetweenDates == TimeBetweenDates) windows.TimeBetweenDates = nullptr;
  if (windows.FuturePastDates == FuturePastDates) windows.FuturePastDates = nullptr;
}

void TMainToolForms::InstallCommands() {
  auto on = [this](TCmd c, std::function<void()> f) { main_.SetCommandHandler(c, std::move(f)); };
  on(TCmd::TimeBetweenDates, [this] { ShowTimeBetweenDates(); });
  on(TCmd::FuturePastDates, [this] { ShowFuturePastDates(); });
  on(TCmd::Calendar, [this] { ShowCalendar(); });
  on(TCmd::IntervalHighLow, [this] { IntervalHighLowCommand(); });
  on(TCmd::Colors, [this] { ColorsCommand(); });
  on(TCmd::KeyboardShortcuts, [this] { KeyboardShortcutsCommand(); });
}

void TMainToolForms::ClientOrigin(int& x, int& y) const { tools_.ClientOrigin(x, y); }

// HideToolForms has to run before ShowAt, or the window just shown could be hidden with the
// others. Without an active pane nothing is hidden or shown.
void TMainToolForms::ShowDateWindow(IToolWindow& window) {
  if (!ActiveToolPane()) return;
  // One date window at a time: the other gives the chart its arrow back first.
  tools_.Buttons().HideToolForms();
  int x = 0, y = 0;
  ClientOrigin(x, y);
  window.ShowAt(x, y);
}

void TMainToolForms::ShowTimeBetweenDates() { ShowDateWindow(*TimeBetweenDates); }

void TMainToolForms::ShowFuturePastDates() { ShowDateWindow(*FuturePastDates); }

TCalendarForm& TMainToolForms::Calendar() {
  if (!calendar_) calendar_ = new TCalendarForm(&main_);
  return *calendar_;
}

// Opens without an active chart and leaves the other tool windows as they are.
void TMainToolForms::ShowCalendar() {
  int x = 0, y = 0;
  ClientOrigin(x, y);
  Calendar().ShowAt(x, y);
}

void TMainToolForms::IntervalHighLowCommand() {
  TIntervalHighLowForm form(&main_);
  // The pane is null without an active chart; the dialog opens all the same.
  form.SetChartBox(ActiveToolPane());
  ExecModal(form);
}

// Cancel leaves the charts untouched. After OK each box reloads its colours before its window
// repaints, since the repaint would otherwise draw the old ones.
void TMainToolForms::ColorsCommand() {
  TChartColorsForm form(&main_);
  if (ExecModal(form) != QDialog::Accepted) return;
  for (TChartChildWindow* w : main_.ScreenManager().ChartWindows()) {
    if (w->ChartBox) w->ChartBox->ReloadColors();
    w->RepaintWindow();
  }
}

void TMainToolForms::KeyboardShortcutsCommand() {
  TfrmKeyShortcuts form(&main_);
  ExecModal(form);
}

IToolPane* TMainToolForms::ActiveToolPane() { return tools_.ActiveToolPane(); }

// Goes straight to the tool buttons, without the extra Refresh that
// TMainToolButtons::BeginToolFormSession makes.
void TMainToolForms::BeginToolFormSession() { tools_.Buttons().BeginToolFormSession(); }

void TMainToolForms::EndToolFormSession() { tools_.Buttons().EndToolFormSession(); }

}  // namespace vx
