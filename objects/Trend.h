// Trend lines (the straight line between two chart points, with extensions and an arrow head)
// and regression lines, a trend line preset by the regression tool.
#pragma once

#include "objects/Line.h"

namespace vx {

class TTrend : public TLine {
 public:
  using TLine::TLine;
  // Red, solid, width 1, extension 1; with the pane's snap switch on, point 1 snaps to the bar
  // (SnapToBar), point 2 keeps the unsnapped point.
  static std::unique_ptr<TTrend> CreateAt(TObjectView* view, const TChartPoint& point);
  // Other's shape anchored at Point (CopyVectorFrom); red, solid, width 1, no extension or label.
  static std::unique_ptr<TTrend> CreateLike(const TLine& other, const TChartPoint& point);

  float Value = 0;  // the ratio or count that time lines show

  void Draw(RenderContext& ctx) override;
  bool UsesVirtualBars() const override { return true; }
  // Dest must be a trend line (anything else is a programming error).
  void CopyTo(TLine& dest) const override;
  const char* XmlTag() const override { return "trend"; }
  // A plain trend line, for every kind derived from it.
  std::unique_ptr<TLine> Clone() const override;
  bool CanCopy() const override { return true; }
  TLine* HitTest(int x, int y, int& best) override;
  float PriceOffsetOf(const TChartPoint& point) const override;
  bool CanMakeAlert() const override;
  int32_t AlertKind() const override { return 4; }
  std::string AlertDescription() const override { return "Close rises above trend line"; }
  std::string AlertName() const override { return "Trend line"; }
  std::string AlertFormula() const override;
  bool CanThicken() const override { return true; }

 protected:
  // Pixel ends and unrounded spans of the line on the pane.
  struct Geometry {
    int x1, y1, x2, y2;
    double dx, dy;
  };
  Geometry PixelGeometry() const;
};

class TRegression : public TTrend {
 public:
  using TTrend::TTrend;
  // A silver line from the point over the view's x span, extension 1, label type 1.
  static std::unique_ptr<TRegression> CreateAt(TObjectView* view, const TChartPoint& point);
  bool UsesVirtualBars() const override { return false; }
  const char* XmlTag() const override { return "regression"; }
};

// The point moved onto the bar at its date: onto the high when it lies at or above it, the low
// when at or below it, else the close, when the price lies within Weight percent of the pane's
// price span of that value; otherwise unchanged.
TChartPoint SnapToBar(const TChartPoint& point, const TObjectView& view, int weight);

// Pixel distance of (X, Y) from the line through (X1, Y1) with the unrounded spans Dx, Dy: the
// vertical distance for lines flatter than 45 degrees, the horizontal one for steeper lines.
int TrendHitDistance(int x1, int y1, double dx, double dy, int x, int y);

}  // namespace vx
