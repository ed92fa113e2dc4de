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

template <class T>
TToolFactory Make() {
  return [](IToolPane& pane) { return std::make_unique<T>(pane); };
}

}  // namespace

void RegisterDrawingTools() {
  using K = TToolKind;
  RegisterToolFactory(K::Regression, Make<TRegressionLineTool>());
  RegisterToolFactory(K::Babson, Make<TBabsonTool>());
  RegisterToolFactory(K::Andrews, Make<TAndrewsTool>());
  RegisterToolFactory(K::GannAngles, Make<TGannAnglesTool>());
  RegisterToolFactory(K::PTSquare,
                      [](IToolPane& pane) { return std::make_unique<TPTSquareTool>(pane, false); });
  RegisterToolFactory(K::PTBox,
                      [](IToolPane& pane) { return std::make_unique<TPTSquareTool>(pane, true); });
  RegisterToolFactory(K::RetAngles, Make<TRetAnglesTool>());
  RegisterToolFactory(K::PriceCounts, Make<TPriceCountsTool>());
  RegisterToolFactory(K::PricePct, Make<TPricePctTool>());
  RegisterToolFactory(K::BarLabels, Make<TBarLabelsTool>());
}

}  // namespace vx
