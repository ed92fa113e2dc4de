/*
 * Keeps the state behind the time-band window and turns it into the one band the pane gets. Marker
 * moves reach SetBar through the callback set in Listen; Recompute then derives the pivots and
 * button states, and Apply hands the pane the result of Band. EditCell and NewRow change only the
 * table, until the next Apply. Show keeps a copy of the rows it read and Save merges against it,
 * so Show comes before Save.
 */
#include "tools/timeband/TimeBandEditor.h"

#include <filesystem>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/services/ToolServices.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/swings/SwingsManager.h"
#include "core/text/NumberField.h"
#include "platform/fs/FileLock.h"
#include "platform/grid/GridCsv.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// The partner that takes the down state of a button that became disabled.
TBandSetup Partner(TBandSetup s) {
  switch (s) {
    case TBandSetup::BullHigh:
      return TBandSetup::BullLow;
    case TBandSetup::BullLow:
      return TBandSetup::BullHigh;
    case TBandSetup::BearHigh:
      return TBandSetup::BearLow;
    case TBandSetup::BearLow:
      break;
  }
  return TBandSetup::BearHigh;
}

}  // namespace

TTimeBandEditor::TTimeBandEditor() : Path(TimeBandFilePath()) {}

// The marker callback captures this, so its registration must end with the editor.
TTimeBandEditor::~TTimeBandEditor() { Hide(); }

void TTimeBandEditor::ForgetChart() {
  listener_.reset();
  pane_ = nullptr;
  window_ = nullptr;
  swings_ = nullptr;
}

void TTimeBandEditor::SetBar(int barNumber) {
  const TChart* chart = swings_ ? swings_->GetChart() : nullptr;
  // A marker that lets go of its bar (no primary swings left) leaves the band where it stood.
  if (chart && chart->BarList && barNumber >= 1) referenceBar_ = chart->GetBar(barNumber);
  Recompute();
}

void TTimeBandEditor::Recompute() {
  if (swings_ && swings_->HasPrimary() && referenceBar_.Number > 0) {
    try {
      TPivotRef before, nearest;
      swings_->Pivots().GetPrimaryPivot(swings_->Pivots().PrimaryPivotIndexBefore(referenceBar_),
                                        before);
      pivotBar_ = before.BarNo;
      pivotDate_ = before.Bar.Date;
      swings_->Pivots().GetNearestPrimaryPivot(referenceBar_, nearest);
      high_ = nearest.IsHigh();
    } catch (const std::exception&) {
      // Swings without a pivot leave the last values.
    }
  }
  Enabled[static_cast<int>(TBandSetup::BullHigh)] = !high_;
  Enabled[static_cast<int>(TBandSetup::BearHigh)] = !high_;
  Enabled[static_cast<int>(TBandSetup::BullLow)] = high_;
  Enabled[static_cast<int>(TBandSetup::BearLow)] = high_;
  // The two buttons of a pair have opposite states, so one swap is enough: at a high, BullHigh is
  // disabled and BullLow is enabled.
  if (Down && !Enabled[static_cast<int>(*Down)]) Down = Partner(*Down);
  Apply();
}

TTimeBand TTimeBandEditor::Band() const {
  TTimeBand band;
  band.IsHigh = high_;
  band.Time = referenceBar_.Date;
  band.PrevTime = pivotDate_;
  // BearHigh starts at column 10, so its corners are cells 10 to 13; a row out of range gives four
  // zeros.
  const std::array<int, 4> counts = Table.Counts(CurrentRow, Down ? BandGroupStart(*Down) : 0);
  band.TopLeft = counts[0];
  band.TopRight = counts[1];
  band.BottomLeft = counts[2];
  band.BottomRight = counts[3];
  if (CurrentRow >= 0 && CurrentRow < Table.RowCount()) band.Name = Table.Cell(CurrentRow, 0);
  return band;
}

void TTimeBandEditor::Apply() {
  if (pane_) pane_->SetTimeBand(Band());
}

bool TTimeBandEditor::IsGroupCell(int row, int column) const {
  if (row != CurrentRow || !Down) return false;
  const int start = BandGroupStart(*Down);
  return column >= start && column < start + 4;
}

void TTimeBandEditor::Show() {
  unreadFile_ = false;
  std::error_code ec;
  const bool exists = std::filesystem::exists(Path, ec);
  try {
    // No file yet (a new root): an empty table to fill, nothing to report.
    if (exists)
      Table.LoadFromFile(Path);
    else
      Table.Rows.clear();
  } catch (const GridFileError&) {
    // LoadFromFile replaces Rows only when it succeeds, so rows of an earlier show have to be
    // cleared here.
    Table.Rows.clear();
    unreadFile_ = true;
    ShowMessageBox("Unable to load " + Path);
  }
  Table.RemoveEmptyRows();
  read_.reset();
  // Taken after the empty rows are gone, so that their removal does not look like a deletion to
  // the merge. A missing file leaves an empty list here; a failed read leaves none, and Save then
  // skips the merge.
  if (!unreadFile_) read_ = Table.Rows;
  if (CurrentRow >= Table.RowCount()) CurrentRow = Table.RowCount() > 0 ? Table.RowCount() - 1 : 0;
  Apply();
  Modified = false;
  Listen();
}

