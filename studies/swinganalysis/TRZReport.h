// The time rhythm zone: when the swing that starts at a primary pivot is likely to end. The
// retrace list counts the past swings that ran against the projection pivot's kind, laid off
// from the projection pivot; the alternate list counts the past pairs of swings, laid off from
// the pivot before it. Drawn in a time-study pane as two horizontal bars with their dates on
// the pane's top line, and kept in a workspace as the six dates of the element "trz".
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

class TTRZReport : public TVxAnalysis {
 public:
  // Pane may be nullptr (nothing is drawn).
  TTRZReport(IAnalysisView& view, TSwingsManager& swings, TSwingsUsedKind swingsUsed,
             int32_t zonePercent, int32_t projectionPivot, int32_t firstPivot,
             IAnalysisPane* pane);
  // The dates of a "trz" element (a missing or unreadable one is 1.0), without lists.
  static std::unique_ptr<TTRZReport> CreateFromXml(IAnalysisView& view,
                                                   const pugi::xml_node& element,
                                                   IAnalysisPane* pane);

  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  int32_t GetRight() const override;
  int32_t GetBottom() const override;
  void WriteXml(pugi::xml_node node) const override;
  void ReadXml(pugi::xml_node element) override;
  void Draw(TCanvas& canvas) override;
  bool IsPriceBased() const override { return false; }
  void GetElementName(std::string& name) const override { name = "trz"; }

  // The date N days (calendar days) or bars from the projection pivot, and from the pivot
  // before it; bars past the last one are the chart's last bar.
  double RetraceDate(int32_t count) const;
  double AlternateDate(int32_t count) const;
  // A live report's six dates from its lists (nothing for one read from a workspace); false
  // when a list has no zone.
  bool UpdateDates();
  bool HasOverlap() const { return OverlapStart < OverlapEnd; }

  // ---- What the detail windows show ----
  std::string ChartName() const;
  std::string SwingFileName() const;
  std::string SwingsUsedText() const { return TSwingsUsedKindText(SwingsUsed); }
  // "dd-mmm-yy" while the view counts calendar days, else the chart's medium date text.
  std::string DateText(double date) const;
  std::string ProjectFromText() const;           // long bar date, a blank, the kind
  std::string AlternateProjectFromText() const;  // of the previous pivot, with the other kind
  char OppositeKind() const { return ProjectionKind == 'L' ? 'H' : 'L'; }

  bool Live = false;
  int32_t FirstPivot = 0, ProjectionPivot = 0, ZonePercent = 0;
  TSwingsUsedKind SwingsUsed = suAll;
  TPivotInfoList PivotList;
  double ProjectionDate = 0;
  int32_t ProjectionBar = 0;
  char ProjectionKind = 'H';
  std::unique_ptr<TRZStatList> AltStats, RetStats;
  double OverlapEnd = 0, OverlapStart = 0;
  double RetraceMin = 0, RetraceMax = 0, RetraceMedian = 0;
  double AlternateMin = 0, AlternateMax = 0, AlternateMedian = 0;
  double PrevPivotDate = 0;
  int32_t PrevPivotBar = 0;

 private:
  TTRZReport(IAnalysisView& view, IAnalysisPane* pane);
  void Compute(TSwingsManager& swings);
  double DateFrom(double date, int32_t bar, int32_t count) const;
  std::string swingFileName_;
  IAnalysisPane* pane_;
};

}  // namespace vx
