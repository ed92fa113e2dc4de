// The drawing tools' settings of a new root: the desk file "VxDesk.Ini" with the rows each
// tool's dialog shows on a fresh desk ticked (every value once), the end-of-wave pages with their
// "Defaults", and bar labels that show the date and the price, so every tool draws from its first
// use. Fibonacci price rows take the Fib price palette's colours, count rows their section's.
#pragma once

#include <string>

namespace vx {

// Writes those settings into the desk file at Path when it is empty (a desk a user has set up is
// never touched). True when it wrote; a file that cannot be written throws.
bool LayOutToolDesk(const std::string& Path);

}  // namespace vx
