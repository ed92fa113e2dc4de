// The built-in functions of the formula language: prices and dates of bars, sums and extremes,
// bar tests, turning points, the day studies and the indicator functions, registered in a fixed
// order that the name lookup walks.
#pragma once

#include <string>
#include <vector>

namespace vx {

class TVariables;

// The 132 names in registration order.
const std::vector<std::string>& BuiltInNames();
// Adds every built-in to the table, in that order.
void RegisterBuiltIns(TVariables& table);

}  // namespace vx
