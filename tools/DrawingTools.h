// The drawing tools made by the tool buttons and the price-line fly-out: the regression channel,
// Babson lines and the Andrews pitchfork, the Gann angles, the price-time square and the box,
// the range angles, price counts, percent of price and the bar labels. The main window's tool
// buttons take them when they are made; the text and pivot-label tools come from their palettes.
#pragma once

namespace vx {

class TToolFactories;

void RegisterDrawingTools(TToolFactories& factories);

}  // namespace vx
