// A view and a pane for the analyses in tests: the view reads a chart and shows a range of its
// bars; both record what is drawn through them as segments in x values and values (prices on
// the price pane), with the pen they were drawn with.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/studies/Analysis.h"
#include "core/chart/Charts.h"

namespace vx::indtest {

struct Segment {
  double X1, Y1, X2, Y2;
  vx::TPen Pen;
};

// Pen moves in value space, as a pane or the price pane would take them.
struct ValueRecorder {
  std::vector<Segment> Segments;
  int Moves = 0;
  double X = 0, Y = 0;
  bool Move(vx::TCanvas& canvas, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    X = x, Y = y, ++Moves;
    canvas.MoveTo(Pixel(x), Pixel(y));
    return true;
  }
  bool Line(vx::TCanvas& canvas, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    Segments.push_back({X, Y, x, y, canvas.Pen});
    X = x, Y = y;
    canvas.LineTo(Pixel(x), Pixel(y));
    return true;
  }
  // The canvas takes pixels: a value (a date, a price in the billions) is held within them.
  static int Pixel(double v) { return int(std::clamp(v, -1e9, 1e9)); }
  // The segments drawn in a colour.
  std::vector<Segment> InColor(vx::TColor color) const {
    std::vector<Segment> r;
    for (const Segment& s : Segments)
      if (s.Pen.Color == color) r.push_back(s);
    return r;
  }
};

class TestView : public IAnalysisView {
 public:
  explicit TestView(const TChart& chart) : chart_(chart) {
    First = 1;
    Last = chart.GetRealBarCount();
  }
  int First, Last;
  int Left = 0;  // the price pane's plot left
  bool Calendar = false;
  ValueRecorder Drawn;

  int RealBarCount() const override { return chart_.GetRealBarCount(); }
  int BarOfDate(double date) const override { return chart_.IndexOfDate(date); }
  std::string FormatPrice(float price) const override {
    return chart_.FormatPrice(false, false, price);
  }
  const TChart* Chart() const override { return &chart_; }
  int FirstVisibleBar() const override { return First; }
  int LastVisibleBar() const override { return Last; }
  double XOfBar(int bar) const override {
    return Calendar ? chart_.GetBar(bar).Date : double(chart_.GetBar(bar).Number);
  }
  double XOfDate(double date) const override { return Calendar ? date : XOfBar(BarOfDate(date)); }
  bool IsCalendarDays() const override { return Calendar; }
  int PlotLeft() const override { return Left; }
  bool MoveToPoint(vx::TCanvas& c, double x, float price) override {
    return Drawn.Move(c, x, price);
  }
  bool LineToPoint(vx::TCanvas& c, double x, float price) override {
    return Drawn.Line(c, x, price);
  }

 private:
  const TChart& chart_;
};

class TestPane : public IAnalysisPane {
 public:
  int Left = 0, Top = 0, Width = 400, Height = 100;
  int Number = 1;
  std::vector<std::string> Captions, PropertiesShown;
  int Invalidated = 0;
  ValueRecorder Drawn;

  int PlotLeft() const override { return Left; }
  int PlotTop() const override { return Top; }
  int PlotWidth() const override { return Width; }
  int PlotHeight() const override { return Height; }
  bool MoveToValue(vx::TCanvas& c, double x, double y) override { return Drawn.Move(c, x, y); }
  bool LineToValue(vx::TCanvas& c, double x, double y) override { return Drawn.Line(c, x, y); }
  int PaneNumber() const override { return Number; }
  void SetCaption(const std::string& text) override { Captions.push_back(text); }
  void ShowProperties(const std::string& name) override { PropertiesShown.push_back(name); }
  void Invalidate() override { ++Invalidated; }
};

}  // namespace indtest
