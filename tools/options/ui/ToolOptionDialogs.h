// The option dialogs the tool buttons' right button opens for the squaring, trend, parallel,
// regression, cycle accordion, count, bar label and fast Fibonacci time tools, added to the
// buttons' runners.
#pragma once

namespace vx {

class TToolDialogs;

void RegisterToolOptionDialogs(TToolDialogs& dialogs);

}  // namespace vx
