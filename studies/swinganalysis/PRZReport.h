// The price rhythm zone: where the swing that starts at a primary pivot is likely to end, from
// the past swings of the chart. The retrace list scales each past retracement to the projection
// swing; the alternate list repeats each past swing of the other direction from the projection
// pivot. Each list keeps its middle part as a zone with its median; the two zones are drawn as
// two vertical bars in the price-study column, their overlap shaded between them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/studies/Analysis.h"
#include "core/studies/AnalysisPanes.h"
#include "core/swings/PivotInfo.h"
#include "studies/swinganalysis/RhythmZoneStats.h"

namespace vx {

class TSwingsManager;

// The pivot list of a rhythm zone: the primary pivots after First up to Projection, all of them
// or those inside the reference set's bear or bull swings.
TPivotInfoList ZonePivotList(TSwingsManager& swings, TSwingsUsedKind used, int32_t firstPivot,
                             int32_t projectionPivot);

class TPRZReport : public TVxAnalysis {
 public:
  // RetracementMethod 1 % change, 0 price range; AlternateMethod 3 % change, 2 price range.
  // Column may be nullptr (nothing is drawn).
  TPRZReport(IAnalysisView& view, TSwingsManager& swings, TSwingsUsedKind swingsUsed,
             uint8_t alternateMethod, uint8_t retracementMethod, int32_t zonePercent,
             int32_t projectionPivot, int32_t firstPivot, IPriceStudyColumn* column);

  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  int32_t GetRight() const override;
  int32_t GetBottom() const override;
  // The element "prz" holds nothing: a workspace read again shows no zone.
  void WriteXml(pugi::xml_node node) const override;
  void Draw(TCanvas& canvas) override;
  void GetElementName(std::string& name) const override { name = "prz"; }

  // ---- What the detail windows show ----
  std::string ChartName() const;
  std::string SwingFileName() const;
  std::string SwingsUsedText() const { return TSwingsUsedKindText(SwingsUsed); }
  // The projection bar's long date text, a blank and the projection kind.
  std::string ProjectFromText() const;
  // Low projection "low - high", high projection "high - low", as price texts; "none" when the
  // zones do not overlap.
  std::string OverlapText() const;
  // "MIN", "LWR", "MED", "UPR" or "MAX" (any case) of the list as a price text; the text of 0
  // for another name or a list without that stat.
  std::string StatValueText(const TRZStatList& list, const std::string& name) const;

  int32_t FirstPivot, ProjectionPivot, ZonePercent;
  uint8_t RetracementMethod, AlternateMethod;
  TSwingsUsedKind SwingsUsed;
  TPivotInfoList PivotList;
  double ProjectionDate = 0;
  int32_t ProjectionBar = 0;
  char ProjectionKind = 'H';
  std::unique_ptr<TRZStatList> AltStats, RetStats;
  // The overlap of the two zones (0 until there is one).
  bool HasOverlap = false;
  float OverlapHigh = 0, OverlapLow = 0;

 private:
  void Compute(TSwingsManager& swings);
  std::string swingFileName_;
  IPriceStudyColumn* column_;
};

}  // namespace vx
