#include "core/swings/SwingFile.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/chart/Charts.h"
#include "core/text/ComUtils.h"
#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/NewNameRules.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/swings/SwingFinders.h"
#include "core/studies/SwingParams.h"
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

namespace vx {

const char* const kPivotsDoNotAlternate = "Pivots do not alternate. Swings not saved";

namespace {

std::unique_ptr<TPivot> CopyOf(const TPivot& p) { return std::make_unique<TPivot>(p); }

// The rows of the file's pivots as they stand in the open pivot table once the list is written
// in place of the file's rows (the table is changed; the caller saves it or drops it).
std::vector<TStoredRow> PivotRowsAsWritten(vx::DataSet& pivots, const TPivotList& list,
                                           int32_t swingsNo) {
  DeleteFilteredRows(pivots, "SwingsNo", swingsNo);
  list.WriteRows(pivots, 1, swingsNo);
  return StoredRowsWhere(pivots, "SwingsNo", swingsNo);
}

// The same rows written into an empty table of the pivot table's fields: the open table is
// not changed, and only the file's pivots are walked.
std::vector<TStoredRow> PivotRowsWrittenApart(const vx::DataSet& like, const TPivotList& list,
                                              int32_t swingsNo) {
  std::vector<vx::FieldDef> fields;
  for (size_t i = 0; i < like.FieldCount(); ++i) fields.push_back(like.FieldDefAt(i));
  vx::DataSet scratch(std::move(fields));
  return PivotRowsAsWritten(scratch, list, swingsNo);
}

std::string SwingFileNamed(const std::string& name) { return "The swing file \"" + name + "\""; }

}  // namespace

TSwings::~TSwings() = default;

std::unique_ptr<TSwings> TSwings::Create(TChart* chart, int32_t swingsNo,
                                         TATRSeriesProvider* atrSeries) {
  std::unique_ptr<TSwings> s(new TSwings());
  s->chart_ = chart;
  s->atrSeries_ = atrSeries;
  TStoredFile stored;
  stored.SwingsNo = swingsNo;
  {
    vx::DataSet swings = OpenTable("Swings.cds");
    if (!swings.Locate("SwingsNo", swingsNo)) throw ERecordNotFound();
    s->row_.ReadRow(swings);
    stored.Row = s->row_;
    stored.RowAsStored = ReadStoredRow(swings);
  }
  vx::DataSet pivots = OpenTable("Pivots.cds");
  stored.PivotsAsStored = StoredRowsWhere(pivots, "SwingsNo", swingsNo);
  s->pivots_ = TPivotList::Create(pivots, swingsNo);
  stored.PivotsAsWritten = PivotRowsWrittenApart(pivots, *s->pivots_, swingsNo);
  s->stored_ = std::move(stored);
  return s;
}

std::unique_ptr<TSwings> TSwings::CreateFromTool(TChart* chart, int32_t chartNo, char periodicity,
                                                 const TSwingParams& params,
                                                 TATRSeriesProvider* atrSeries) {
  std::unique_ptr<TSwings> s(new TSwings());
  s->chart_ = chart;
  s->atrSeries_ = atrSeries;
  s->row_ = TSwingsRec::CreateFromParams(chartNo, periodicity, params);
  s->row_.Key = 0;
  s->row_.Name.clear();
  if (!chart) {
    s->pivots_ = std::make_unique<TPivotList>();
  } else if (params.isATR) {
    s->pivots_ = TATRSwingsTool(*chart, atrSeries).Run(params);
  } else {
    s->pivots_ = TSwingsTool(*chart).Run(params);
  }
  s->modified_ = true;
  return s;
}

void TSwings::Detach() {
  row_.Clear();
  stored_.reset();
  modified_ = true;
}

void TSwings::DeletePivot(const TPivot* pivot) {
  if (pivots_->Remove(pivot)) modified_ = true;
}

bool TSwings::InsertPivot(std::unique_ptr<TPivot> pivot) {
  if (!pivot) return false;
  const double date = pivot->GetDate();
  const int32_t n = pivots_->NearestIndex(pivot->Bar);
  if (n == 0) {
    // No pivot yet, or none within 10000 days: the new one goes in date order.
    int32_t pos = 1;
    while (pos <= pivots_->Count() && pivots_->GetPivot(pos).GetDate() < date) ++pos;
    pivots_->Insert(pos, std::move(pivot));
  } else {
    const double nearDate = pivots_->GetPivot(n).GetDate();
    if (date == nearDate) return false;
    pivots_->Insert(date > nearDate ? n + 1 : n, std::move(pivot));
  }
  modified_ = true;
  return true;
}

void TSwings::TrimPivots(double fromDate, double toDate) {
  TPivotList removed;
  pivots_->TrimToDates(fromDate, toDate, &removed, &removed);
  if (removed.Empty()) return;
  std::vector<std::unique_ptr<TPivot>> all;
  while (!aside_.Empty()) all.push_back(aside_.Extract(1));
  while (!removed.Empty()) all.push_back(removed.Extract(1));
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a->GetDate() < b->GetDate(); });
  for (auto& p : all) aside_.Add(std::move(p));
}

