#include "charts/workspaces/WindowArrangement.h"

#include <algorithm>

namespace vx {

std::vector<TTileCell> CascadeCells(int N, int Width, int Height, int Step) {
  std::vector<TTileCell> cells;
  if (N <= 0) return cells;
  Step = std::max(1, Step);
  // Half an odd width rounds up: two such windows never leave a pixel between them unused.
  const int w = std::max((Width + 1) / 2, Width - Step * (N - 1));
  const int h = std::max((Height + 1) / 2, Height - Step * (N - 1));
  // The windows one run holds before its last would cross the area's right or bottom edge.
  const int run = 1 + std::max(0, std::min(Width - w, Height - h) / Step);
  for (int i = 0; i < N; ++i) {
    const int at = (i % run) * Step;
    cells.push_back({at, at, w, h});
  }
  return cells;
}

std::vector<TTileCell> IconCells(const std::vector<TCellSize>& Sizes, int Width, int Height) {
  std::vector<TTileCell> cells;
  int x = 0, foot = Height, rowHeight = 0;
  for (const TCellSize& s : Sizes) {
    if (x > 0 && x + s.Width > Width) {
      foot -= rowHeight;
      x = 0;
      rowHeight = 0;
    }
    cells.push_back({x, foot - s.Height, s.Width, s.Height});
    x += s.Width;
    rowHeight = std::max(rowHeight, s.Height);
  }
  return cells;
}

TTileCell KeptInside(TTileCell Cell, int Width, int Height) {
  Cell.Width = std::min(Cell.Width, Width);
  Cell.Height = std::min(Cell.Height, Height);
  Cell.Left = std::max(0, std::min(Cell.Left, Width - Cell.Width));
  Cell.Top = std::max(0, std::min(Cell.Top, Height - Cell.Height));
  return Cell;
}

}  // namespace vx
