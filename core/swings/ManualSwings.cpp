/*
 * Manages two stored swing files, primary and reference, that can be edited pivot by pivot. Each
 * side consists of a file, its number and its degree, and these change together through TryLoad,
 * BuildSwings and the Close and Clear methods; the number 0 means the side has no stored file.
 * Edits work on the file in memory until a save, after which the file is extended just as a fresh
 * load would do. Saving under a name may first wait for the user to give an update rule, and the
 * manager can be destroyed during that wait, so the code after it checks a shared flag before
 * touching any member.
 */
#include "core/swings/ManualSwings.h"

#include <pugixml.hpp>

#include <cmath>
#include <exception>

#include "core/text/ComUtils.h"
#include "core/services/MessagePrompt.h"
#include "core/swings/SwingDialogs.h"
#include "core/studies/SwingParams.h"
#include "core/text/XmlUtils.h"

namespace vx {

namespace {

const char* const kErrorLoadingPrimary = "Error loading primary swings";
const char* const kErrorLoadingReference = "Error loading reference swings";

}  // namespace

TManualSwings::TManualSwings(TSwingsPane* pane, vx::TVxState* state, const TServices& services)
    : TSwingsManager(pane, state, services) {
  PrimaryDegree = 1;
  ReferenceDegree = 2;
}

TManualSwings::~TManualSwings() {
  // A wait for the update rule that is still running ends as Cancel; the wait then finds the
  // manager gone and touches nothing of it, nor does a swing picked in the window later.
  if (waiting_)
    if (TSwingUpdateWindow* window = Services().SwingUpdate) {
      // Detached before the wait is ended, so the window no longer points to this manager when the
      // waiting code resumes.
      window->SetSwingsManager(nullptr);
      window->Abort();
    }
  *alive_ = false;
  ClosePrimary();
  CloseReference();
}

void TManualSwings::ChartChanged() {
  // A new chart object (a reload makes one) is the one the files work on from now on.
  if (PrimarySwings) PrimarySwings->SetChart(Chart);
  // The files hold a chart pointer of their own, which would go on naming the old chart without
  // this.
  if (ReferenceSwings) ReferenceSwings->SetChart(Chart);
}

// A cleared side has degree -1 and no file, so asking for -1 finds nothing; the callers then
// answer with their defaults.
TSwings* TManualSwings::FileOf(int32_t degree) const {
  if (degree == PrimaryDegree && PrimarySwings) return PrimarySwings.get();
  if (degree == ReferenceDegree && ReferenceSwings) return ReferenceSwings.get();
  return nullptr;
}

// Loads one side and reports a failure instead of showing it. The old file is closed before the
// new one is read, so a failed load leaves the side empty with number 0.
TManualSwings::TLoadFailure TManualSwings::TryLoad(bool isPrimary, int32_t swingsNo) {
  if (isPrimary)
    PrimaryDegree = 1;
  else
    ReferenceDegree = 2;
  // The number 0 asks for no file: the side gets its degree back and keeps whatever it holds.
  if (swingsNo == 0) return {};
  if (isPrimary)
    ClosePrimary();
  else
    CloseReference();
  if (!Chart) return {};
  try {
    // Stays in a local until extending and trimming are done; if one of them throws, the
    // half-prepared file is dropped and does not reach the side.
    std::unique_ptr<TSwings> file = TSwings::Create(Chart, swingsNo, Services().ATRSeries);
    file->ExtendToNewBars();
    // As after every change of the bars, the pivots of the loaded bars; the others, which would
    // all lie on the first or the last bar, are kept for the next save.
    if (Chart->GetRealBarCount() > 0) {
      const auto [from, to] = Chart->DatesHeld();
      file->TrimPivots(from, to);
    }
    (isPrimary ? PrimarySwings : ReferenceSwings) = std::move(file);
    (isPrimary ? PrimaryId : ReferenceId) = swingsNo;
  } catch (const ERecordNotFound&) {
    // Told apart from other errors so that ReadXml can say the file does not exist.
    return {true, true, {}};
  } catch (const std::exception& e) {
    return {true, false, e.what()};
  }
  return {};
}

// For loads the user starts: every failure gives the same short message. ReadXml calls TryLoad
// itself because it reports the cause.
void TManualSwings::Load(bool isPrimary, int32_t swingsNo) {
  if (TryLoad(isPrimary, swingsNo).Failed)
    ShowMessageBox(isPrimary ? kErrorLoadingPrimary : kErrorLoadingReference);
}

void TManualSwings::LoadPrimary(int32_t swingsNo) { Load(true, swingsNo); }
void TManualSwings::LoadReference(int32_t swingsNo) { Load(false, swingsNo); }

// Empties the side but keeps its degree, so it can be filled again at once; ClearPrimary also
// takes the degree away.
void TManualSwings::ClosePrimary() {
  PrimarySwings.reset();
  DeselectDegree(1);
  PrimaryId = 0;
}

void TManualSwings::CloseReference() {
  ReferenceSwings.reset();
  DeselectDegree(2);
  ReferenceId = 0;
}

// Tells BuildSwings whether a new file is needed; a side without a file always counts as
// different.
bool TManualSwings::ParamsDiffer(bool isPrimary, const TSwingParams& params) {
  const TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  if (!file) return true;
  if (file->GetMinBars() != params.MinBars) return true;
  if (!file->IsATR()) {
    if (params.isATR) return true;
    const double fileFraction = file->Row().SwingPct / 100.0;
    const double wanted = params.SwingPct / 100.0;
    // The percentages are compared as fractions with a tolerance of 0.001, a tenth of a percentage
    // point: 5.0 and 5.05 differ by 0.0005 and count as equal, 5.0 and 5.2 differ by 0.002 and do
    // not.
    return !(file->GetUseCloses() == params.UseCloses && std::fabs(fileFraction - wanted) < 0.001);
  }
  // An ATR file matches only ATR parameters with exactly the same length and factor.
  return !(params.isATR && file->GetATRLength() == params.ATRLength &&
           file->GetATRFactor() == params.ATRFactor);
}

// Shows the proposed values in the window and waits for an answer. The arguments change only on
// OK; with no pane, no window or a window already in use the result is false at once.
bool TManualSwings::AskUpdateRule(int32_t& minBars, double& percent) {
  if (!Pane) return false;
  TSwingUpdateWindow* window = Services().SwingUpdate;
  if (!window || window->Busy()) return false;
  window->SetValues(minBars, static_cast<float>(percent));
  window->SetSwingsManager(this);
  window->SetCallbacks([this] { UpdateDialogOk(); }, [this] { UpdateDialogCancel(); });
  window->SetSelectSwingEnabled(true);
  UpdateDone = UpdateAccepted = UpdateCancelled = false;
  // A copy on the stack keeps the flag itself alive when the manager is destroyed during the wait;
  // reading alive_ afterwards would touch freed memory.
  const std::shared_ptr<bool> alive = alive_;
  waiting_ = true;
  window->ShowAndWait();
  // Must be the first thing after the wait, since even resetting waiting_ writes to the manager.
  if (!*alive) return false;  // the manager went away meanwhile
  waiting_ = false;
  window->SetSwingsManager(nullptr);
  // Any end of the wait without OK counts as Cancel.
  if (!UpdateAccepted) return false;
  percent = window->GetUpdatePercent();
  minBars = window->GetMinBars();
  return true;
}

// Makes sure a file can be extended later. ATR files need no such rule, and a minimum of 0 bars
// marks a plain file that has none yet. After a Cancel the minimum is still 0, so the next save
// under a name asks again.
bool TManualSwings::EnsureUpdateRule(TSwings& swings) {
  if (swings.IsATR() || swings.GetUpdateMinBars() != 0) return true;
  swings.SetUpdatePercent(1.0f);
  int32_t minBars = 1;
  double percent = 1.0;
  const std::shared_ptr<bool> alive = alive_;
  // The second test covers a manager that went away: it owns the file, so swings would then refer
  // to a destroyed object.
  if (!AskUpdateRule(minBars, percent) || !*alive) return false;
  swings.SetUpdateMinBars(minBars);
  swings.SetUpdatePercent(static_cast<float>(percent));
  return true;
}

// The callbacks only set flags; AskUpdateRule reads them once the wait is over and fetches the
// values itself.
void TManualSwings::UpdateDialogOk() {
  UpdateDone = true;
  UpdateAccepted = true;
}

void TManualSwings::UpdateDialogCancel() {
  UpdateDone = true;
  UpdateCancelled = true;
}

// ---- overrides ----

void TManualSwings::InitDegrees() {
  // Element 0 is unused so that the index equals the degree: 1 for primary, 2 for reference.
  Degrees.assign(3, TDegreeInfo{});
  Degrees[1].Enabled = Degrees[2].Enabled = true;
  Degrees[1].Name = "Primary";
  Degrees[2].Name = "Reference";
}

// An empty name means there is no file, while a file that has no name yet reads "unsaved".
std::string TManualSwings::GetDegreeName(int32_t degree) {
  const TSwings* file = FileOf(degree);
  if (!file) return {};
  return file->GetName().empty() ? "unsaved" : file->GetName();
}

int32_t TManualSwings::GetUpdateMinBars(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetUpdateMinBars() : 1;
}

void TManualSwings::SetUpdateMinBars(int32_t degree, int32_t value) {
  TSwingsManager::SetUpdateMinBars(degree, value);
  if (TSwings* file = FileOf(degree)) file->SetUpdateMinBars(value);
}

double TManualSwings::GetUpdatePercent(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetUpdatePercent() : 1.0;
}

// The manager keeps the value even without a file; the file, when present, takes it as a float.
void TManualSwings::SetUpdatePercent(int32_t degree, double value) {
  TSwingsManager::SetUpdatePercent(degree, value);
  if (TSwings* file = FileOf(degree)) file->SetUpdatePercent(static_cast<float>(value));
}

void TManualSwings::GetDefaultDegrees(int32_t& primary, int32_t& reference) {
  primary = 1;
  reference = 2;
}

int32_t TManualSwings::GetPrimaryMinBars() {
  return PrimarySwings ? PrimarySwings->GetMinBars() : 1;
}
int32_t TManualSwings::GetReferenceMinBars() {
  return ReferenceSwings ? ReferenceSwings->GetMinBars() : 1;
}
// Gives a fraction, not a percentage: a stored 5 returns 0.05. Without a file it is 0.01, which is
// one percent.
double TManualSwings::GetPrimarySwingPercent() {
  return PrimarySwings ? PrimarySwings->Row().SwingPct / 100.0 : 0.01;
}
double TManualSwings::GetReferenceSwingPercent() {
  return ReferenceSwings ? ReferenceSwings->Row().SwingPct / 100.0 : 0.01;
}
bool TManualSwings::GetPrimaryUseCloses() { return PrimarySwings && PrimarySwings->GetUseCloses(); }
bool TManualSwings::GetReferenceUseCloses() {
  return ReferenceSwings && ReferenceSwings->GetUseCloses();
}

bool TManualSwings::IsATRDegree(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file && file->IsATR();
}
int32_t TManualSwings::GetMinBars(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetMinBars() : 1;
}
int32_t TManualSwings::GetATRLength(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetATRLength() : 1;
}
double TManualSwings::GetATRFactor(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetATRFactor() : 1.0;
}

bool TManualSwings::ConfirmUpdateRule(bool isPrimary) {
  TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  return file && EnsureUpdateRule(*file);
}

void TManualSwings::WriteXml(pugi::xml_node& node) {
  // Runs first because the lines below only change attributes it has written; pugixml ignores an
  // assignment to an attribute that does not exist.
  TSwingsManager::WriteXml(node);
  // The element names the files the swings come back from: swings made and never stored would
  // come back as a side shown with nothing on it. The save has said they are not stored.
  if (PrimarySwings && PrimaryId == 0) node.attribute("hasPrimary") = "0";
  if (ReferenceSwings && ReferenceId == 0) node.attribute("hasReference") = "0";
}

void TManualSwings::ReadXml(const pugi::xml_node& element) {
  TSwingsManager::ReadXml(element);
  // As SetPrimary and SetReference, but what fails is handed to the element's reader to say,
  // with the number as the element gives it. The -1 of automatic swings, and of an element
  // without the number, names no file.
  for (const bool isPrimary : {true, false}) {
    const char* const name = isPrimary ? "primaryId" : "referenceId";
    // The default is -1 and not 0, because TryLoad takes 0 as nothing to load and would report no
    // failure for a missing number.
    const TLoadFailure failure = TryLoad(isPrimary, GetAttrInt(element, name, -1));
    if (failure.Failed) {
      const std::string side = isPrimary ? "primary swings" : "reference swings";
      const pugi::xml_attribute id = element.attribute(name);
      // Kept as text so that the message shows exactly what the element says, even where it is not
      // a number.
      const std::string written = id.value();
      if (!id)
        NotLoaded(side + ": the element has no " + name + ", which names their swing file");
      else if (failure.NoFile)
        NotLoaded(side + " " + written + ": there is no swing file " + written);
      else
        NotLoaded(side + " " + written + ": " + failure.Why);
    }
    // Follows the load, which deselects the degree when it closes the old file. It also runs after
    // a failed load, so the side is selected though empty.
    SelectDegree(isPrimary ? 1 : 2);
  }
}

// Selecting comes second because loading closes the old file and thereby deselects the degree.
void TManualSwings::SetPrimary(int32_t swingsNo) {
  LoadPrimary(swingsNo);
  SelectDegree(1);
}

void TManualSwings::SetReference(int32_t swingsNo) {
  LoadReference(swingsNo);
  SelectDegree(2);
}

void TManualSwings::SetSwings(int32_t which, int32_t value) {
  if (which == 1)
    SetPrimary(value);
  else if (which == 2)
    SetReference(value);
}

// With degree -1 the side counts as absent; the next load or build sets it to 1 again.
void TManualSwings::ClearPrimary() {
  ClosePrimary();
  PrimaryDegree = -1;
}

void TManualSwings::ClearReference() {
  CloseReference();
  ReferenceDegree = -1;
}

void TManualSwings::UpdateSwings() {
  if (PrimarySwings) PrimarySwings->ExtendToNewBars();
  if (ReferenceSwings) ReferenceSwings->ExtendToNewBars();
}

void TManualSwings::TrimPivots(double fromDate, double toDate) {
  if (PrimarySwings) PrimarySwings->TrimPivots(fromDate, toDate);
  if (ReferenceSwings) ReferenceSwings->TrimPivots(fromDate, toDate);
}

char TManualSwings::GetPeriodicity(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetPeriodicity() : ' ';
}

bool TManualSwings::IsPrimaryModified() { return PrimarySwings && PrimarySwings->Modified(); }
bool TManualSwings::IsReferenceModified() { return ReferenceSwings && ReferenceSwings->Modified(); }

void TManualSwings::ClearModified() {
  if (PrimarySwings) PrimarySwings->ClearModified();
  if (ReferenceSwings) ReferenceSwings->ClearModified();
}

// Pivots are numbered from 1, so the count is also the last index; -1 means no file.
int32_t TManualSwings::GetLastPivotIndex(int32_t degree) {
  const TSwings* file = FileOf(degree);
  return file ? file->GetPivotCount() : -1;
}

void TManualSwings::GetPivot(int32_t degree, int32_t index, TPivotRef& ref) {
  const TSwings* file = FileOf(degree);
  if (!file) return;
  FillPivotRefOf(*file, index, ref);
}

// Both sides are cleared first, so a scenario without a reference does not keep the one shown
// before. The scenario number itself plays no part here.
void TManualSwings::LoadScenario(int32_t, int32_t primaryId, int32_t referenceId) {
  ClearPrimary();
  ClearReference();
  if (primaryId != 0) SetPrimary(primaryId);
  if (referenceId != 0) SetReference(referenceId);
}

// Stores one side under a name and returns its number; it gives -1 when there is no file, the
// update rule is cancelled or the save throws.
int32_t TManualSwings::SaveSideAs(bool isPrimary, const std::string& name) {
  TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  if (!file) return -1;
  const std::shared_ptr<bool> alive = alive_;
  // The raw file pointer is valid only while the manager lives, so the flag is tested before the
  // file is used again.
  if (!EnsureUpdateRule(*file) || !*alive) return -1;
  const int32_t chartNo = Chart ? Chart->ChartNo : file->Row().ChartNo;
  int32_t id;
  try {
    id = file->SaveAs(chartNo, name);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return -1;
  }
  // A refused save keeps the id the side had (a workspace then still opens the stored file).
  if (id > 0) {
    (isPrimary ? PrimaryId : ReferenceId) = id;
    ExtendAsLoaded(*file);
  }
  return id;
}

// Repeats the extend and trim steps of TryLoad; the two must stay alike, or the swings would look
// different after a reload.
void TManualSwings::ExtendAsLoaded(TSwings& file) {
  // A stored file is extended by its update rule over the bars after its last pivot whenever it
  // is loaded (the next start included). The file in memory takes the same pivots now, so the
  // swings seen before and after a restart are the same; what is stored stays as saved.
  file.ExtendToNewBars();
  if (Chart && Chart->GetRealBarCount() > 0) {
    const auto [from, to] = Chart->DatesHeld();
    file.TrimPivots(from, to);
  }
}

int32_t TManualSwings::SavePrimaryAs(const std::string& name) { return SaveSideAs(true, name); }
int32_t TManualSwings::SaveReferenceAs(const std::string& name) { return SaveSideAs(false, name); }

// Saves without asking for an update rule. The file is extended only if Save reports success, so a
// refused save leaves the pivots alone.
void TManualSwings::SaveSide(bool isPrimary) {
  TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  if (!file) return;
  try {
    if (file->Save()) ExtendAsLoaded(*file);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
}

void TManualSwings::SavePrimary() { SaveSide(true); }
void TManualSwings::SaveReference() { SaveSide(false); }

// Asks the file for its number, because PrimaryId may still be that of a file BuildSwings has
// replaced.
bool TManualSwings::IsPrimarySaved() { return PrimarySwings && PrimarySwings->GetSwingsNo() > 0; }
bool TManualSwings::IsReferenceSaved() {
  return ReferenceSwings && ReferenceSwings->GetSwingsNo() > 0;
}

void TManualSwings::BuildSwings(int32_t chartNo, char periodicity, bool isPrimary,
                                const TSwingParams& params) {
  // With matching parameters the present file stays, along with any pivots edited by hand.
  if (!ParamsDiffer(isPrimary, params)) return;
  std::unique_ptr<TSwings>& side = isPrimary ? PrimarySwings : ReferenceSwings;
  // Number and name are taken before the side is closed, since closing sets the number to 0 and
  // destroys the file. The name is a copy for the same reason.
  const int32_t id = isPrimary ? GetPrimaryId() : GetReferenceId();
  const std::string name = side ? side->GetName() : std::string();
  if (isPrimary)
    ClosePrimary();
  else
    CloseReference();
  side = TSwings::CreateFromTool(Chart, chartNo, periodicity, params, Services().ATRSeries);
  // Saving the new file under the old name replaces the old file.
  side->SetName(name);
  if (isPrimary) {
    // Gives the side its old number back: swings built over file 12 still count as number 12.
    PrimaryId = id;
    PrimaryDegree = 1;
    SelectDegree(1);
  } else {
    ReferenceId = id;
    ReferenceDegree = 2;
    SelectDegree(2);
  }
}

// The command '.' deletes a pivot, H and L in either case insert a high or a low; other characters
// do nothing.
void TManualSwings::EditPivot(char command, bool isPrimary, const TBar& bar) {
  TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  if (!file) return;
  switch (command) {
    case '.': {
      TPivot* pivot = file->NearestPivot(bar);
      if (!pivot) return;
      // The pivot's bar as the chart numbers it now.
      const int32_t barNo = Chart && Chart->GetTotalBarCount() > 0
                                ? Chart->IndexOfDate(pivot->GetDate())
                                : pivot->GetBarNumber();
      // The nearest pivot may lie on another bar, so it is deleted only when it sits on exactly
      // the bar given.
      if (barNo == bar.Number) file->DeletePivot(pivot);
      break;
    }
    case 'H':
    case 'h':
      file->InsertPivot(TPivot::CreateHigh(bar, file->GetUseCloses()));
      break;
    case 'L':
    case 'l':
      file->InsertPivot(TPivot::CreateLow(bar, file->GetUseCloses()));
      break;
    default:
      break;
  }
}

// Loads a file, then cuts it loose from its stored original. With the side's number at 0, WriteXml
// treats the copy as swings not yet stored.
bool TManualSwings::LoadSwingsCopy(bool isPrimary, int32_t swingsNo) {
  Load(isPrimary, swingsNo);
  TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  if (file) file->Detach();
  (isPrimary ? PrimaryId : ReferenceId) = 0;
  return file != nullptr;
}

void TManualSwings::TogglePivot(bool isPrimary, const TBar& bar, float price) {
  TSwings* file = isPrimary ? PrimarySwings.get() : ReferenceSwings.get();
  if (!file) return;
  const int32_t index = file->IndexOfBar(bar);
  // Pivots count from 1, so a positive index means the bar already has one, and toggling removes
  // it.
  if (index > 0) {
    // Otherwise the price picks the kind: on a bar with high 50, a price of 49 or 50 inserts a low
    // and 51 inserts a high.
    file->DeletePivot(&file->GetPivot(index));
  } else if (bar.High >= price) {
    file->InsertPivot(TPivot::CreateLow(bar, file->GetUseCloses()));
  } else {
    file->InsertPivot(TPivot::CreateHigh(bar, file->GetUseCloses()));
  }
}

}  // namespace vx
