// The catalogue of the drawing tools: each kind with its class, cursor, clicks and how its last
// click ends, and the factories that make them on a pane. The line, level and eraser tools are
// made here; the other families add their factories to the set of the buttons that make them,
// and until then a command for them makes nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "tools/LineTool.h"

namespace vx {

enum class TToolKind {
  Trend,
  TimeLine,
  PriceLine,
  OpenLine,
  HighLine,
  LowLine,
  CloseLine,
  EraseOne,
  EraseGroup,
  EraseKeepOne,
  Parallel,
  TrainingCutoff,
  Regression,
  Babson,
  Andrews,
  GannAngles,
  PTSquare,
  PTBox,
  RetAngles,
  FibRetDn,
  FibRetUp,
  FibExpDn,
  FibExpUp,
  FibAppDn,
  FibAppUp,
  FibWave2,
  FibWave3,
  FibWave4,
  FibWave5,
  FibWaveC,
  FibTime2,
  FibTime3,
  AutoFibTime,
  TimeLineForCustomPriceReport,
  Time2ForCustomPriceReport,
  Time3ForCustomPriceReport,
  TimeCounts,
  DateFile,
  CycleAccordion,
  PriceCounts,
  PricePct,
  AddText,
  PivotLabels,
  BarLabels,
};

struct TToolInfo {
  TToolKind Kind;
  const char* ClassName;
  int Cursor;
  const char* CursorName;
  int Clicks;  // the most a tool of the kind takes
  bool StaysCurrent;  // its last click returns 2
};

// Every kind, in the order above.
const std::vector<TToolInfo>& ToolCatalogue();
const TToolInfo& ToolInfo(TToolKind kind);

using TToolFactory = std::function<std::unique_ptr<TLineTool>(IToolPane& pane)>;

// The factories of one set of tool buttons: the line, level and eraser tools from the start; the
// layers that implement the other families add theirs when the buttons' owner is built, and they
// go with it.
class TToolFactories {
 public:
  TToolFactories();
  // Replaces the factory of a kind (an empty function removes it).
  void Register(TToolKind kind, TToolFactory factory);
  bool Has(TToolKind kind) const { return factories_.count(kind) != 0; }
  // A new tool of the kind on the pane; nullptr when the kind has no factory.
  std::unique_ptr<TLineTool> Create(TToolKind kind, IToolPane& pane) const;

 private:
  std::map<TToolKind, TToolFactory> factories_;
};

}  // namespace vx
