/*
 * Turns mouse positions into palette cells and cells into squares and colours, places the palette
 * on the screen, and tracks its hot, selected and pressed cells. Cells are numbered down the
 * columns, five to a column, in both the squares and the hit test. Choosing takes three steps in
 * order: MouseMove makes a cell hot, MouseDown remembers it, and MouseUp gives its colour if the
 * same cell is still hot.
 */
#include "core/ui/ColorPaletteModel.h"

namespace vx {

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The column or row of a coordinate: the steps widen by a pixel towards the palette's start.
int Band(int v) { return v <= 21 ? v / 21 : v <= 39 ? v / 20 : v / 19; }

}  // namespace

const std::array<int32_t, kPaletteCells>& PaletteColors() {
  static const std::array<int32_t, kPaletteCells> colors = {
      Rgb(255, 255, 255), Rgb(255, 0, 0),     Rgb(0, 255, 0),     Rgb(0, 0, 255),
      Rgb(192, 220, 192), Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),
      Rgb(0, 0, 128),     Rgb(166, 202, 240), Rgb(192, 192, 192), Rgb(255, 255, 0),
      Rgb(0, 255, 255),   Rgb(255, 0, 255),   Rgb(255, 251, 240), Rgb(128, 128, 128),
      Rgb(128, 128, 0),   Rgb(0, 128, 128),   Rgb(128, 0, 128),   Rgb(160, 160, 164)};
  return colors;
}

TPaletteRect PaletteCellRect(int cell) {
  if (cell == kExtraCell) return {58, 106, 74, 122};
  const int left = (cell / 5) * 18 + 4, top = (cell % 5) * 18 + 4;
  return {left, top, left + 16, top + 16};
}

std::optional<int> PaletteCellAt(int x, int y) {
  if (x < 3 || x > 74 || y < 3 || y > 92) return std::nullopt;
  // The bands start at 3, 21, 40, 57 and 76, so the gaps between the squares belong to a cell too:
  // (45, 30) is column 2, row 1, cell 11.
  return Band(x) * 5 + Band(y);
}

bool InExtraCell(int x, int y) { return x >= 57 && x <= 74 && y >= 105 && y <= 122; }

TScreenPoint PalettePosition(TScreenPoint p, int sw, int sh, TScreenPoint button) {
  const bool noRoomBelow = sh < p.Y + kPaletteHeight;
  const bool noRoomRight = sw < p.X + kPaletteWidth;
  TScreenPoint q = p;
  if (noRoomBelow && noRoomRight)
    q = {sw - 77, button.Y - 130};
  else if (noRoomBelow && p.X < 0)
    q = {1, button.Y - 130};
  else if (noRoomBelow)
    q = {button.X + 1, button.Y - 130};
  else if (noRoomRight)
    q = {sw - 77, p.Y};
  else if (p.X < 0)
    q = {1, p.Y};
  // The branches above already allow for this shift: 130 less 2 puts the palette its full height
  // of 128 above the button, and 77 plus 1 its full width of 78 from the right edge.
  return {q.X - 1, q.Y + 2};
}

TPaletteState::TPaletteState(int32_t currentColor) : current_(currentColor) {
  const auto& colors = PaletteColors();
  extraShown_ = true;
  selected_ = kExtraCell;
  for (int i = 0; i < kPaletteCells; ++i)
    if (colors[static_cast<size_t>(i)] == currentColor) {
      selected_ = i;
      extraShown_ = false;
      break;
    }
}

bool TPaletteState::MouseMove(int x, int y) {
  if (extraShown_ && InExtraCell(x, y) && hot_ != kExtraCell && selected_ != kExtraCell) {
    hot_ = selected_ = kExtraCell;
    return true;
  }
  const std::optional<int> cell = PaletteCellAt(x, y);
  if (!cell) return false;
  if (*cell == hot_ || *cell == selected_) {
    // The cell selected on opening becomes hot without a redraw, so that a click on it can choose
    // it.
    if (hot_ == kNoCell) hot_ = selected_;
    return false;
  }
  hot_ = selected_ = *cell;
  return true;
}

std::optional<int32_t> TPaletteState::MouseUp(int x, int y) const {
  // pressed_ starts at -1, which hot_ never holds, so a release without a press chooses nothing.
  if (hot_ != pressed_) return std::nullopt;
  if (hot_ == kExtraCell && extraShown_ && InExtraCell(x, y)) return current_;
  // hot_ keeps its cell after the mouse has left the cells, so the release point is tested as
  // well.
  if (hot_ >= 0 && hot_ < kPaletteCells && PaletteCellAt(x, y)) return CellColor(hot_);
  return std::nullopt;
}

int32_t TPaletteState::CellColor(int cell) const {
  if (cell == kExtraCell) return current_;
  return cell >= 0 && cell < kPaletteCells ? PaletteColors()[static_cast<size_t>(cell)] : 0;
}

}  // namespace vx
