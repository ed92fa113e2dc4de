// The tool windows of the main window (time bands and the two date calculators made when it
// starts, the calendar when it is first shown), the floating-tool mode they bracket, and the commands of the menus that show
// them and the tools' small modal dialogs (interval high-low table, chart colours, keyboard
// shortcuts).
#pragma once

#include <QObject>

#include "tools/ToolFormHost.h"

namespace vx {

class IToolWindow;
class TCalendarForm;
class TfrmFuturePastDates;
class TMainReports;
class TMainToolButtons;
class TTimeBetweenDatesForm;
class TTradeBnd;
class TVexorMainForm;

class TMainToolForms : public QObject, public IToolFormHost {
  Q_OBJECT
 public:
  // Makes the windows (children of the main window) and lists them among the tool windows of
  // the main window's services.
  TMainToolForms(TVexorMainForm& main, TMainToolButtons& tools);
  ~TMainToolForms() override;

  // Handlers of "Time &Between 2 Dates...", "&Future and Past Dates...", "Calendar",
  // "Interval High Low", "Colors" and "Show &Keyboard Shortcuts...".
  void InstallCommands();

  void ShowTimeBetweenDates();
  void ShowFuturePastDates();
  void ShowCalendar();
  void IntervalHighLowCommand();
  // The colours dialog; after OK every chart window takes the colours and repaints.
  void ColorsCommand();
  void KeyboardShortcutsCommand();

  TMainToolButtons& ToolButtons() const { return tools_; }

  // ---- IToolFormHost ----
  IToolPane* ActiveToolPane() override;
  void BeginToolFormSession() override;
  void EndToolFormSession() override;

  TTradeBnd* TradeBnd;
  TTimeBetweenDatesForm* TimeBetweenDates;
  TfrmFuturePastDates* FuturePastDates;
  // Made the first time it is asked for: the program starts without it.
  TCalendarForm& Calendar();
  TMainReports* Reports;

 private:
  TCalendarForm* calendar_ = nullptr;
  void ClientOrigin(int& x, int& y) const;
  void ShowDateWindow(IToolWindow& window);
  TVexorMainForm& main_;
  TMainToolButtons& tools_;
};

}  // namespace vx
