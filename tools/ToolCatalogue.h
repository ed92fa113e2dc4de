// The catalogue of the drawing tools: each kind with its class, cursor, clicks and how its last
// click ends, and a factory that makes it on a pane. The line, level and eraser tools are made
// here; the other families register their factories when they are built, and until then a
// command for them makes nothing.
#pragma once

#include <functional>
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
// Replaces the factory of a kind (an empty function removes it).
void RegisterToolFactory(TToolKind kind, TToolFactory factory);
bool HasToolFactory(TToolKind kind);
// A new tool of the kind on the pane; nullptr when the kind has no factory yet.
std::unique_ptr<TLineTool> CreateTool(TToolKind kind, IToolPane& pane);

}  // namespace vx
