// The chart object base: two chart points, a colour, a pen style, an extension, a label type, a
// text and a width, and the operations through which the price pane paints objects, the chart
// window finds the object under the mouse and offers its menu, drawing tools drag and stretch
// objects, and every object writes itself into and reads itself from one XML element.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "objects/ChartPoint.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TObjectAttributes;
class TObjectView;
class TPrice;

// Label types (which label an object draws; the kinds interpret them).
enum : uint8_t {
  ltNone = 0,
  ltPrice = 1,
  ltClosePriceDate = 2,
  ltHighPriceDate = 3,
  ltLowPriceDate = 4,
  ltDate = 5,
  ltBarLabelAbove = 6,
  ltBarLabelBelow = 7,
  ltDateATP = 8,
  ltDateTCR = 9,
  ltRatioDate = 10,
  ltRatio = 11,
  ltCalendarCountDate = 12,
  ltBarCountDate = 13,
  ltPriceRatio = 14,
  ltPricePercent = 15,
  ltFibApp = 17,
  ltFibExp = 19,
  ltFibRet = 21,
  ltBarCountHigh = 30,
  ltBarCountLow = 31,
  ltRatioShortDate = 32,
  ltFutureNoLabel = 33,
  ltDateText = 38,
  ltOpenPriceDate = 43,
};

// The pixels of an object's two points: columns as drawn (ColumnOf) and rows, rounded and not.
struct TPointPixels {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double X1F = 0, Y1F = 0, X2F = 0, Y2F = 0;
};

class TLine {
 public:
  // The plain object (groups and Clone): width 1, everything else zero.
  explicit TLine(TObjectView* view);
  // The object at one point (both points equal), black, solid, no extension or label; width 0
  // (the kinds set their own).
  static std::unique_ptr<TLine> CreateAt(TObjectView* view, const TChartPoint& point);
  // Other's shape anchored at Point, on Other's view (CopyVectorFrom).
  static std::unique_ptr<TLine> CreateLike(const TLine& other, const TChartPoint& point);
  virtual ~TLine();
  TLine(const TLine&) = delete;
  TLine& operator=(const TLine&) = delete;

  TObjectView* View = nullptr;  // not owned
  TChartPoint Point1, Point2;
  TColor Color = 0;
  uint8_t PenStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear
  bool DrawAsBox = false;
  // 0 none, 1 to the right edge, 2 across the pane, 3 a short tick (time lines), 5 an arrow head
  uint8_t Extension = 0;
  uint8_t LabelType = 0;
  std::string Text;
  int32_t DrawnWidth = 0;  // 3 while selected, else Width; set by each paint
  bool Selected = false;
  int32_t Width = 1;

