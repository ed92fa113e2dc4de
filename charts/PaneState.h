// How the price pane shows its chart: bar style, bars and swings shown, calendar or trading
// days, thick bars, zoomed. The queries carry the display state's names, so the pane reads the
// same whichever state object holds them.
#pragma once

namespace vx {

struct TPaneState {
  int BarType = 2;  // 0 candlesticks, 1 line through closes, 2 OHLC, 3 colour bars, 4 by period
  bool Bars = true, Swings = false, CalendarDays = false, ThickBars = false, Zoomed = false;

  void SetDefaults(bool intraday) {
    BarType = intraday ? 4 : 2;
    Bars = true;
    CalendarDays = false;
  }
  bool IsCandlesticks() const { return BarType == 0; }
  bool IsLineThroughCloses() const { return BarType == 1; }
  bool IsOHLCBars() const { return BarType == 2; }
  bool IsColorBars() const { return BarType == 3; }
  bool IsColorByPeriod() const { return BarType == 4; }
  bool BarsShown() const { return Bars; }
  bool SwingsShown() const { return Swings; }
  bool IsCalendarDays() const { return CalendarDays; }
  bool IsThickBars() const { return ThickBars; }
  bool IsZoomed() const { return Zoomed; }
};

}  // namespace vx
