// The option dialogs the tool buttons' right button opens for the squaring, trend, parallel,
// regression, cycle accordion, count, bar label and fast Fibonacci time tools, registered as the
// buttons' runners.
#pragma once

namespace vx {

void RegisterToolOptionDialogs();

}  // namespace vx