  // ---- Virtual operations ----
  // Draws with the pen the caller prepared.
  virtual void Draw(RenderContext& ctx);
  // Whether the object may stand on future bars (decides the last date of IsOutOfRange).
  virtual bool UsesVirtualBars() const { return false; }
  virtual void WriteXmlAttributes(pugi::xml_node element) const;
  // Reads each attribute through the reader of its field (ObjectAttributes.h), never another way.
  virtual void ReadXmlAttributes(const TObjectAttributes& attributes);
  // Copies the points, colour, pen style, box flag, extension, label type, text and width.
  virtual void CopyTo(TLine& dest) const;
  virtual const char* XmlTag() const { return "line"; }
  // A new object on the same view filled by CopyTo; nullptr when copying fails.
  virtual std::unique_ptr<TLine> Clone() const;
  virtual bool CanCopy() const { return false; }
  virtual void DrawPriceLabel(RenderContext& ctx, int x, int top);
  virtual void Paint(RenderContext& ctx);
  virtual void DrawLabel(RenderContext& ctx);
  virtual bool HasPriceLabel() const { return false; }
  // The levels whose labels the price-label column shows (the members of groups, without those
  // kept while their bars are not loaded).
  virtual void CollectPriceLabels(std::vector<TPrice*>&) {}
  // The object (a member for groups) when it lies strictly closer than Best pixels to (X, Y);
  // Best then takes the distance.
  virtual TLine* HitTest(int x, int y, int& best);
  virtual int32_t PixelOffsetTo(const TChartPoint&) const { return 0; }
  virtual float PriceOffsetOf(const TChartPoint&) const { return 0; }
  virtual void Remove(TLine*) {}
  virtual void MoveAnchorTo(const TChartPoint&) {}
  virtual void SetPrice1(float price) { Point1.Price = price; }
  virtual void SetPrice2(float price) { Point2.Price = price; }
  virtual void PlaceLike(const TLine& other, const TChartPoint& point);
  virtual void SetPoint2(const TChartPoint& point);
  // Drag feedback: the object enters the pane's overlay in the colour Color xor $FFFFFF; the
  // second call takes it off again, so the two are the same operation.
  virtual void DrawXor();
  virtual void EraseXor() { DrawXor(); }
  virtual bool IsOutOfRange() const;
  virtual void PurgeOutOfRange() {}
  virtual void Recalculate() {}
  virtual bool CanMakeAlert() const { return false; }
  virtual int32_t AlertKind() const { return 1; }
  virtual std::string AlertDescription() const { return {}; }
  virtual std::string AlertName() const { return {}; }
  virtual std::string AlertFormula() const { return {}; }
  virtual bool CanChangeColor() const { return true; }
  virtual bool CanErase() const { return true; }
  virtual bool ActsAsGroup() const { return false; }
  virtual bool CanThicken() const { return false; }
  virtual bool CanMoveSelection() const { return false; }
  virtual bool CanMoveGroupVertically() const { return false; }
  // One unit of Dx or Dy is the date or price span of five pixels at columns and rows 200 to 205;
  // a positive Dy raises the object.
  virtual void MoveByPixels(int dx, int dy);
  // A child element named XmlTag with the attributes; Depth is the nesting of the element.
  virtual void WriteXml(pugi::xml_node parent) const;
  void ReadXml(const pugi::xml_node& element) { ReadXmlAtDepth(element, 0); }
  virtual void ReadXmlAtDepth(const pugi::xml_node& element, int depth);
  virtual std::string DetailsText() const { return {}; }

  // ---- Plain operations ----
  double Date1() const { return Point1.Date; }
  float Price1() const { return Point1.Price; }
  float PriceChange() const { return Point2.Price - Point1.Price; }
  void SetPrice(float price) { Point1.Price = Point2.Price = price; }
  void SetTime(double date) { Point1.Date = Point2.Date = date; }
  void Offset(float dateDelta, float priceDelta);
  int32_t BarIndexOf(double date) const;
  int32_t ColumnOf(double date) const;
  int32_t RealBarCount() const;
  int32_t TotalBarCount() const;
  double FirstBarDate() const;
  double LastRealBarDate() const;
  double LastBarDate() const;
  // This object takes Other's shape anchored at Point (point 1 is set first, so Other may be this
  // object itself); past the last bar the end is interpolated along Other.
  void CopyVectorFrom(const TLine& other, const TChartPoint& point);
  // "bars (or days), price change", at most 64 characters.
  std::string DeltaText(bool ticks) const;
  void Select();
  void Deselect();
  // The points' pixels on the pane, kept while neither the points nor the view change.
  const TPointPixels& Pixels() const;

 protected:
  // Pen colour Color, copy mode, the pen style, DrawnWidth (3 when selected) at the target's scale.
  void PreparePen(RenderContext& ctx);

 private:
  mutable TPointPixels pixels_;
  mutable uint64_t pixelsGeneration_ = 0;
  mutable TChartPoint pixelsPoint1_, pixelsPoint2_;
};

// The pen style of a style byte (any other value draws solid).
TPenStyle PenStyleOf(uint8_t style);
// Whether a text of at most 64 characters written from column X, row Y (its top) can show on
// the plot: texts wholly beside it are not laid out at all.
bool TextMayShow(const RenderContext& ctx, int x, int y);

// A pen width in screen pixels scaled to the target; a width read from a damaged file is held
// to 100 pixels.
int PenWidth(const RenderContext& ctx, int32_t width);

// Keeps a canvas value (its pen, its font) and puts it back when the scope ends, also when
// drawing fails.
template <class T>
class TKeepValue {
 public:
  explicit TKeepValue(T& value) : value_(value), saved_(value) {}
  ~TKeepValue() { value_ = saved_; }
  TKeepValue(const TKeepValue&) = delete;
  TKeepValue& operator=(const TKeepValue&) = delete;

 private:
  T& value_;
  T saved_;
};
using TPenSaver = TKeepValue<TPen>;
using TFontSaver = TKeepValue<TFont>;

}  // namespace vx
