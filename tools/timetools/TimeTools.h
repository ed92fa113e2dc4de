// The time tools' place in the tool catalogue: the Fibonacci time tools, fast Fib time, time
// counts, the date-file tool and the cycle accordion are made by their buttons from now on.
#pragma once

namespace vx {

void RegisterTimeTools();

}  // namespace vx
