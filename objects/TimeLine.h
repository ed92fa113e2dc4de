// Time lines: a vertical mark at one date between two prices, with two short texts (a ratio or
// count and a date) beside its second point. Time lines may stand on future bars.
#pragma once

#include <utility>

#include <optional>
#include <utility>

#include "objects/Trend.h"

namespace vx {

class TTime : public TTrend {
 public:
  using TTrend::TTrend;
  // Blue, solid, both points equal (point 1 snapped as a trend line's).
  static std::unique_ptr<TTime> CreateAt(TObjectView* view, const TChartPoint& point);

  // The upper and the lower text.
  std::pair<std::string, std::string> LabelTexts() const;

  void Draw(RenderContext& ctx) override;
  bool UsesVirtualBars() const override;
  void WriteXmlAttributes(pugi::xml_node element) const override;
  void ReadXmlAttributes(const TObjectAttributes& attributes) override;
  const char* XmlTag() const override { return "time"; }
  bool CanCopy() const override { return false; }
  void Paint(RenderContext& ctx) override;
  void DrawLabel(RenderContext& ctx) override;
  TLine* HitTest(int x, int y, int& best) override;
  int32_t PixelOffsetTo(const TChartPoint& point) const override;
  void MoveAnchorTo(const TChartPoint& point) override;
  bool CanMakeAlert() const override { return true; }
  int32_t AlertKind() const override { return 1; }
  std::string AlertDescription() const override;
  std::string AlertName() const override { return "Time"; }
  std::string AlertFormula() const override;
  std::string DetailsText() const override;

  // The columns the label takes as drawn (the upper and the lower text, moved left so that it
  // ends inside the plot); nothing for a line without a label.
  std::optional<std::pair<int, int>> LabelSpan(const RenderContext& ctx) const;
  // The label's lane in its group: lane k is drawn k two-line steps away from the line's label
  // row, so that labels of lines close together do not cover one another. Set by the group when
  // it paints; never saved.
  int LabelLane = 0;

 protected:
  // A time line of kind T at the point.
  template <class T>
  static std::unique_ptr<T> MakeAt(TObjectView* view, const TChartPoint& point) {
    auto trend = TTrend::CreateAt(view, point);
    auto t = std::make_unique<T>(view);
    trend->CopyTo(*t);
    t->Point2 = t->Point1;
    t->Color = clBlue;
    t->PenStyle = 0;
    return t;
  }
};

// The chart's text of the point's date.
std::string PointDateText(const TChartPoint& point, const TObjectView& view);
// The same without its two-digit year on daily charts ("5Jan01" -> "5Jan").
std::string PointShortDateText(const TChartPoint& point, const TObjectView& view);

}  // namespace vx
