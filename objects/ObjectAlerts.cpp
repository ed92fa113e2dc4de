/*
 * Builds the menu caption for an object's alert and turns that alert, with the chart's identity,
 * into a request for the alert list.
 */
#include "objects/ObjectAlerts.h"

#include "objects/Line.h"

namespace vx {

std::string MakeAlertCaption(const TLine& object) {
  return object.CanMakeAlert() ? "Make " + object.AlertName() + " alert ..." : "Alert";
}

bool MakeObjectAlert(const TLine& object, const TAlertChart& chart, IAlertList& list) {
  // Checked here as well as in the caption, since the base object's formula is empty and would
  // make an empty condition.
  if (!object.CanMakeAlert()) return false;
  TAlertRequest r;
  r.Kind = object.AlertKind();
  r.Symbol = chart.DisplayName;
  r.SetupFlag = false;
  r.NoDialog = false;
  r.WindowId = chart.WindowId;
  r.Description = object.AlertDescription();
  r.Condition = object.AlertFormula();
  r.Live = chart.Live;
  r.Interval = chart.Interval;
  return list.AddAlert(r);
}

}  // namespace vx
