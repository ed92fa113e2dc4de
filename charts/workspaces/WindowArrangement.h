#pragma once
// Where the workspace windows go when they are arranged in the main window's document area,
// without windows: cascading windows, the row of minimised ones, and a window brought inside
// the area.
#include <vector>

#include "charts/workspaces/ScreenManagerRules.h"

namespace vx {

// N windows cascaded over an area Width x Height, front-most last: each Step pixels right of and
// below the one before, all of one size, the area less the steps of the whole run but never less
// than half the area each way. A run that would leave the area begins again at its top left.
std::vector<TTileCell> CascadeCells(int N, int Width, int Height, int Step);

struct TCellSize {
  int Width = 0, Height = 0;
};
// Minimised windows of the given sizes in rows along the foot of an area Width x Height, each
// row filled from the left and the next one above it once a window no longer fits.
std::vector<TTileCell> IconCells(const std::vector<TCellSize>& Sizes, int Width, int Height);

// Cell moved into an area Width x Height, and shrunk where it is larger, so that its title bar
// and borders show: what lies past the right or bottom edge comes in first, the left and top
// edges win.
TTileCell KeptInside(TTileCell Cell, int Width, int Height);

}  // namespace vx
