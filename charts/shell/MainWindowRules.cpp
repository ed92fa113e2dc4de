/*
 * Works out values and texts for the main window to apply or show. Placement and the two text
 * functions depend on their arguments alone, while TFeedRefusalPanel remembers refusals, and its
 * Text follows whichever of Told and LiveRefused came last.
 */
#include "charts/shell/MainWindowRules.h"

#include "core/text/NumberRounding.h"

namespace vx {

TPlacementPlan PlanWindowPlacement(const TWindowPlacement& s, int screenWidth, int screenHeight) {
  TPlacementPlan plan;
  if (s.State != -1) plan.State = s.State;
  if (s.State != 0) return plan;
  // On a screen 1920 wide, 1910 stays and 1911 becomes 0. A missing edge, -1, passes unchanged and
  // is dropped below.
  const int left = s.Left > screenWidth - 10 ? 0 : s.Left;
  const int top = s.Top > screenHeight - 10 ? 0 : s.Top;
  if (left != -1) plan.Left = left;
  if (s.Width != -1) plan.Width = s.Width;
  if (top != -1) plan.Top = top;
  if (s.Height != -1) plan.Height = s.Height;
  return plan;
}

std::string MarkerRatiosText(double retracement, double alternate) {
  std::string text;
  if (retracement > 0) text = FormatFixed(retracement, 0, 3) + "r";
  if (alternate > 0) {
    if (!text.empty()) text += ", ";
    text += FormatFixed(alternate, 0, 3) + "a ";
  }
  return text;
}

TPanelText BarNumberPanel(int bar, int realBarCount, const std::string& visibleText) {
  if (bar > realBarCount) return {"", "Bar Number"};
  return {std::to_string(realBarCount - bar), "Bar Number (" + visibleText + " visible)"};
}

void TFeedRefusalPanel::Told(const std::string& text, bool inBox) {
  latest_ = inBox ? std::string() : text;
  sinceBox_ = inBox ? 0 : sinceBox_ + 1;
  // The feed takes the panel back. Its count is still right, because LiveRefused does not touch
  // sinceBox_.
  liveLast_ = false;
}

void TFeedRefusalPanel::LiveRefused(const std::string& text) {
  live_ = text;
  liveLast_ = true;
}

std::string TFeedRefusalPanel::Text() const {
  if (liveLast_) return live_;
  if (sinceBox_ == 0) return {};
  if (sinceBox_ == 1) return "1 feed bar refused since the last message box: " + latest_;
  return std::to_string(sinceBox_) +
         " feed bars refused since the last message box; the latest: " + latest_;
}

}  // namespace vx
