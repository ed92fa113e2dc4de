// "Cust Time Proj.": the palette that composes a custom time projection. The nine pivot
// combinations and the pivots of the day counts take part when pressed, each shown on the chart
// (a coloured line from pivot to pivot, a wide silver band at a pivot); the four tools draw custom
// time values, each offered to the report. "Done" hands the choice to the report and runs it.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "tools/timetools/FibTimeTools.h"

class QPushButton;
class QToolButton;

namespace vx {

class IReportHost;
class IToolPane;
class TLineSet;
class TLineTool;
class TfrmRunReport;
class TVxRollBar;

class TfrmCTPbuild : public QWidget, public ICustomTimeBuilder {
  Q_OBJECT
 public:
  TfrmCTPbuild(QWidget* parent, IReportHost& host, TfrmRunReport& report);
  ~TfrmCTPbuild() override;

  // Group 1: the combinations in the order of a TCR set's weight columns, then the pivots of the
  // trading-day and calendar-day counts, pivot 1 first.
  std::array<QToolButton*, 9> ComboButtons{};
  std::array<QToolButton*, 7> TDButtons{}, CDButtons{};
  // Group 2: "Time2", "Time3", "CD Counts", "TD Counts" (tags 2 to 5).
  std::array<QToolButton*, 4> ToolButtons{};
  QToolButton* cmdHotPivots;
  QPushButton *cmdAll, *cmdNone, *cmdSets, *cmdClear, *cmdCancel, *cmdDone, *cmdHelp;
  static constexpr int kHelpContext = 8040;
  TVxRollBar* RollBar;
  // The set editor on a kind (the kind is remembered already).
  std::function<void(int setKind)> OnEditSets;

  // The lines of the pressed combinations and pivots, made anew.
  void ShowSelection();
  // Group 2's tool of the tag becomes the chart's current tool.
  void ChooseTool(int tag);
  void Done();
  TLineSet* SelectionGroup() const { return selection_; }
  TLineSet* ValueGroup() const { return values_; }

  // ---- ICustomTimeBuilder ----
  void OfferCustomTimeValue(int32_t firstBar, int32_t secondBar, int32_t fromBar, TLine* drawn,
                            int setKind) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ReleaseGroup2();
  void DrawCombinationLine(int a, int b, int32_t color);
  void DrawPivotBand(int pivot);
  bool PivotPoint(int pivot, double& date, float& price) const;
  void FreeGroups();
  // The report's bar, rolled up, goes out of the builder's way and comes back when it unrolls.
  void MoveRolledReportClear();
  void PutReportBack();
  IReportHost& host_;
  TfrmRunReport& report_;
  IToolPane* pane_ = nullptr;
  TLineSet* selection_ = nullptr;  // both inside the pane's custom time group
  TLineSet* values_ = nullptr;
  TLineTool* tool_ = nullptr;  // the tool chosen last, which draws into values_
  // Where the report stood before its bar was moved, and where the bar went.
  std::optional<QPoint> reportHome_, reportMovedTo_;
};

}  // namespace vx
