// A price-time square: the rectangle spanned by two chart points, with an optional border, a
// label of its width in bars or days and its height in price, and member lines the square tool
// draws inside it. An empty square offers an alert on price and time entering it.
#pragma once

#include "objects/LineSet.h"

namespace vx {

class TPTSqrLineSet : public TLineSet {
 public:
  using TLineSet::TLineSet;
  // Label and border shown; Ticks is the price texts' ticks flag.
  static std::unique_ptr<TPTSqrLineSet> Create(TObjectView* view, uint8_t ticks);

  uint8_t Ticks = 0;
  bool ShowLabel = false;
  bool DrawBorder = false;

  bool IsEmpty() const { return Count() == 0; }

  void WriteXmlAttributes(pugi::xml_node element) const override;
  void ReadXmlAttributes(const TObjectAttributes& attributes) override;
  const char* XmlTag() const override { return "PTsqr"; }
  void Paint(RenderContext& ctx) override;
  // A member line first; else the border, side by side: left, right, top, bottom.
  TLine* HitTest(int x, int y, int& best) override;
  bool IsOutOfRange() const override;
  bool CanMakeAlert() const override { return IsEmpty(); }
  std::string AlertDescription() const override;
  std::string AlertName() const override { return "Price-Time"; }
  std::string AlertFormula() const override;
  bool CanChangeColor() const override { return IsEmpty(); }
  bool CanErase() const override { return IsEmpty(); }
  bool ActsAsGroup() const override { return !IsEmpty(); }
  bool CanThicken() const override { return true; }

 private:
  struct Corners {
    int x1, y1, x2, y2;
  };
  Corners PixelCorners() const;
};

}  // namespace vx
