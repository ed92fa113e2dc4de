// The chart window's "Make Alert" on a chart object: the object's alert handed to the main
// window's alert list with the chart's identity.
#pragma once

#include <string>

#include "core/services/AlertListService.h"

namespace vx {

class TLine;

// What the alert list is told of the chart an alert comes from.
struct TAlertChart {
  std::string DisplayName;
  std::string WindowId;
  bool Live = false;
  std::string Interval;
};

// "Make " + AlertName + " alert ..." when the object offers an alert, else "Alert".
std::string MakeAlertCaption(const TLine& object);
// Adds the object's alert (its kind, description and formula as the condition, no caption, the
// set-up dialog shown); false when the object offers none or the list made none.
bool MakeObjectAlert(const TLine& object, const TAlertChart& chart, IAlertList& list);

}  // namespace vx