TPivot* TSwings::NearestPivot(const TBar& bar) const {
  const int32_t n = pivots_->NearestIndex(bar);
  return n > 0 ? &pivots_->GetPivot(n) : nullptr;
}

void TSwings::SetName(const std::string& name) {
  row_.Name = CutText(name, MaxSwingFileNameLength);
}

float TSwings::GetSwingPercent() const {
  return static_cast<float>(static_cast<double>(row_.SwingPct) / 100.0);
}

void TSwings::SetUpdatePercent(float value) {
  if (value == row_.UpdatePct) return;
  row_.UpdatePct = value;
  modified_ = true;
}

void TSwings::SetUpdateMinBars(int32_t value) {
  if (value == row_.UpdateMinBars) return;
  row_.UpdateMinBars = value;
  modified_ = true;
}

std::unique_ptr<TPivotList> TSwings::PivotsToStore() const {
  auto all = std::make_unique<TPivotList>();
  const bool any = !pivots_->Empty();
  const double first = any ? pivots_->GetPivot(1).GetDate() : 0;
  const double last = any ? pivots_->Last().GetDate() : 0;
  for (const auto& p : aside_)
    if (!any || p->GetDate() < first) all->Add(CopyOf(*p));
  for (const auto& p : *pivots_) all->Add(CopyOf(*p));
  if (any)
    for (const auto& p : aside_)
      if (p->GetDate() > last) all->Add(CopyOf(*p));
  return all;
}

void TSwings::WriteStored(const TPivotList& all, bool newRow) {
  vx::TableFolderLock lock(GetDbFolder());
  const std::string swingsPath = GetTablePath("Swings.cds");
  const std::string oldSwings = vx::ReadWholeFile(swingsPath);
  vx::DataSet swings = OpenTable("Swings.cds");
  vx::DataSet pivots = OpenTable("Pivots.cds");
  const bool againstStored = !newRow && stored_ && stored_->SwingsNo == row_.Key;
  if (newRow) {
    swings.Append();
    swings.FieldByName("SwingsNo").SetAsInteger(row_.Key);
  } else if (!swings.Locate("SwingsNo", row_.Key)) {
    if (againstStored)
      throw EChangedElsewhere(DeletedElsewhereText(SwingFileNamed(row_.Name),
                                                   "Save it under a name to store it again."));
    throw std::runtime_error("Unable to find record");
  }
  const TStoredRow rowNow = againstStored ? ReadStoredRow(swings) : TStoredRow();
  const std::vector<TStoredRow> pivotsNow =
      againstStored ? StoredRowsWhere(pivots, "SwingsNo", row_.Key) : std::vector<TStoredRow>();
  TStoredRow rowAsRead;
  if (againstStored) {
    stored_->Row.WriteRow(swings);
    rowAsRead = ReadStoredRow(swings);
  }
  row_.WriteRow(swings);
  TStoredRow row = ReadStoredRow(swings);
  const std::vector<TStoredRow> ours = PivotRowsAsWritten(pivots, all, row_.Key);
  bool writePivots = true;
  if (againstStored) {
    // What this program changed goes over what is stored now; what it left alone keeps what
    // another program stored meanwhile; what both changed is not written over.
    TStoredRow merged = rowNow;
    const auto pivotsMerged =
        MergeThreeWays(stored_->PivotsAsWritten, ours, stored_->PivotsAsStored, pivotsNow);
    if (!MergeByPlace(rowAsRead, row, stored_->RowAsStored, merged) || !pivotsMerged)
      throw EChangedElsewhere(ChangedElsewhereText(SwingFileNamed(row_.Name)));
    WriteStoredRow(swings, merged);
    row = std::move(merged);
    writePivots = ours != pivotsNow && *pivotsMerged == ours;
  }
  swings.Post();
  // The small swing table first; when the pivot table cannot be saved the row goes back to
  // what it was, so the stored file is either all old or all new.
  SaveTable(swings, "Swings.cds");
  if (writePivots) {
    try {
      SaveTable(pivots, "Pivots.cds");
    } catch (...) {
      try {
        vx::WriteFileAtomically(swingsPath, oldSwings);
      } catch (...) {}
      throw;
    }
  }
  // The row in memory is the stored one; the pivots stored are what the pivots in memory were
  // read from unless another program's stayed, which this file has not read.
  row_.ReadRow(swings);
  TStoredFile now;
  now.SwingsNo = row_.Key;
  now.Row = row_;
  now.RowAsStored = std::move(row);
  now.PivotsAsStored = writePivots || ours == pivotsNow || !againstStored
                           ? ours
                           : std::move(stored_->PivotsAsStored);
  now.PivotsAsWritten = ours;
  stored_ = std::move(now);
}

