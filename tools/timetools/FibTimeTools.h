// The Fibonacci time tools: vertical lines at ratios of a time span. The two-date tool lays the
// span between two clicked dates off beyond the later one (and inside the span from the earlier
// one for its internal ratios), the three-date tool lays the span of the first two dates off from
// the third, and the fast Fib time tool makes three such projections at once from the last
// primary pivots. Three variants feed the custom time projection builder instead of the chart.
// Spans count calendar days in calendar-day mode and bars otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "core/settings/Vxdesk.h"
#include "tools/LineTools.h"

namespace vx {

class TLineSet;
class TTime;

// The custom time projection builder as the custom-time tools hand it what the user drew.
class ICustomTimeBuilder {
 public:
  virtual ~ICustomTimeBuilder() = default;
  // The bars of the clicks, the bar the projection is laid off from, the drawn object (in the
  // builder's group) and the set kind (6 CT2, 7 CT3, 8 CTC, 9 CTT).
  virtual void OfferCustomTimeValue(int32_t firstBar, int32_t secondBar, int32_t fromBar,
                                    TLine* drawn, int setKind) = 0;
};

extern const char* const kNotEnoughPivotsForFastFibTime;  // "Not enough pivots for Fast Fib Time"

// A time-line tool whose group holds a few lines of its own first and then a line per ratio,
// placed again on every move (a ratio whose date falls outside the chart's bars has no line).
class TTimeProjectionTool : public TTimeLineTool {
 public:
  using TTimeLineTool::TTimeLineTool;

 protected:
  struct TRatioLine {
    float Ratio;
    int32_t Width, Color;
    uint8_t Label;
    bool Internal;
  };
  // The group with its first lines; the ratio lines follow.
  void StartGroup(std::vector<std::unique_ptr<TTime>> fixed);
  TTime* Fixed(int i) const;
  // The ratio lines at Ratio x Span after From (internal ones after InternalFrom).
  void PlaceRatioLines(float span, double from, double internalFrom, float labelPrice);
  // Short lines when LongLines is off; the line without a label (33, which future bars keep)
  // when labels are off.
  void Finish(bool longLines, bool showLabels);
  void EraseGroup();
  void DrawGroup();

  std::vector<TRatioLine> RatioLines;
  int FixedCount = 0;
};

class TFibTime2Tool : public TTimeProjectionTool {
 public:
  explicit TFibTime2Tool(IToolPane& pane);  // cursor 10; [Time2Ratios]
  virtual void BuildProjections(const TChartPoint& point);
  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;

  TTime* Anchor() const { return Fixed(0); }
  TTime* Moving() const { return Fixed(1); }
  bool LongLines = false;
  TRatioList Ratios;

 protected:
  // The moving line at the point; the span between the two dates, whichever comes first.
  void Update(const TChartPoint& point);
  // The earlier date's line first.
  void OrderByDate();
};

class TFibTime3Tool : public TTimeProjectionTool {
 public:
  explicit TFibTime3Tool(IToolPane& pane);  // cursor 11; [Time3Ratios]
  virtual void BuildProjections(const TChartPoint& point);
  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterSecondClick(TChartPoint point) override;
  TLineToolState ThirdClick(TChartPoint point) override;

  TTime* First() const { return Fixed(0); }
  TTime* Second() const { return Fixed(1); }
  TTime* Third() const { return Fixed(2); }
  bool LongLines = false;
  TRatioList Ratios;

 protected:
  void Update(const TChartPoint& point);
  void ShowFirstTwo(bool on);
};

// One click: three projections from the last primary pivots (APP, HHLL and RET lists of
// [FibTimeAuto...Ratios]).
class TAutoFibTimeTool : public TTimeProjectionTool {
 public:
  explicit TAutoFibTimeTool(IToolPane& pane);  // cursor 46
  TLineToolState FirstClick(TChartPoint point) override;

 private:
  void Project(const TRatioList& list, double first, double second, double third, float price,
               float labelPrice, bool labels);
};

// ---- The custom time projection builder's tools ----

// A time line for a count (8 CD, 9 TD), offered to the builder.
class TTimeLineForCustomPriceReportTool : public TTimeLineTool {
 public:
  TTimeLineForCustomPriceReportTool(IToolPane& pane, int countKind, TLineSet& target,
                                    ICustomTimeBuilder& builder);  // cursor 20
  TLineToolState SecondClick(TChartPoint point) override;
  int CountKind;

 private:
  TLineSet& target_;
  ICustomTimeBuilder& builder_;
};

// Two dates in red with the CT2 set's internal ratios, offered as a CT2 value.
class TTime2ForCustomPriceReportTool : public TFibTime2Tool {
 public:
  TTime2ForCustomPriceReportTool(IToolPane& pane, TLineSet& target, ICustomTimeBuilder& builder);
  void BuildProjections(const TChartPoint& point) override;
  TLineToolState SecondClick(TChartPoint point) override;

 private:
  TLineSet& target_;
  ICustomTimeBuilder& builder_;
};

// Three dates in red, offered as a CT3 value.
class TTime3ForCustomPriceReportTool : public TFibTime3Tool {
 public:
  TTime3ForCustomPriceReportTool(IToolPane& pane, TLineSet& target, ICustomTimeBuilder& builder);
  void BuildProjections(const TChartPoint& point) override;
  TLineToolState ThirdClick(TChartPoint point) override;

 private:
  TLineSet& target_;
  ICustomTimeBuilder& builder_;
};

}  // namespace vx
