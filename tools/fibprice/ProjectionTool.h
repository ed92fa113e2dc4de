// What the Fibonacci and end-of-wave price tools share: they draw a group of price levels, and
// in the palette's custom price projection mode (the report flag) offer a finished group to the
// chart window's projection grid instead of committing it. For the grid a tool keeps where its
// levels come from: three sources (a kind, 'H' or 'L', and a point: the swing's first and second
// point and the point projected from), or, for levels built from swing pivots, the three pivot
// indexes each level stores.
#pragma once

#include <unordered_map>

#include "tools/LineTools.h"

namespace vx {

class ICPPGridForm;
class TPrice;
class TSwingsManager;
struct TPivotRef;
class TBar;

extern const char* const kAddToReportQuestion;  // "Do you want to add this to the report?"

struct TReportSource {
  char Kind = 'H';
  TChartPoint Point;
};

class TProjectionTool : public TPriceLineTool {
 public:
  TProjectionTool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t color, bool report);

  ICPPGridForm* ReportGrid = nullptr;
  TReportSource Sources[3];
  bool PivotSource = false;

  // Adds the group's levels to the grid, sorts it by raw price and bins it again. A level is
  // every member the tool made as a level (the reference lines are not), whatever its label.
  void AddProjectionsToReport(ICPPGridForm& grid);

 protected:
  // The chart's swings manager; nullptr when the pane has none.
  TSwingsManager* Swings() const;
  bool HasPrimarySwings() const;
  bool PrimaryPivot(int index, TPivotRef& ref) const;
  // The chart's bar at a date as the swings manager looks pivots up by it.
  TBar SwingBarAt(double date) const;
  // The point at a date and price, with its pixels on the pane.
  TChartPoint PointAt(double date, float price) const;
  float TickSize() const;
  // The point moved to the bar's high ('H'), low ('L') or close ('C').
  TChartPoint PointAtKind(const TChartPoint& point, char kind) const;

  // The object is in (On) or out of the pane's drag overlay; for a group, each member.
  void Show(TLine* object, bool on);
  // A level of the group and the type the grid shows for it (" Ret", " App", " Exp").
  void AddLevel(std::unique_ptr<TPrice> level, const char* type);
  // The finished group: to the grid and the custom projection group when the user says Yes in
  // report mode (discarded on No), else committed to the chart. The group leaves the overlay.
  // The group as it now lies (nullptr when discarded).
  TLineSet* FinishGroup();
  void ForgetGroup();

 private:
  std::unordered_map<const TLine*, const char*> levelTypes_;
};

}  // namespace vx
