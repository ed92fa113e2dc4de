// The alerts a chart window makes besides those of its objects: from a formula of the chart
// menu's "Alerts" and "My Alerts", and from the cross-hair's price and time.
#pragma once

#include <string>

#include "core/services/AlertListService.h"
#include "core/services/FormulaListService.h"
#include "objects/ObjectAlerts.h"

namespace vx {

// A full-chart alert (kind 4) of a formula: every number placeholder of its clause template
// replaced by the chart's price-format code; the set-up dialog shows.
TAlertRequest FormulaAlertRequest(const TAlertChart& chart, int priceFormat,
                                  const std::string& formula, const std::string& caption,
                                  bool setupFlag);
// The caption of a formula's alert: its comment; for "My Alerts" its caption when the comment
// is empty.
std::string FormulaAlertCaption(const TFormulaItem& item, bool myAlerts);
// Why a formula of the lists gives no alert: its template (one written by hand) fits no clause.
extern const char* const kNoClauseText;
// "The alert \"Caption\" cannot be made: Reason".
std::string FormulaAlertFailureText(const std::string& caption, const std::string& reason);

// A last-bar alert (kind 1) on the close rising above Price, written in the chart's price format.
TAlertRequest PriceAlertRequest(const TAlertChart& chart, int priceFormat, float price);
// A last-bar alert (kind 1) on the time passing Date; intraday for charts of periodicity 'I'.
TAlertRequest TimeAlertRequest(const TAlertChart& chart, bool intraday, double date);

}  // namespace vx
