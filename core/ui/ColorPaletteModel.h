// The colour palette of the colour button without a window: the 20 colours in their four
// columns, the geometry of the cells, which cell the mouse is over, where the palette opens near
// the screen's edges, and the palette's hot and selected cells as the mouse moves and chooses.
// Colours are Windows colour integers (0x00BBGGRR).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vx {

constexpr int kPaletteWidth = 78, kPaletteHeight = 128;
constexpr int kPaletteCells = 20;
constexpr int kExtraCell = 20;  // the current colour when it is none of the twenty
constexpr int kNoCell = 22;     // no cell has been hot yet

struct TPaletteRect {
  int Left, Top, Right, Bottom;  // Right and Bottom exclusive
};

// White, red, lime, blue, money green, black, maroon, ... medium grey, in palette order.
const std::array<int32_t, kPaletteCells>& PaletteColors();
// The 16 x 16 square of cell 0..19, or of the extra cell 20.
TPaletteRect PaletteCellRect(int cell);
// The palette cell under (x, y) by the palette's column and row rule; nothing outside x 3..74,
// y 3..92.
std::optional<int> PaletteCellAt(int x, int y);
// Inside the extra cell's area (x 57..74, y 105..122).
bool InExtraCell(int x, int y);

struct TScreenPoint {
  int X = 0, Y = 0;
  bool operator==(const TScreenPoint&) const = default;
};
// The palette's top-left on the screen: under the button, left-aligned with it, or above it
// when there is no room below, pushed inside the screen's left and right edges. P is the
// button's client point (1, height - 2) on the screen, ButtonTopLeft the button's own.
TScreenPoint PalettePosition(TScreenPoint p, int screenWidth, int screenHeight,
                             TScreenPoint buttonTopLeft);

// What the palette remembers between mouse events.
class TPaletteState {
 public:
  // Opening on a colour: the cell of exactly that colour is selected, else the extra cell.
  explicit TPaletteState(int32_t currentColor);

  // The mouse moved to (x, y); true when the cells must be drawn again.
  bool MouseMove(int x, int y);
  void MouseDown() { pressed_ = hot_; }
  // The button was released at (x, y): the chosen colour, or nothing (the palette stays open).
  std::optional<int32_t> MouseUp(int x, int y) const;

  int Hot() const { return hot_; }
  int Selected() const { return selected_; }
  bool ExtraShown() const { return extraShown_; }
  int32_t Current() const { return current_; }
  // The colour of a cell (the current colour for the extra cell).
  int32_t CellColor(int cell) const;

 private:
  int32_t current_;
  bool extraShown_ = false;
  int hot_ = kNoCell;
  int selected_ = 0;
  int pressed_ = -1;
};

}  // namespace vx