void TTimeBandEditor::SetChartWindow(ITimeBandChartWindow* window) {
  if (window == window_) return;
  window_ = window;
  if (Following()) Listen();
}

void TTimeBandEditor::Listen() {
  // Released before the new registration, so the two do not overlap when the same window is asked
  // again.
  listener_.reset();
  if (window_)
    listener_ = window_->ListenToMarker([this](int bar) {
      // The swings are fetched at each move, before SetBar reads its bar from them; OnChanged
      // comes last, so the window sees the new band.
      if (window_) swings_ = window_->PriceSwings();
      SetBar(bar);
      if (OnChanged) OnChanged();
    });
}

void TTimeBandEditor::Hide() { listener_.reset(); }

void TTimeBandEditor::ClickSetup(TBandSetup setup) {
  if (!Enabled[static_cast<int>(setup)]) return;
  Down = setup;
  Apply();
}

void TTimeBandEditor::SelectCell(int row, int column) {
  CurrentRow = row;
  CurrentColumn = column;
  Apply();
}

std::optional<std::string> TTimeBandEditor::EditCell(int row, int column, std::string text) {
  if (row < 0 || row >= Table.RowCount() || column < 0) return std::nullopt;
  if (Table.Cell(row, column) == text) return std::nullopt;
  if (column >= 2 && column < kTimeBandColumns) {
    // Column 9 gives 7 / 4 = 1, Bull Low, and 7 % 4 = 3, L to L; row 0 is called row 1 in the
    // message.
    const TBandSetup setup = static_cast<TBandSetup>((column - 2) / 4);
    static const char* const kCounts[] = {"L to H", "H to H", "H to L", "L to L"};
    const std::string field = std::string(BandSetupCaption(setup)) + ", " +
                              kCounts[(column - 2) % 4] + ", row " + std::to_string(row + 1);
    if (auto refusal = NumberFieldRefusal(field, text, {0, 99999, true})) return refusal;
  }
  Table.SetCell(row, column, std::move(text));
  Modified = true;
  return std::nullopt;
}

void TTimeBandEditor::NewRow() {
  const int at = Table.RowCount() == 0 ? 0 : std::clamp(CurrentRow, 0, Table.RowCount());
  Table.InsertRow(at);
  CurrentRow = at;
  CurrentColumn = 0;
  Modified = true;
}

void TTimeBandEditor::AppendRow() {
  Table.InsertRow(Table.RowCount());
  CurrentRow = Table.RowCount() - 1;
  Modified = true;
}

bool TTimeBandEditor::DeleteRow() {
  if (CurrentRow < 0 || CurrentRow >= Table.RowCount()) return false;
  if (!ConfirmDelete("this row")) return false;
  Table.DeleteRow(CurrentRow);
  if (CurrentRow >= Table.RowCount()) CurrentRow = std::max(0, Table.RowCount() - 1);
  Modified = true;
  Apply();
  return true;
}

void TTimeBandEditor::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kTimeBandColumns) return;
  // Modified stays as it is: the merge in Save takes the rows as a bag, so a new order alone is
  // not stored. CurrentRow stays too and may now point at another market, hence the Apply.
  Table.Sort(column, ascending);
  Apply();
}

bool TTimeBandEditor::Save() {
  Table.RemoveEmptyRows();
  if (CurrentRow >= Table.RowCount()) CurrentRow = std::max(0, Table.RowCount() - 1);
  // Asked before the lock is taken, so the file is not locked while the user decides.
  if (unreadFile_ && !ConfirmReplace(Path)) return false;
  try {
    // Read, merged and written under the lock beside the file, as a settings file is.
    FileLock lock(IniFile::LockPath(Path));
    if (read_) {
      TTimeBandTable stored;
      std::error_code ec;
      if (std::filesystem::exists(Path, ec)) stored.LoadFromFile(Path);
      stored.RemoveEmptyRows();
      // A three-way merge: read_ is the base, Table holds the edits made here, and stored is the
      // file as it is now and receives the result. With NQ=2 as the base, 9 here and 5 there is a
      // conflict.
      if (!MergeAsBag(*read_, Table.Rows, stored.Rows)) {
        ShowMessageBox(ChangedElsewhereText("The time band table " + Path));
        return false;
      }
      Table.Rows = std::move(stored.Rows);
      if (CurrentRow >= Table.RowCount()) CurrentRow = std::max(0, Table.RowCount() - 1);
    }
    Table.SaveToFile(Path);
  } catch (const GridFileError& e) {
    ShowMessageBox("Unable to save " + Path + MessageLineBreak + e.what());
    return false;
  }
  read_ = Table.Rows;
  unreadFile_ = false;
  Apply();
  Modified = false;
  return true;
}

bool TTimeBandEditor::MayClose() { return !Modified || ConfirmCloseWithoutSaving(); }

bool TTimeBandEditor::Close() {
  if (!MayClose()) return false;
  // The pane keeps a band with the latest edits, saved or not.
  Apply();
  Hide();
  return true;
}

bool TTimeBandEditor::Cancel() {
  if (!MayClose()) return false;
  if (pane_) pane_->RemoveTimeBand();
  Hide();
  return true;
}

}  // namespace vx
