// What the rhythm zone windows check before they build a zone: the chart's swings give the
// first pivot (the first visible reference pivot, which must be a primary pivot too) and the
// projection pivot (the primary pivot the marker stands on).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vx {

class TSwingsManager;
class TBar;

struct TZonePivots {
  int32_t FirstPivot = 0, ProjectionPivot = 0;
};

// Throws ECreateError: "Reference Pivots are not loaded", "First Reference Pivot does not
// coincide with a Primary Pivot", "Markee is not positioned on a Primary Pivot".
TZonePivots AttachZonePivots(TSwingsManager& swings, const TBar& marker);

// The projection pivot after the marker moved: the primary pivot at the marker's date when it
// lies after the first pivot; none otherwise (the zone stays as it is).
std::optional<int32_t> MarkerProjectionPivot(TSwingsManager& swings, const TBar& marker,
                                             int32_t firstPivot);

// A zone is built from at least three listed pivots, with the first pivot three or more
// pivots before the projection pivot.
bool CanBuildZone(int32_t listedPivots, int32_t firstPivot, int32_t projectionPivot);

// "dd-mmm-yy" of the primary pivot's date, cut to 15 characters.
std::string ZonePivotDateText(TSwingsManager& swings, int32_t pivot);

}  // namespace vx
