// Price levels: a horizontal line at one price from a date to the right edge, with a label in the
// pane's price-label column; and the two kinds the day-level commands replace as a whole.
#pragma once

#include "objects/Trend.h"

namespace vx {

class TPrice : public TTrend {
 public:
  using TTrend::TTrend;
  // Black, solid, width 1, extension 1, label type 1, at the unsnapped point.
  static std::unique_ptr<TPrice> CreateAt(TObjectView* view, const TChartPoint& point);

  bool UsePercent = false;
  bool UseClose = false;
  uint8_t EndOfWave = 0;  // 0 none, 1 to 5 waves 1 to 5, 6 wave C
  static constexpr uint8_t kLastWave = 6;
  float LevelValue = 0;  // the ratio, percentage or count of the label
  // Kept for the end-of-wave tools; neither drawn nor saved.
  int32_t PivotIndex1 = 0, PivotIndex2 = 0, PivotIndex3 = 0;

  // The label, at most 63 characters.
  std::string LabelText() const;

  void Draw(RenderContext& ctx) override;
  bool UsesVirtualBars() const override { return false; }
  void WriteXmlAttributes(pugi::xml_node element) const override;
  void ReadXmlAttributes(const TObjectAttributes& attributes) override;
  const char* XmlTag() const override { return "price"; }
  bool CanCopy() const override { return false; }
  void DrawPriceLabel(RenderContext& ctx, int x, int top) override;
  // The label centred on Row of the label column, joined by a short stroke to the level's own
  // row (the level stays at its price; only its label moves off a crowd).
  void DrawPriceLabelAt(RenderContext& ctx, int x, int row);
  bool HasPriceLabel() const override { return true; }
  void CollectPriceLabels(std::vector<TPrice*>& levels) override { levels.push_back(this); }
  TLine* HitTest(int x, int y, int& best) override;
  int32_t PixelOffsetTo(const TChartPoint& point) const override;
  bool CanMakeAlert() const override { return true; }
  int32_t AlertKind() const override { return 1; }
  std::string AlertDescription() const override;
  std::string AlertName() const override { return "Price"; }
  std::string AlertFormula() const override;
  bool CanChangeColor() const override { return !IsBarCountLevel(); }
  bool CanErase() const override { return !IsBarCountLevel(); }
  bool CanThicken() const override { return !IsBarCountLevel(); }
  std::string DetailsText() const override { return LabelText(); }

 protected:
  template <class T>
  static std::unique_ptr<T> MakeAt(TObjectView* view, const TChartPoint& point);

 private:
  bool IsBarCountLevel() const { return LabelType == 30 || LabelType == 31; }
  // The last real bar's value the alert compares with, and its name.
  float AlertValue(std::string& name) const;
};

// The previous day's open, high, low and close on intraday charts.
class TLastDayProjectionPrice : public TPrice {
 public:
  using TPrice::TPrice;
  static std::unique_ptr<TLastDayProjectionPrice> CreateAt(TObjectView* view,
                                                           const TChartPoint& point);
  const char* XmlTag() const override { return "ldProjPrice"; }
  bool CanChangeColor() const override { return false; }
  bool CanErase() const override { return false; }
  bool CanThicken() const override { return false; }
};

// The daily pivot levels R1, S1, R2, S2 on intraday charts.
class TPreviousDayLevelsPrice : public TPrice {
 public:
  using TPrice::TPrice;
  static std::unique_ptr<TPreviousDayLevelsPrice> CreateAt(TObjectView* view,
                                                           const TChartPoint& point);
  const char* XmlTag() const override { return "pdl"; }
  bool CanChangeColor() const override { return false; }
  bool CanErase() const override { return false; }
  bool CanThicken() const override { return false; }
};

}  // namespace vx
