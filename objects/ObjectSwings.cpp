/*
 * Answers questions about the primary swings by asking the callback for the manager on each call,
 * so a manager the pane has swapped is picked up at once.
 */
#include "objects/ObjectSwings.h"

#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"

namespace vx {

bool TManagerObjectSwings::HasPrimarySwings() const {
  TSwingsManager* m = manager_ ? manager_() : nullptr;
  return m && m->HasPrimary();
}

int TManagerObjectSwings::NearestPrimaryPivotBar(const TBarValues& bar) const {
  TSwingsManager* m = manager_ ? manager_() : nullptr;
  if (!m || !m->HasPrimary()) return 0;
  TBar b;
  b.Number = bar.Number;
  b.Date = bar.Date;
  TPivotRef ref;
  // Preset to 0, the answer for no pivot, in case the search leaves it untouched.
  ref.BarNo = 0;
  m->Pivots().GetNearestPrimaryPivot(b, ref);
  return ref.BarNo;
}

void TManagerObjectSwings::GetLastSwingRatios(int bar, double& r1, double& r2) const {
  r1 = r2 = 0;
  TSwingsManager* m = manager_ ? manager_() : nullptr;
  if (m && m->HasPrimary()) m->Measures().GetLastSwingRatios(m->PrimaryDegree, bar, r1, r2);
}

}  // namespace vx
