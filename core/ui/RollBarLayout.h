// Where the roll-up title bar puts its three buttons and the icon, from its own size and which of
// them it shows. Plain rectangles (right and bottom exclusive); an empty one is not shown.
#pragma once

namespace vx {

struct TBarRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const TBarRect&) const = default;
};

struct TRollBarLayout {
  TBarRect Minimize, RollUp, Close, Icon;
  bool operator==(const TRollBarLayout&) const = default;
};

// Buttons of 15 x 13 at the right: minimise (W - 47), roll-up (W - 32), close (W - 15). Without
// close, minimise moves to the roll-up place 2 pixels further right and roll-up takes the close
// place; then without roll-up, minimise takes the roll-up place; then without minimise it is
// empty. The icon is the square (0, 0, H, H).
inline TRollBarLayout RollBarButtons(int w, int h, bool showClose, bool showRollUp,
                                     bool showMinimize, bool showIcon) {
  const int top = (h - 13) / 2;
  TRollBarLayout l;
  l.Minimize = {w - 47, top, w - 32, top + 13};
  l.RollUp = {w - 32, top, w - 17, top + 13};
  l.Close = {w - 15, top, w, top + 13};
  if (!showClose) {
    l.Minimize = {l.RollUp.Left + 2, top, l.RollUp.Right + 2, top + 13};
    l.RollUp = l.Close;
    l.Close = {};
  }
  if (!showRollUp) {
    l.Minimize = l.RollUp;
    l.RollUp = {};
  }
  if (!showMinimize) l.Minimize = {};
  if (showIcon) l.Icon = {0, 0, h, h};
  return l;
}

}  // namespace vx
