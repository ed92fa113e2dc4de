/*
 * Pairs tool kinds with functions that build the matching tool, so that code holding the factories
 * can create a tool from its kind without including the tool's class. No tool is built during
 * registration; that happens when a factory is called with a pane.
 */
#include "tools/DrawingTools.h"

#include "tools/ToolCatalogue.h"
#include "tools/channels/AndrewsTool.h"
#include "tools/channels/BabsonTool.h"
#include "tools/channels/RegressionLineTool.h"
#include "tools/counts/PriceCountsTool.h"
#include "tools/gann/GannAnglesTool.h"
#include "tools/gann/PTSquareTool.h"
#include "tools/gann/RetAnglesTool.h"
#include "tools/labels/LabelTools.h"

namespace vx {

namespace {

// T must be constructible from the pane alone; a tool that needs more arguments has to be
// registered with its own lambda.
template <class T>
TToolFactory Make() {
  return [](IToolPane& pane) { return std::make_unique<T>(pane); };
}

}  // namespace

void RegisterDrawingTools(TToolFactories& factories) {
  using K = TToolKind;
  factories.Register(K::Regression, Make<TRegressionLineTool>());
  factories.Register(K::Babson, Make<TBabsonTool>());
  factories.Register(K::Andrews, Make<TAndrewsTool>());
  factories.Register(K::GannAngles, Make<TGannAnglesTool>());
  // PTSquare and PTBox share one class and differ only in the constructor's flag, false here and
  // true for PTBox, which Make could not pass.
  factories.Register(K::PTSquare,
                     [](IToolPane& pane) { return std::make_unique<TPTSquareTool>(pane, false); });
  factories.Register(K::PTBox,
                     [](IToolPane& pane) { return std::make_unique<TPTSquareTool>(pane, true); });
  factories.Register(K::RetAngles, Make<TRetAnglesTool>());
  factories.Register(K::PriceCounts, Make<TPriceCountsTool>());
  factories.Register(K::PricePct, Make<TPricePctTool>());
  factories.Register(K::BarLabels, Make<TBarLabelsTool>());
}

}  // namespace vx
