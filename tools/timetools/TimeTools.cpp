#include "tools/timetools/TimeTools.h"

#include "tools/ToolCatalogue.h"
#include "tools/timetools/FibTimeTools.h"
#include "tools/timetools/TimeCountTools.h"
#include "objects/TimeLine.h"

namespace vx {

namespace {
template <class T>
TToolFactory Make() {
  return [](IToolPane& pane) { return std::make_unique<T>(pane); };
}
}  // namespace

void RegisterTimeTools() {
  RegisterToolFactory(TToolKind::FibTime2, Make<TFibTime2Tool>());
  RegisterToolFactory(TToolKind::FibTime3, Make<TFibTime3Tool>());
  RegisterToolFactory(TToolKind::AutoFibTime, Make<TAutoFibTimeTool>());
  RegisterToolFactory(TToolKind::TimeCounts, Make<TTimeCountsTool>());
  RegisterToolFactory(TToolKind::DateFile, Make<TDateFileTool>());
  RegisterToolFactory(TToolKind::CycleAccordion, Make<TCycleAccordionTool>());
}

}  // namespace vx
