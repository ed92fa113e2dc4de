#include "core/services/FormulaListService.h"

namespace vx {

namespace {
IFormulaList* installed[2] = {nullptr, nullptr};
}  // namespace

IFormulaList& FormulaList(TFormulaListKind kind) {
  static TFormulaListStandIn standIns[2];
  const int k = kind == TFormulaListKind::Formulas ? 0 : 1;
  return installed[k] ? *installed[k] : standIns[k];
}

void SetFormulaList(TFormulaListKind kind, IFormulaList* list) {
  installed[kind == TFormulaListKind::Formulas ? 0 : 1] = list;
}

}  // namespace vx
