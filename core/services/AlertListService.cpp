#include "core/services/AlertListService.h"

namespace vx {

namespace {
IAlertList* installed = nullptr;
}  // namespace

IAlertList& AlertList() {
  static TRecordingAlertList standIn;
  return installed ? *installed : standIn;
}

void SetAlertList(IAlertList* list) { installed = list; }

}  // namespace vx
