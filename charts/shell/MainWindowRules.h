#pragma once
// The main window's rules without a window: where its stored placement puts it, and the texts of
// its status panels.
#include <optional>
#include <string>

namespace vx {

// VX.INI [Window] as stored; -1 where a key is missing.
struct TWindowPlacement {
  int State = -1, Left = -1, Top = -1, Width = -1, Height = -1;
};
// What is applied: the state when one is stored (0 normal, 1 minimised, 2 maximised), and the
// edges and size only for the normal state. A left edge past the screen width - 10 (a top past
// the screen height - 10) becomes 0.
struct TPlacementPlan {
  std::optional<int> State, Left, Top, Width, Height;
};
TPlacementPlan PlanWindowPlacement(const TWindowPlacement& stored, int screenWidth,
                                   int screenHeight);

// The initial client size of the main window, centred on the screen.
constexpr int kMainClientWidth = 1029, kMainClientHeight = 734;

// The marker ratios: "0.382r" when the retracement is above 0, then (after ", " when text
// precedes) "0.618a " when the alternate is; empty when neither is.
std::string MarkerRatiosText(double retracement, double alternate);

// The bar number panel of bar Bar: the real bar count - Bar (0 on the last bar) with the hint
// "Bar Number (<visible> visible)"; empty with the hint "Bar Number" on a future bar.
struct TPanelText {
  std::string Text, Hint;
};
TPanelText BarNumberPanel(int bar, int realBarCount, const std::string& visibleText);

// The status bar's panel of the feed's refused bars: the latest one told without a message box
// and how many were told so since the last box; empty before the first, and again after a box
// (which shows the latest itself). A live chart's refusal of its server's records, never told in
// a box, shows as its chart tells it until the feed's next.
class TFeedRefusalPanel {
 public:
  // A refused bar (Text: its message) told in a message box (InBox) or else on the panel.
  void Told(const std::string& text, bool inBox);
  // A live chart's text of the records it refused.
  void LiveRefused(const std::string& text);
  // "1 feed bar refused since the last message box: <text>", "3 feed bars refused since the last
  // message box; the latest: <text>", or a live chart's text when it was told last.
  std::string Text() const;

 private:
  std::string latest_, live_;
  int sinceBox_ = 0;
  bool liveLast_ = false;
};

}  // namespace vx