bool TSwings::Save() {
  const auto all = PivotsToStore();
  if (!all->PivotsAlternate()) {
    ShowMessageBox(kPivotsDoNotAlternate);
    return false;
  }
  if (row_.Key == 0) return false;  // never stored: SaveAs makes it
  WriteStored(*all, false);
  modified_ = false;
  return true;
}

int32_t TSwings::SaveAs(int32_t chartNo, const std::string& name, bool replaceExisting) {
  const auto all = PivotsToStore();
  if (!all->PivotsAlternate()) {
    ShowMessageBox(kPivotsDoNotAlternate);
    return -1;
  }
  vx::TableFolderLock lock(GetDbFolder());
  const TSwingsRec before = row_;
  try {
    // The chart's file of that name, found as the new-name dialog finds it: the exact name,
    // else the one that differs only in case.
    int32_t existing = 0;
    if (replaceExisting) {
      vx::DataSet ds = OpenTable("Swings.cds");
      vx::Field& chart = ds.FieldByName("ChartNo");
      vx::Field& nameField = ds.FieldByName("Name");
      vx::Field& key = ds.FieldByName("SwingsNo");
      const std::string cut = CutText(name, MaxSwingFileNameLength);
      std::vector<std::pair<std::string, int32_t>> names;
      for (ds.First(); !ds.Eof(); ds.Next()) {
        if (chart.AsInteger() != chartNo) continue;
        names.emplace_back(nameField.AsString(), key.AsInteger());
        if (existing == 0 && names.back().first == cut) existing = names.back().second;
      }
      if (existing == 0) {
        std::vector<std::string> texts;
        for (const auto& n : names) texts.push_back(n.first);
        if (auto match = vx::MatchExistingName(texts, name, nameField.Size()))
          for (const auto& n : names)
            if (n.first == *match) {
              existing = n.second;
              break;
            }
      }
    }
    SetName(name);
    row_.ChartNo = chartNo;
    if (existing > 0) {
      row_.Key = existing;
      WriteStored(*all, false);
    } else {
      row_.Key = NextRecordNumber("swings", "SwingsNo");
      WriteStored(*all, true);
    }
  } catch (...) {
    row_ = before;
    throw;
  }
  modified_ = false;
  return row_.Key;
}

bool TSwings::TakeBackAside() {
  const int32_t real = chart_->GetRealBarCount();
  if (real <= 0 || aside_.Empty()) return false;
  const double first = chart_->GetBar(1).Date, last = chart_->GetBar(real).Date;
  bool later = false;
  std::vector<std::unique_ptr<TPivot>> keep;
  while (!aside_.Empty()) {
    std::unique_ptr<TPivot> p = aside_.Extract(1);
    const double date = p->GetDate();
    later = later || date > last;
    if (date < first || date > last) {
      keep.push_back(std::move(p));
      continue;
    }
    int32_t pos = 1;
    while (pos <= pivots_->Count() && pivots_->GetPivot(pos).GetDate() < date) ++pos;
    // A pivot in memory on that date is the newer word.
    if (pos > pivots_->Count() || pivots_->GetPivot(pos).GetDate() != date)
      pivots_->Insert(pos, std::move(p));
  }
  for (auto& p : keep) aside_.Add(std::move(p));
  return later;
}

void TSwings::ExtendToNewBars() {
  if (!chart_) return;
  const bool was = modified_;
  // Stored pivots within the bars come back (a cut-off chart grew again). While the file holds
  // pivots past the last bar, what follows is known: no finder's guesses go between them.
  if (!TakeBackAside()) {
    if (row_.isATR)
      TATRSwingsTool(*chart_, atrSeries_).Extend(*this);
    else
      TSwingsTool(*chart_).Extend(*this);
  }
  modified_ = was;
}

}  // namespace vx
