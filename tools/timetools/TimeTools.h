// The time tools' place in a set of tool factories: the Fibonacci time tools, fast Fib time, time
// counts, the date-file tool and the cycle accordion are made by the buttons of the set.
#pragma once

namespace vx {

class TToolFactories;

void RegisterTimeTools(TToolFactories& factories);

}  // namespace vx
