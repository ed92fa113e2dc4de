// The scale every chart pane answers: a value range mapped to pixel rows (linear or log) and an x
// range mapped to pixel columns. Conversions check their arithmetic and say when they fail (a
// zero span, the log of a value at or below 0, a non-finite value) instead of trapping.
#pragma once

#include <cfloat>
#include <cmath>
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

// The nearest whole number, halves to even, of a value below 2^51 in size: what std::nearbyint
// gives in the default rounding mode, without a library call (adding and taking away 1.5 x 2^52
// leaves the value rounded to a whole number).
inline double NearestWhole(double v) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
  return (v + kShift) - kShift;
#else
  return std::nearbyint(v);  // sums held wider than double would not round at the last place
#endif
}

// Rounds to nearest with halves to even; nullopt for non-finite values and values too large to
// be a pixel coordinate.
inline std::optional<int> RoundPixel(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<int>(NearestWhole(v));
}

// The scale of one drawing, its values read once: the pixel of (x value, value) as XToColumnF
// and ValueToRow give it, without a call to the pane per point.
struct TPixelMap {
  enum class TRows { Linear, Log, Fixed };
  // Columns: (x - XOrigin) x PlotWidth / XSpan + PlotLeft, 0 for x below 0.1.
  double XOrigin = 0, XSpan = 1;
  int PlotLeft = 0, PlotWidth = 0;
  // Rows: Linear and Log as ValueToRowF; Fixed, a pane's own range: PlotTop + the rounded
  // PlotHeight x (Top - v) / Span, less 1.
  TRows Rows = TRows::Linear;
  double Top = 0, Span = 1;
  int PlotTop = 0, PlotHeight = 0;

  // The column and the row through out-parameters: in the loops over every point of a line a
  // returned optional went through memory at each call.
  bool TryColumnF(double x, double& column) const {
    if (!std::isfinite(x)) return false;
    if (x < 0.1) {
      column = 0.0;
      return true;
    }
    if (XSpan == 0 || !std::isfinite(XSpan)) return false;
    const double c = (x - XOrigin) * PlotWidth / XSpan;
    if (!std::isfinite(c)) return false;
    column = c + PlotLeft;
    return true;
  }
  bool TryRow(double v, int& row) const {
    if (!std::isfinite(v) || Span == 0) return false;
    double r;
    switch (Rows) {
      case TRows::Fixed:
        r = PlotHeight * (Top - v) / Span;
        if (!std::isfinite(r) || std::fabs(r) > 1e9) return false;
        row = PlotTop + static_cast<int>(NearestWhole(r)) - 1;
        return true;
      case TRows::Log:
        if (v <= 0) return false;
        r = PlotTop + PlotHeight * (Top - std::log(v)) / Span - 1;
        break;
      default:
        r = PlotTop + PlotHeight * (Top - v) / Span - 1;
        break;
    }
    if (!std::isfinite(r) || std::fabs(r) > 1e9) return false;
    row = static_cast<int>(NearestWhole(r));
    return true;
  }
  std::optional<double> ColumnF(double x) const {
    double c;
    if (!TryColumnF(x, c)) return std::nullopt;
    return c;
  }
  std::optional<int> Row(double v) const {
    int r;
    if (!TryRow(v, r)) return std::nullopt;
    return r;
  }
};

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
  // The scale as a map read once, for drawings of many points; a pane whose conversions differ
  // from these gives its own.
  virtual TPixelMap PixelMap() const;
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
