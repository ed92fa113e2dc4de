// The view, price-study column and time pane the rhythm zones are tested against: bar numbers
// as x values, fixed linear scales, prices with two decimals.
#pragma once

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/chart/Charts.h"
#include "core/studies/Analysis.h"
#include "core/studies/AnalysisPanes.h"

namespace vx::zonetest {

struct ChartView : IAnalysisView {
  const TChart* chart = nullptr;
  bool calendarDays = false;
  explicit ChartView(const TChart* c) : chart(c) {}
  int RealBarCount() const override { return chart ? chart->GetRealBarCount() : 0; }
  int BarOfDate(double date) const override { return chart ? chart->IndexOfDate(date) : 0; }
  std::string FormatPrice(float price) const override {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(price));
    return buf;
  }
  const TChart* Chart() const override { return chart; }
  bool IsCalendarDays() const override { return calendarDays; }
  double XOfDate(double date) const override {
    return calendarDays ? date : double(BarOfDate(date));
  }
};

// Plot from (Left, 0), Width wide; row = 500 - 2 x (price - 100).
struct Column : IPriceStudyColumn {
  int Left = 600, Width = 20;
  int PlotLeft() const override { return Left; }
  int PlotTop() const override { return 0; }
  int PlotWidth() const override { return Width; }
  int PlotHeight() const override { return 500; }
  std::optional<int> PriceToRow(double price) const override {
    return int(std::lround(500 - 2 * (price - 100)));
  }
};

// Plot 0..Width x Top..Top+Height; the column of x value (a bar number) is 10 x it.
struct Pane : IAnalysisPane {
  int Top = 40, Height = 60, Width = 600;
  int PlotLeft() const override { return 0; }
  int PlotTop() const override { return Top; }
  int PlotWidth() const override { return Width; }
  int PlotHeight() const override { return Height; }
  bool MoveToValue(vx::TCanvas& canvas, double x, double) override {
    canvas.MoveTo(int(std::lround(x * 10)), Top);
    return true;
  }
  bool LineToValue(vx::TCanvas& canvas, double x, double) override {
    canvas.LineTo(int(std::lround(x * 10)), Top);
    return true;
  }
  int PaneNumber() const override { return 1; }
  void SetCaption(const std::string&) override {}
  void ShowProperties(const std::string&) override {}
  void Invalidate() override {}
};

}  // namespace vx::zonetest
