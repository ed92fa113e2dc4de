// The sets a root folder starts with: a "default" set of every kind and the six "End Of Wave"
// groups (their ratio, trading-day and calendar-day sets). Their column captions are the
// projection types the engine knows, so the calendar types of daily charts are laid off in days.
#pragma once

#include <string>
#include <vector>

#include "platform/grid/GridCsv.h"

namespace vx {

// The shipped grid of a kind's default set, or of a group's set ("End Of Wave 3").
TGridRows DefaultSetGrid(int kind, const std::string& group = "Default");

// Writes every shipped set missing from the sets folder (an existing file of the name in any
// case is kept as it is); the files written. Errors are swallowed: a folder that cannot be
// written leaves the report with what is there.
std::vector<std::string> EnsureDefaultSets();

}  // namespace vx
