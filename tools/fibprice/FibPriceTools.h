// The Fibonacci price tools: retracements (RET) of a swing, expansions (EXP) beyond its end and
// alternate projections (APP) of a swing from a third point, each drawn downward or upward. The
// first click anchors the swing at an extreme of its bar; the mouse then moves the levels (they
// appear once the mouse is five pixels from the anchor); the last click finishes the projection
// and the tool waits for the next one. RET and APP can take the swing from the chart's primary
// pivots with one click (automatic mode). The up tools are the down tools' classes with the
// other direction: each is made by the down tool's factory called for it.
#pragma once

#include "tools/fibprice/FibLevels.h"
#include "tools/fibprice/ProjectionTool.h"

namespace vx {

extern const char* const kPivotTooCloseToEnd;        // "Chosen pivot is too close to end of ..."
extern const char* const kPivotTooCloseToBeginning;  // "... to the beginning of Swing File."
extern const char* const kPrimarySwingsRequired;     // "Primary swings are required"

// How a tool takes its points: the bar value each click snaps to ('H', 'L', 'C' close, 'N' the
// nearest extreme) and the kinds the report gives its three sources.
struct TFibToolRule {
  TFibKind Kind;
  bool Up;
  char P1, P2, P3;
  char Report[3];
};

class TFibPriceTool : public TProjectionTool {
 public:
  // Cursor 8; the ratio section is read when the first click builds the group.
  TFibPriceTool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t color, bool report,
                bool automatic = false);

  virtual TFibToolRule Rule() const = 0;
  // The ratio section ("FibPriceRetRatios", or the automatic one).
  virtual std::string Section() const = 0;

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;

  // Down tools drop the levels priced above the last real bar's high, up tools those below its
  // low (only when trimming: the market has passed them).
  virtual void RemovePassedProjections(TLineSet& group);

  bool ShowLabels = true;
  bool Trim = false;  // not "Show all proj."
  bool ShowReferenceLines = true;
  bool UseCloses = false;
  bool UsePercent = false;
  bool Automatic = false;

  TPrice* Anchor() const { return anchor_; }
  TPrice* SecondLine() const { return second_; }
  TPrice* MovingLine() const { return moving_; }

 protected:
  // The point at the bar value a click snaps to ('H', 'L', 'N' the nearest extreme), or at the
  // close when Closes.
  TChartPoint Snap(const TChartPoint& point, char how, bool closes) const;
  // Reads the section and builds the group at P1: the anchor, (the second line,) the moving
  // line, then one level per counting row.
  void BuildGroup(TChartPoint p1);
  // The levels from the swing; Moving the moving line's new point.
  void PlaceLevels(const TFibSwing& swing, const TChartPoint& moving);
  // Every member after the reference lines.
  void ShowLevels(bool on);
  // The pivots n - 1, n (and n + 1) after the clicked bar; false (after the message) when the
  // swing file has too few of them.
  bool AutomaticPoints(const TChartPoint& click, int count, TChartPoint* points);
  // Finishes after the last click: trim, report or commit, reference lines off.
  TLineToolState Finish();
  virtual void UpdateProjections(const TChartPoint& point) = 0;
  int ReferenceCount() const { return second_ ? 3 : 2; }

  TPrice* anchor_ = nullptr;
  TPrice* second_ = nullptr;
  TPrice* moving_ = nullptr;
  uint8_t labelKind_ = 0;  // of the levels
};

class TFibRetDnTool : public TFibPriceTool {
 public:
  using TFibPriceTool::TFibPriceTool;
  TFibToolRule Rule() const override;
  std::string Section() const override;
  TLineToolState FirstClick(TChartPoint point) override;

 protected:
  void UpdateProjections(const TChartPoint& point) override;
};

class TFibRetUpTool : public TFibRetDnTool {
 public:
  using TFibRetDnTool::TFibRetDnTool;
  TFibToolRule Rule() const override;
};

class TFibExpDnTool : public TFibPriceTool {
 public:
  TFibExpDnTool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t color, bool report)
      : TFibPriceTool(pane, reportGrid, color, report) {}
  TFibToolRule Rule() const override;
  std::string Section() const override;

 protected:
  void UpdateProjections(const TChartPoint& point) override;
};

class TFibExpUpTool : public TFibExpDnTool {
 public:
  using TFibExpDnTool::TFibExpDnTool;
  TFibToolRule Rule() const override;
};

class TFibAppDnTool : public TFibPriceTool {
 public:
  using TFibPriceTool::TFibPriceTool;
  TFibToolRule Rule() const override;
  std::string Section() const override;
  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterSecondClick(TChartPoint point) override;
  TLineToolState ThirdClick(TChartPoint point) override;

 protected:
  void UpdateProjections(const TChartPoint& point) override;
};

class TFibAppUpTool : public TFibAppDnTool {
 public:
  using TFibAppDnTool::TFibAppDnTool;
  TFibToolRule Rule() const override;
};

// The factories: the down class or its up class, with the down tool's arguments.
template <class T>
std::unique_ptr<TFibPriceTool> MakeFibRetTool(IToolPane& pane, ICPPGridForm* grid, int32_t color,
                                              bool report, bool automatic) {
  return std::make_unique<T>(pane, grid, color, report, automatic);
}
template <class T>
std::unique_ptr<TFibPriceTool> MakeFibExpTool(IToolPane& pane, ICPPGridForm* grid, int32_t color,
                                              bool report) {
  return std::make_unique<T>(pane, grid, color, report);
}
template <class T>
std::unique_ptr<TFibPriceTool> MakeFibAppTool(IToolPane& pane, ICPPGridForm* grid, int32_t color,
                                              bool report, bool automatic) {
  return std::make_unique<T>(pane, grid, color, report, automatic);
}

}  // namespace vx
