/*
 * Links each tool's dialog key to a function that builds the dialog for the request's owner, runs
 * it modally and turns the outcome into a result. RegisterToolOptionDialogs must be called before
 * the keys can be served from here.
 */
#include "tools/options/ui/ToolOptionDialogs.h"

#include <QDialog>

#include "core/ui/ModalDialog.h"
#include "tools/ToolDialogs.h"
#include "tools/counts/ui/frmPriceTimeCounts.h"
#include "tools/gann/ui/frmPTSqOptions.h"
#include "tools/labels/ui/frmBarLabel.h"
#include "tools/options/ui/LevelOptionForms.h"
#include "tools/options/ui/LineOptionForms.h"

namespace vx {

namespace {

using D = TToolDialog;
using R = TToolDialogResult;

// Form needs a constructor that takes just the owner. A new form is made for every run, so its
// controls start from newly constructed options.
template <class Form>
TToolDialogRunner Runner() {
  return [](const TToolDialogRequest& r) {
    Form form(r.Owner);
    return ExecModal(form) == QDialog::Accepted ? R::Accepted : R::Cancelled;
  };
}

// Serves two keys; r.Counts alone picks the kind, and its setup must run before the form is shown.
R RunCounts(const TToolDialogRequest& r) {
  TfrmPriceTimeCounts form(r.Owner);
  switch (r.Counts) {
    case TCountsMode::Price:
      form.SetupPriceCounts();
      break;
    case TCountsMode::CalendarDays:
      form.SetupCDTimeCounts();
      break;
    case TCountsMode::TradingDays:
      form.SetupTDTimeCounts();
      break;
  }
  return ExecModal(form) == QDialog::Accepted ? R::Accepted : R::Cancelled;
}

R RunBarLabels(const TToolDialogRequest& r) {
  TfrmBarLabel form(r.Periodicity, r.HasPrimarySwings, r.Owner);
  if (ExecModal(form) != QDialog::Accepted) return R::Cancelled;
  if (!form.AutoLabel()) return R::Accepted;
  // PivotLabels is optional and is filled only when automatic labelling was chosen.
  if (r.PivotLabels) {
    r.PivotLabels->Highs = form.LabelHighs();
    r.PivotLabels->Lows = form.LabelLows();
  }
  return R::LabelPivots;
}

}  // namespace

void RegisterToolOptionDialogs(TToolDialogs& dialogs) {
  dialogs.Register(D::PTSquare, Runner<TfrmPTSqOptions>());
  dialogs.Register(D::TrendType, Runner<TfrmTrendLineType>());
  dialogs.Register(D::ParallelColor, Runner<TfrmPLMethod>());
  dialogs.Register(D::Regression, Runner<TrlOptions>());
  dialogs.Register(D::CycleAccordion, Runner<TCycleAccordionForm>());
  dialogs.Register(D::PriceCounts, RunCounts);
  dialogs.Register(D::TimeCounts, RunCounts);
  dialogs.Register(D::BarLabels, RunBarLabels);
  dialogs.Register(D::FastFibTime, Runner<TFastFibTProjectionsForm>());
}

}  // namespace vx
