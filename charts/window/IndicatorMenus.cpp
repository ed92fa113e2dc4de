/*
 * Holds the two indicator tables and works out the pane menu's state from plain facts.
 * PreparePaneMenu first sets what holds with no pane, then overrides it in two steps, for a pane
 * and for a pane with an analysis, so an early return still leaves every item filled in.
 */
#include "charts/window/IndicatorMenus.h"

namespace vx {

const std::array<TIndicatorItem, 15> kPaneIndicatorMenuItems = {{
    {"AD&X...", "adx"},
    {"&Directional Indicator...", "di"},
    {"Vexic Trend &Filter...", "vxf"},
    {"Historica&l Volatility Ratio...", "hvr"},
    {"MACD &Histogram...", "macd"},
    {"Moving Average &Oscillator...", "maosc"},
    {"Open &Interest...", "opInt"},
    {"Rate of &Change...", "roc"},
    {"&RSI...", "rsi"},
    {"Slow &Stochastics...", "stoch"},
    {"Std Dev Bands - &Width...", "bollW"},
    {"Std Dev Bands - &Position...", "bollP"},
    {"VX Oscillator...", "vxOscillator"},
    {"VX Stochastic...", "vxstoch"},
    {"&Volume...", "vol"},
}};

const std::array<TIndicatorItem, 5> kOverlayMenuItems = {{
    {"&Keltner Average True Range Bands", "trma"},
    {"Moving Average Lines", "ma"},
    {"Vexic Moving &Average...", "vma"},
    {"Moving Average P&ct Bands...", "maPercent"},
    {"Standard Deviation (&Bollinger) Bands", "bollinger"},
}};

bool IsPaneIndicatorName(const std::string& elementName) {
  // The match is exact, case included, and the overlays are not searched: "rsi" is found, "RSI"
  // and "ma" are not.
  for (const TIndicatorItem& item : kPaneIndicatorMenuItems)
    if (elementName == item.ElementName) return true;
  return false;
}

TPaneMenuState PreparePaneMenu(const TPaneMenuFacts& f, int previousTag) {
  TPaneMenuState s;
  for (int i = 0; i < 5; ++i) s.SizeChecked[size_t(i)] = f.SizeIndex == i;
  s.TimeBandsEnabled = f.ChartHasData && f.HasPrimarySwings;
  s.TabbedChecked = f.Tabbed;
  s.Tag = previousTag;
  s.Properties = {"Properties...", true, false, false};
  s.Details = {"Details...", false, false, false};
  s.RemoveBands = {"Remove Time Bands", true, false, false};
  if (!f.OnPane) return s;
  s.RemoveBands.Enabled = f.PaneShowsBand;
  s.Tag = f.PaneNumber;
  // An empty pane numbered 3 leaves here with tag 3, its Properties and Details still disabled.
  if (!f.HasAnalysis) return s;
  // An empty caption hides the item; Details can also be visible yet disabled.
  s.Properties = {f.PropertiesCaption, !f.PropertiesCaption.empty(), true, false};
  s.PropertiesToAnalysis = true;
  s.Details = {f.DetailsCaption, !f.DetailsCaption.empty(), f.DetailsEnabled, false};
  return s;
}

}  // namespace vx
