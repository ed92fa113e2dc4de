/*
 * Builds alert requests from a chart's data and a condition text, with the captions and failure
 * text for formula alerts. Every request starts in ChartRequest, which copies what identifies the
 * chart; the caller then adds the condition. The requests are only returned, so acting on them is
 * up to the caller.
 */
#include "charts/window/ChartAlerts.h"

#include "core/services/FormulaClauses.h"

namespace vx {

namespace {

TAlertRequest ChartRequest(const TAlertChart& chart, int kind) {
  TAlertRequest r;
  r.Kind = kind;
  r.Symbol = chart.DisplayName;
  r.SetupFlag = false;
  r.NoDialog = false;
  r.WindowId = chart.WindowId;
  r.Live = chart.Live;
  r.Interval = chart.Interval;
  return r;
}

}  // namespace

TAlertRequest FormulaAlertRequest(const TAlertChart& chart, int priceFormat,
                                  const std::string& formula, const std::string& caption,
                                  bool setupFlag) {
  TAlertRequest r = ChartRequest(chart, 4);
  r.SetupFlag = setupFlag;
  r.Caption = caption;
  r.Condition = ReplaceClauseNumber(formula, priceFormat);
  return r;
}

std::string FormulaAlertCaption(const TFormulaItem& item, bool myAlerts) {
  // With an empty comment an ordinary alert gets an empty caption; only My Alerts falls back to
  // the item's own.
  return myAlerts && item.Comment.empty() ? item.Caption : item.Comment;
}

const char* const kNoClauseText =
    "its formula fits none of the clause templates, so there is no condition to test.";

std::string FormulaAlertFailureText(const std::string& caption, const std::string& reason) {
  return "The alert \"" + caption + "\" cannot be made: " + reason;
}

TAlertRequest PriceAlertRequest(const TAlertChart& chart, int priceFormat, float price) {
  TAlertRequest r = ChartRequest(chart, 1);
  // The order gives the sense: the close stands left of ">" and the price right of it.
  r.Condition = BarPriceClause("close") + CompareClause(">") + PriceClause(priceFormat, price);
  return r;
}

TAlertRequest TimeAlertRequest(const TAlertChart& chart, bool intraday, double date) {
  TAlertRequest r = ChartRequest(chart, 1);
  r.Condition = FixedTimeTypeClause(intraday) + CompareClause(">") + TimeClause(intraday, date);
  return r;
}

}  // namespace vx
