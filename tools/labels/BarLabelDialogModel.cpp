/*
 * Keeps the bar-label choices; AutoLabel is set before the save, so it tells which button was
 * pressed even when Save returns false.
 */
#include "tools/labels/BarLabelDialogModel.h"

namespace vx {

TBarLabelDialogModel::TBarLabelDialogModel(char periodicity, bool hasPrimarySwings)
    : DeltaCDEnabled(periodicity == 'D'), PivotControlsEnabled(hasPrimarySwings) {
  if (!DeltaCDEnabled) Options.DeltaCD = false;
}

bool TBarLabelDialogModel::Ok() {
  AutoLabel = false;
  return Options.Save();
}

bool TBarLabelDialogModel::Auto() {
  AutoLabel = true;
  return Options.Save();
}

}  // namespace vx
