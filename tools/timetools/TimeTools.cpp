/*
 * Connects each time tool kind to a factory that builds the matching tool class, so a caller
 * holding the factories can create one by kind.
 */
#include "tools/timetools/TimeTools.h"

#include "tools/ToolCatalogue.h"
#include "tools/timetools/FibTimeTools.h"
#include "tools/timetools/TimeCountTools.h"
#include "objects/TimeLine.h"

namespace vx {

namespace {
template <class T>
TToolFactory Make() {
  // The lambda captures nothing and builds a new tool on each call, bound to the pane it is given.
  return [](IToolPane& pane) { return std::make_unique<T>(pane); };
}
}  // namespace

void RegisterTimeTools(TToolFactories& factories) {
  factories.Register(TToolKind::FibTime2, Make<TFibTime2Tool>());
  factories.Register(TToolKind::FibTime3, Make<TFibTime3Tool>());
  factories.Register(TToolKind::AutoFibTime, Make<TAutoFibTimeTool>());
  factories.Register(TToolKind::TimeCounts, Make<TTimeCountsTool>());
  factories.Register(TToolKind::DateFile, Make<TDateFileTool>());
  factories.Register(TToolKind::CycleAccordion, Make<TCycleAccordionTool>());
}

}  // namespace vx
