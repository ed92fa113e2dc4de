/*
 * Switches a price pane between automatic and manual swings and passes pivot edits to the manager
 * the pane holds. The pane owns a single manager, so a replaced one is detached from the chart
 * before the new one takes its place. Editing a pivot first turns automatic swings into manual
 * ones by saving them to temporary files and loading these back; if the user declines or a copy
 * fails, the edit does not happen. Changes to the swings are announced with SwingsChanged. The
 * marker is reset where primary pivots are opened, closed or rebuilt, but stays put through a
 * conversion or an edit.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include "charts/panes/ui/ChartBoxSwings.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/ConvertSwingsDialog.h"
#include "core/swings/ManualSwings.h"
#include "objects/BarLabel.h"

namespace vx {

namespace {

// The temporary swing files of a conversion: their rows and pivots go when this does, on every
// path out of the conversion.
class TTemporarySwingFiles {
 public:
  TTemporarySwingFiles() = default;
  // A copy would delete the same swing files twice.
  TTemporarySwingFiles(const TTemporarySwingFiles&) = delete;
  TTemporarySwingFiles& operator=(const TTemporarySwingFiles&) = delete;
  ~TTemporarySwingFiles() {
    for (int32_t n : {Primary, Reference}) {
      // 0 means that no file was saved, for instance when there is no reference swing.
      if (n <= 0) continue;
      // A std::exception is caught and shown here because one that leaves a destructor ends the
      // program. The loop then still deletes the second file.
      try {
        TSwingsRec rec;
        rec.Key = n;
        rec.Delete();
      } catch (const std::exception& e) {
        ShowMessageBox(e.what());
      }
    }
  }
  int32_t Primary = 0, Reference = 0;
};

}  // namespace

TATRSwings& TChartBoxSwings::UseATRSwings() {
  if (auto* atr = dynamic_cast<TATRSwings*>(box_.Swings.get())) return *atr;
  // The assignment below destroys the old manager, so it is detached from the chart while it still
  // exists.
  if (box_.Swings) box_.Swings->DetachChart();
  auto made = std::make_unique<TATRSwings>(&box_.SwingsPane, &box_.State, box_.Services());
  // Taken before the move, which transfers only the pointer: the object stays where it is and the
  // reference remains valid, while made becomes null.
  TATRSwings& atr = *made;
  box_.Swings = std::move(made);
  if (box_.Chart) atr.AttachChart(box_.GetChart());
  box_.ResetMarker();  // the primary degree of the automatic swings, if any, replaces the file's
  box_.SwingsChanged();
  return atr;
}

TATRSwings& TChartBoxSwings::ATRSwings() {
  if (auto* atr = dynamic_cast<TATRSwings*>(box_.Swings.get())) return *atr;
  return UseATRSwings();
}

TManualSwings& TChartBoxSwings::UseManualSwings() {
  if (auto* manual = dynamic_cast<TManualSwings*>(box_.Swings.get())) {
    // An existing manual manager is kept but attached again, so it works on the pane's present
    // chart. ManualSwings returns it without this step.
    if (box_.Chart) manual->AttachChart(box_.GetChart());
    return *manual;
  }
  if (box_.Swings) box_.Swings->DetachChart();
  auto made = std::make_unique<TManualSwings>(&box_.SwingsPane, &box_.State, box_.Services());
  TManualSwings& manual = *made;
  box_.Swings = std::move(made);
  if (box_.Chart) manual.AttachChart(box_.GetChart());
  box_.ResetMarker();
  box_.SwingsChanged();
  return manual;
}

TManualSwings& TChartBoxSwings::ManualSwings() {
  if (auto* manual = dynamic_cast<TManualSwings*>(box_.Swings.get())) return *manual;
  return UseManualSwings();
}

bool TChartBoxSwings::IsATRSwings() const {
  // True for a manager of whatever type other than TManualSwings, and false when there is none.
  return box_.Swings && !dynamic_cast<const TManualSwings*>(box_.Swings.get());
}

bool TChartBoxSwings::IsManualSwings() const {
  return dynamic_cast<const TManualSwings*>(box_.Swings.get()) != nullptr;
}

bool TChartBoxSwings::IsHotPivotsOn() const {
  return box_.HotPivots && box_.Swings && box_.Swings->HasPrimary();
}

void TChartBoxSwings::OpenPrimarySwings(int swingsNo) {
  // A manual manager already in place is reused, so it is not replaced just to open another file.
  TSwingsManager& m =
      box_.Swings && box_.Swings->GetKind() == skManual ? *box_.Swings : UseManualSwings();
  m.SetPrimary(swingsNo);
  box_.ResetMarker();
  box_.SwingsChanged();
  box_.Refresh();
}

void TChartBoxSwings::OpenReferenceSwings(int swingsNo) {
  TSwingsManager& m =
      box_.Swings && box_.Swings->GetKind() == skManual ? *box_.Swings : UseManualSwings();
  m.SetReference(swingsNo);
  // The marker is not reset, because it is placed by the primary pivots and these do not change
  // here.
  box_.SwingsChanged();
  box_.Refresh();
}

void TChartBoxSwings::ClosePrimarySwings() {
  if (box_.Swings) box_.Swings->ClearPrimary();
  box_.ResetMarker();
  box_.SwingsChanged();
  box_.Refresh();
}

void TChartBoxSwings::CloseReferenceSwings() {
  if (!box_.Swings) return;
  // Asked before the reference is cleared, since afterwards the answer would be lost. The marker
  // is hidden only if there was a reference to close.
  if (box_.Swings->HasReference()) box_.State.HideMarker();
  box_.Swings->ClearReference();
  box_.SwingsChanged();
  box_.Refresh();
}

bool TChartBoxSwings::ConvertToManualSwings() {
  // True tells the caller to go on: there was nothing to convert or the conversion succeeded. On
  // false the pane still holds its automatic swings.
  if (!box_.Swings || box_.Swings->GetKind() != skATR) return true;
  TSwingsManager& atr = *box_.Swings;
  const bool withReference = atr.HasReference();
  TSwingUpdateRules rules;
  // The smallest swings measured at the current degrees are the starting values for the prompt.
  // The minimums in rules then go into the temporary files.
  atr.Measures().GetSmallestSwing(atr.PrimaryDegree, rules.PrimaryMinBars, rules.PrimaryMinPercent);
  rules.ReferenceVisible = withReference;
  if (withReference)
    atr.Measures().GetSmallestSwing(atr.ReferenceDegree, rules.ReferenceMinBars,
                                    rules.ReferenceMinPercent);
  if (!AskSwingUpdateRules(box_.Services().ConvertSwings, rules)) return false;

  // Stored under new numbers (a file of the chart named "tempPri" stays as it is) and deleted
  // again however the copy ends.
  TTemporarySwingFiles temporary;
  try {
    // The number is stored in the guard at once, so the primary file is also deleted when saving
    // or loading the reference fails later.
    temporary.Primary =
        atr.Saving().SaveTemporary(true, rules.PrimaryMinBars, rules.PrimaryMinPercent);
    if (temporary.Primary <= 0) return false;
    if (withReference) {
      temporary.Reference =
          atr.Saving().SaveTemporary(false, rules.ReferenceMinBars, rules.ReferenceMinPercent);
      if (temporary.Reference <= 0) return false;
    }
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  // The copies load into a manager of their own, which the pane takes only when every copy
  // arrived: a copy that cannot be loaded back (its message shown) leaves the automatic swings.
  TChart* chart = box_.GetChart();
  auto manual = std::make_unique<TManualSwings>(&box_.SwingsPane, &box_.State, box_.Services());
  manual->AttachChart(chart);
  // The primary copy must load, the reference copy only if one was saved. If the primary fails,
  // the reference is not tried.
  const bool loaded =
      manual->LoadSwingsCopy(true, temporary.Primary) &&
      (temporary.Reference <= 0 || manual->LoadSwingsCopy(false, temporary.Reference));
  if (!loaded) {
    manual.reset();  // takes its back reference off the chart
    // The pane still owns the automatic manager, so the chart is pointed back at it once the
    // unused manual one is gone.
    if (chart) chart->SwingsManager = &atr;
    return false;
  }
  // Detached first because the next assignment destroys this manager; the reference atr must not
  // be used after it.
  atr.DetachChart();
  box_.Swings = std::move(manual);
  box_.SwingsChanged();
  // The pivots are those the user was looking at: the marker stays, so the edit that asked for
  // the conversion acts where the user put it.
  return true;
}

void TChartBoxSwings::TogglePivotAtHotBar(bool isPrimary, float price) {
  if (!box_.Chart || !ConvertToManualSwings()) return;
  // The manager is looked up after the conversion, which may have replaced the one held before. A
  // reference taken earlier would dangle.
  box_.Swings->TogglePivot(isPrimary, box_.BarOf(box_.HotBar), price);
  box_.SwingsChanged();
  box_.Refresh();
}

void TChartBoxSwings::EditPivotAtMarker(char command, bool isPrimary) {
  // The conversion stands last because it can prompt the user, which is pointless without a chart
  // or swings that can be edited.
  if (!box_.Chart || !box_.Swings || box_.Swings->GetKind() == skAbstract ||
      !ConvertToManualSwings())
    return;
  box_.Swings->EditPivot(command, isPrimary, box_.BarOf(box_.MarkerBar));
  box_.SwingsChanged();
  box_.Refresh();
}

void TChartBoxSwings::ReplaceSwingsFromTool(int chartNo, char periodicity, bool isPrimary,
                                            const TSwingParams& params) {
  if (!box_.Swings) return;
  // The present manager rebuilds the swings itself, whatever its kind, with no conversion
  // beforehand.
  box_.Swings->BuildSwings(chartNo, periodicity, isPrimary, params);
  box_.ResetMarker();
  box_.SwingsChanged();
  box_.Refresh();
}

int TChartBoxSwings::AddPivotLabels(bool lows, bool highs,
                                    const std::function<void()>& beforeChange) {
  if (!box_.Swings) return 0;
  std::vector<std::unique_ptr<TBarLabel>> made =
      PivotBarLabels(*box_.Swings, lows, highs, box_.Objects);
  // The labels are built before anything in the pane is touched, so beforeChange runs only when at
  // least one label will be added.
  if (made.empty()) return 0;
  if (beforeChange) beforeChange();
  TLineSet& root = box_.RootSet();
  TBarLabelSet* labels = root.FindBarLabelSet();
  // The label set is created on first use and owned by the root set. Add returns a more general
  // pointer, and the cast relies on the object just made being a TBarLabelSet.
  if (!labels)
    labels = static_cast<TBarLabelSet*>(root.Add(std::make_unique<TBarLabelSet>(&box_.Objects)));
  const int added = static_cast<int>(made.size());
  for (std::unique_ptr<TBarLabel>& label : made) labels->AddSorted(std::move(label));
  box_.Refresh();
  return added;
}

std::vector<std::unique_ptr<TBarLabel>> PivotBarLabels(TSwingsManager& swings, bool lows,
                                                       bool highs, TObjectView& view) {
  std::vector<std::unique_ptr<TBarLabel>> made;
  const int32_t degree = swings.PrimaryDegree;
  if (!swings.IsValidDegree(degree) || !swings.HasPrimary()) return made;
  // The range 1 to 0 is empty, so the loop does nothing if the call below leaves it unchanged.
  // Only pivots in the visible range get labels.
  int32_t first = 1, last = 0;
  swings.Drawing().GetVisiblePivotRange(degree, false, first, last);
  for (int32_t i = first; i <= last; ++i) {
    TPivotRef ref;
    try {
      // A pivot number the manager rejects is skipped, and the remaining pivots still get their
      // labels.
      swings.GetPivot(degree, i, ref);
    } catch (const std::out_of_range&) {
      continue;
    }
    const TChartPoint point{ref.Bar.Date, ref.Price};
    if (ref.IsLow() && lows)
      made.push_back(TBarLabel::CreateAtLow(&view, point));
    else if (ref.IsHigh() && highs)
      made.push_back(TBarLabel::CreateAtHigh(&view, point));
  }
  return made;
}

}  // namespace vx
