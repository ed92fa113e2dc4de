// The scale every chart pane answers: a value range mapped to pixel rows (linear or log) and an x
// range mapped to pixel columns. Conversions check their arithmetic and say when they fail (a
// zero span, the log of a value at or below 0, a non-finite value) instead of trapping.
#pragma once

#include <optional>

namespace vx {

// The pane's control size and the rectangle it plots into: the control itself on screen, its
// place on the page while printing.
struct PlotGeometry {
  int ControlWidth = 0, ControlHeight = 0;
  int PlotLeft = 0, PlotTop = 0, PlotWidth = 0, PlotHeight = 0;
};

// Columns further than this from the origin are never drawn.
constexpr double kMaxDrawColumn = 32000.0;

// Rounds to nearest with halves to even; nullopt for non-finite values and values too large to
// be a pixel coordinate.
std::optional<int> RoundPixel(double v);

class TScaleInterface {
 public:
  virtual ~TScaleInterface() = default;

  virtual double TopValue() const { return 0; }
  virtual double ValueSpan() const { return 1; }
  virtual double LogTopValue() const { return 0; }
  virtual double LogValueSpan() const { return 1; }
  virtual double XOrigin() const { return 0; }
  virtual double XSpan() const { return 1; }
  virtual bool IsLogScale() const { return false; }
  virtual void SetLogScale(bool) {}

  // 0 for x below 0.1; else (x - XOrigin) x PlotWidth / XSpan + PlotLeft.
  virtual std::optional<double> XToColumnF(double x) const;
  virtual std::optional<int> XToColumn(double x) const;
  virtual std::optional<int> ValueToRow(double value) const;
  std::optional<double> ValueToRowF(double value) const;
  // Uses the control height; 0 when the arithmetic fails.
  float RowToValue(int row) const;

  // The geometry in force: panes answer their control on screen and their page rectangle while
  // a print renders them.
  virtual PlotGeometry Geometry() const { return geo_; }
  void SetGeometry(const PlotGeometry& g) { geo_ = g; }
  int PlotLeft() const { return Geometry().PlotLeft; }
  int PlotTop() const { return Geometry().PlotTop; }
  int PlotWidth() const { return Geometry().PlotWidth; }
  int PlotHeight() const { return Geometry().PlotHeight; }
  int ControlWidth() const { return Geometry().ControlWidth; }
  int ControlHeight() const { return Geometry().ControlHeight; }

 private:
  PlotGeometry geo_;
};

}  // namespace vx
