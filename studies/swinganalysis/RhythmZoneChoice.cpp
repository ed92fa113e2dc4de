/*
 * Turns the chart's swings and the marker's bar into the two primary pivot indexes a zone is built
 * from. The nearest-pivot search gives only a candidate, which counts once its date or bar number
 * matches the bar asked about; an index of 0 or less counts as no pivot. Attaching throws on a
 * mismatch, while following the marker just returns nothing.
 */
#include "studies/swinganalysis/RhythmZoneChoice.h"

#include "core/dates/DateFormat.h"
#include "core/swings/SwingsManager.h"
#include "core/text/ComUtils.h"

namespace vx {

namespace {

double PrimaryDate(TSwingsManager& swings, int32_t index) {
  TPivotRef ref;
  swings.Pivots().GetPrimaryPivot(index, ref);
  return ref.Bar.Date;
}

}  // namespace

TZonePivots AttachZonePivots(TSwingsManager& swings, const TBar& marker) {
  if (!swings.HasReference() || !swings.HasPrimary())
    throw ECreateError("Reference Pivots are not loaded");
  TZonePivots out;
  TPivotRef reference;
  reference.BarNo = -1;
  swings.Drawing().GetFirstVisibleReferencePivot(reference);
  out.FirstPivot =
      reference.BarNo < 0 ? 0 : swings.Pivots().NearestPrimaryPivotIndex(reference.Bar);
  TPivotRef first;
  // Differs from the -1 of a reference that was not found, so a lookup that fills nothing cannot
  // compare equal below.
  first.BarNo = -2;
  if (out.FirstPivot > 0) swings.Pivots().GetPrimaryPivot(out.FirstPivot, first);
  if (out.FirstPivot <= 0 || first.BarNo != reference.BarNo)
    throw ECreateError("First Reference Pivot does not coincide with a Primary Pivot");
  out.ProjectionPivot = swings.Pivots().NearestPrimaryPivotIndex(marker);
  if (out.ProjectionPivot <= 0 || PrimaryDate(swings, out.ProjectionPivot) != marker.Date)
    throw ECreateError("Markee is not positioned on a Primary Pivot");
  return out;
}

std::optional<int32_t> MarkerProjectionPivot(TSwingsManager& swings, const TBar& marker,
                                             int32_t firstPivot) {
  const int32_t p = swings.Pivots().NearestPrimaryPivotIndex(marker);
  if (p <= 0 || PrimaryDate(swings, p) != marker.Date || p <= firstPivot) return std::nullopt;
  return p;
}

bool CanBuildZone(int32_t listedPivots, int32_t firstPivot, int32_t projectionPivot) {
  // With first pivot 4, projection pivot 7 passes (4 < 5) and 6 does not (4 < 4).
  return listedPivots >= 3 && firstPivot < projectionPivot - 2;
}

std::string ZonePivotDateText(TSwingsManager& swings, int32_t pivot) {
  return CutText(FormatDateTime("dd-mmm-yy", PrimaryDate(swings, pivot)), 15);
}

}  // namespace vx
