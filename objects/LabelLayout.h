// Where the labels of objects lying close together go so that none covers another: labels of
// levels at nearly one price are stacked apart (each as near its own row as the others let it
// be), and labels of lines at nearly one date are given lanes of their own.
#pragma once

#include <utility>
#include <vector>

namespace vx {

// The rows (centres) of labels Height high at the given rows: no two closer than Height, each
// run of crowded labels centred on the mean of its own rows and kept between Top + Height / 2
// and Bottom - Height / 2 when it fits there. The result is in the order of the input.
std::vector<int> SpreadLabelRows(const std::vector<int>& rows, int height, int top, int bottom);

// A lane (0, 1, ...) for each label spanning columns first..second: a label takes the lowest
// lane in which it keeps Gap columns clear of the labels before it (the labels are placed from
// the left). The result is in the order of the input.
std::vector<int> LabelLanes(const std::vector<std::pair<int, int>>& spans, int gap);

}  // namespace vx
