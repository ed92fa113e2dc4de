// The price pane's swing operations: switching between automatic ATR swings and manual swing
// files, turning ATR swings into editable manual swings, opening and closing files, pivot edits
// at the hot bar and the marker, swings from a finder run and pivot labels.
#include <stdexcept>

#include "core/swings/ATRSwings.h"
#include "objects/BarLabel.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/swings/ConvertSwingsDialog.h"
#include "core/swings/ManualSwings.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdb.h"

namespace vx {

namespace {

// The temporary swing files of a conversion: their rows and pivots go when this does, on every
// path out of the conversion.
class TTemporarySwingFiles {
 public:
  TTemporarySwingFiles() = default;
  TTemporarySwingFiles(const TTemporarySwingFiles&) = delete;
  TTemporarySwingFiles& operator=(const TTemporarySwingFiles&) = delete;
  ~TTemporarySwingFiles() {
    for (int32_t n : {Primary, Reference}) {
      if (n <= 0) continue;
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

void TVxChartBox::SetServices(const TServices& services) {
  Objects.SetServices(&services);
  ShowChartIndicatorValues = services.Settings.ShowChartIndicatorValues;
  Objects.SnapWeight = services.Settings.SnapWeight;
  if (Swings) Swings->SetServices(services);
}

TATRSwings& TVxChartBox::UseATRSwings() {
  if (auto* atr = dynamic_cast<TATRSwings*>(Swings.get())) return *atr;
  if (Swings) Swings->DetachChart();
  auto made = std::make_unique<TATRSwings>(this, &State, Services());
  TATRSwings& atr = *made;
  Swings = std::move(made);
  if (Chart) atr.AttachChart(GetChart());
  return atr;
}

TATRSwings& TVxChartBox::ATRSwings() {
  if (auto* atr = dynamic_cast<TATRSwings*>(Swings.get())) return *atr;
  return UseATRSwings();
}

TManualSwings& TVxChartBox::UseManualSwings() {
  if (auto* manual = dynamic_cast<TManualSwings*>(Swings.get())) {
    if (Chart) manual->AttachChart(GetChart());
    return *manual;
  }
  if (Swings) Swings->DetachChart();
  auto made = std::make_unique<TManualSwings>(this, &State, Services());
  TManualSwings& manual = *made;
  Swings = std::move(made);
  if (Chart) manual.AttachChart(GetChart());
  ResetMarker();
  return manual;
}

TManualSwings& TVxChartBox::ManualSwings() {
  if (auto* manual = dynamic_cast<TManualSwings*>(Swings.get())) return *manual;
  return UseManualSwings();
}

bool TVxChartBox::IsATRSwings() const {
  return Swings && !dynamic_cast<const TManualSwings*>(Swings.get());
}

bool TVxChartBox::IsManualSwings() const {
  return dynamic_cast<const TManualSwings*>(Swings.get()) != nullptr;
}

bool TVxChartBox::IsHotPivotsOn() const { return HotPivots && Swings && Swings->HasPrimary(); }

void TVxChartBox::OpenPrimarySwings(int swingsNo) {
  TSwingsManager& m = Swings && Swings->GetKind() == skManual ? *Swings : UseManualSwings();
  m.SetPrimary(swingsNo);
  ResetMarker();
  Refresh();
}

void TVxChartBox::OpenReferenceSwings(int swingsNo) {
  TSwingsManager& m = Swings && Swings->GetKind() == skManual ? *Swings : UseManualSwings();
  m.SetReference(swingsNo);
  Refresh();
}

void TVxChartBox::ClosePrimarySwings() {
  if (Swings) Swings->ClearPrimary();
  Refresh();
}

void TVxChartBox::CloseReferenceSwings() {
  if (!Swings) return;
  if (Swings->HasReference()) State.HideMarker();
  Swings->ClearReference();
  Refresh();
}

bool TVxChartBox::ConvertToManualSwings() {
  if (!Swings || Swings->GetKind() != skATR) return true;
  TSwingsManager& atr = *Swings;
  const bool withReference = atr.HasReference();
  TSwingUpdateRules rules;
  atr.GetSmallestSwing(atr.PrimaryDegree, rules.PrimaryMinBars, rules.PrimaryMinPercent);
  rules.ReferenceVisible = withReference;
  if (withReference)
    atr.GetSmallestSwing(atr.ReferenceDegree, rules.ReferenceMinBars, rules.ReferenceMinPercent);
  if (!AskSwingUpdateRules(Services().ConvertSwings, rules)) return false;

  // Stored under new numbers (a file of the chart named "tempPri" stays as it is) and deleted
  // again however the copy ends.
  TTemporarySwingFiles temporary;
  try {
    temporary.Primary = atr.SaveTemporary(true, rules.PrimaryMinBars, rules.PrimaryMinPercent);
    if (temporary.Primary <= 0) return false;
    if (withReference) {
      temporary.Reference =
          atr.SaveTemporary(false, rules.ReferenceMinBars, rules.ReferenceMinPercent);
      if (temporary.Reference <= 0) return false;
    }
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  // The copies load into a manager of their own, which the pane takes only when every copy
  // arrived: a copy that cannot be loaded back (its message shown) leaves the automatic swings.
  TChart* chart = GetChart();
  auto manual = std::make_unique<TManualSwings>(this, &State, Services());
  manual->AttachChart(chart);
  const bool loaded =
      manual->LoadSwingsCopy(true, temporary.Primary) &&
      (temporary.Reference <= 0 || manual->LoadSwingsCopy(false, temporary.Reference));
  if (!loaded) {
    manual.reset();  // takes its back reference off the chart
    if (chart) chart->SwingsManager = &atr;
    return false;
  }
  atr.DetachChart();
  Swings = std::move(manual);
  // The pivots are those the user was looking at: the marker stays, so the edit that asked for
  // the conversion acts where the user put it.
  return true;
}

void TVxChartBox::TogglePivotAtHotBar(bool isPrimary, float price) {
  if (!Chart || !ConvertToManualSwings()) return;
  Swings->TogglePivot(isPrimary, BarOf(HotBar), price);
  Refresh();
}

void TVxChartBox::EditPivotAtMarker(char command, bool isPrimary) {
  if (!Chart || !Swings || Swings->GetKind() == skAbstract || !ConvertToManualSwings()) return;
  Swings->EditPivot(command, isPrimary, BarOf(MarkerBar));
  Refresh();
}

void TVxChartBox::ReplaceSwingsFromTool(int chartNo, char periodicity, bool isPrimary,
                                        const TSwingParams& params) {
  if (!Swings) return;
  Swings->BuildSwings(chartNo, periodicity, isPrimary, params);
  ResetMarker();
  Refresh();
}

void TVxChartBox::AddPivotLabels(bool lows, bool highs) {
  TLineSet& root = RootSet();
  TBarLabelSet* labels = root.FindBarLabelSet();
  if (!labels)
    labels = static_cast<TBarLabelSet*>(root.Add(std::make_unique<TBarLabelSet>(&Objects)));
  if (labels && Swings) AddPivotBarLabels(*Swings, lows, highs, Objects, *labels);
  Refresh();
}

void AddPivotBarLabels(TSwingsManager& swings, bool lows, bool highs, TObjectView& view,
                       TBarLabelSet& labels) {
  const int32_t degree = swings.PrimaryDegree;
  if (!swings.IsValidDegree(degree) || !swings.HasPrimary()) return;
  int32_t first = 1, last = 0;
  swings.GetVisiblePivotRange(degree, false, first, last);
  for (int32_t i = first; i <= last; ++i) {
    TPivotRef ref;
    try {
      swings.GetPivot(degree, i, ref);
    } catch (const std::out_of_range&) {
      continue;
    }
    const TChartPoint point{ref.Bar.Date, ref.Price};
    if (ref.IsLow() && lows)
      labels.AddSorted(TBarLabel::CreateAtLow(&view, point));
    else if (ref.IsHigh() && highs)
      labels.AddSorted(TBarLabel::CreateAtHigh(&view, point));
  }
}

}  // namespace vx
