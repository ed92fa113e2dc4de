// One swing file in memory: its row of the swing table (the parameters), its pivots from the
// pivot table, and the chart it works on. Made by loading a stored file or by a swing finder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/settings/StoredRows.h"
#include "core/settings/Vxdb.h"
#include "core/swings/Pivots.h"

namespace vx {

class TATRSeriesProvider;
class TChart;
struct TSwingParams;

constexpr std::size_t MaxSwingFileNameLength = 44;

class TSwings {
 public:
  // Loads row and pivots of a stored file; Modified false. Throws ERecordNotFound ("Unable to
  // find record") for a missing row, and the table's error for an unreadable
  // Pivots.cds or a damaged pivot row; nothing is made then. An ATR file extends to new bars
  // over AtrSeries (none: the finder's fallback).
  static std::unique_ptr<TSwings> Create(TChart* chart, int32_t swingsNo,
                                         TATRSeriesProvider* atrSeries = nullptr);
  // A new, unsaved file built over the chart by the finder the parameters name; Modified true.
  static std::unique_ptr<TSwings> CreateFromTool(TChart* chart, int32_t chartNo, char periodicity,
                                                 const TSwingParams& params,
                                                 TATRSeriesProvider* atrSeries = nullptr);
  ~TSwings();

  // The file becomes an unsaved copy (SwingsNo 0, no name); Modified true.
  void Detach();
  void DeletePivot(const TPivot* pivot);
  // Takes over the pivot and puts it in date order; false (and the pivot dropped) when a pivot
  // on that date exists.
  bool InsertPivot(std::unique_ptr<TPivot> pivot);
  // Keeps the pivots dated FromDate..ToDate in memory. The others are kept aside and written
  // back by the next save, so a short load never costs stored pivots. Modified is not changed.
  void TrimPivots(double fromDate, double toDate);
  int32_t IndexOfBar(const TBar& bar) const { return pivots_->IndexOfBar(bar); }
  // The nearest pivot within 10000 days; nullptr when none.
  TPivot* NearestPivot(const TBar& bar) const;
  TPivot& GetPivot(int32_t index) const { return pivots_->GetPivot(index); }
  int32_t GetPivotCount() const { return pivots_->Count(); }
  TPivotList& Pivots() { return *pivots_; }
  const TPivotList& Pivots() const { return *pivots_; }

  TChart* GetChart() const { return chart_; }
  // The chart the file works on (a reload makes a new chart object).
  void SetChart(TChart* chart) { chart_ = chart; }
  int32_t GetSwingsNo() const { return row_.Key; }
  const std::string& GetName() const { return row_.Name; }
  void SetName(const std::string& name);
  char GetPeriodicity() const { return row_.Type; }
  int32_t GetMinBars() const { return row_.MinBars; }
  float GetSwingPercent() const;                             // a fraction
  float GetUpdatePercent() const { return row_.UpdatePct; }  // in percent
  int32_t GetUpdateMinBars() const { return row_.UpdateMinBars; }
  bool GetUseCloses() const { return row_.UseCloses; }
  bool IsATR() const { return row_.isATR; }
  void SetIsATR(bool value) { row_.isATR = value; }
  int32_t GetATRLength() const { return row_.ATRLength; }
  double GetATRFactor() const { return row_.ATRFactor; }
  const TSwingsRec& Row() const { return row_; }
  // Store the value; Modified only when it differs.
  void SetUpdatePercent(float value);
  void SetUpdateMinBars(int32_t value);

  // Rewrites the stored file: its row and all its pivots in one step under the tables' lock,
  // Pivots.cds saved once. Refused with a message when the pivots do not alternate (false);
  // a file never stored (SwingsNo 0) writes nothing (false). Table errors are thrown; the
  // stored file is then as it was and Modified stays.
  // The save is made against what the tables hold then: the fields of the row this file
  // changed since it was read (or last saved) go in, the others keep what another program
  // stored meanwhile (the row in memory takes them); the pivots go in when this file changed
  // them, else the stored ones stay. When another program changed a field this file changed
  // too, or changed the pivots this file changed, or deleted the file, EChangedElsewhere is
  // thrown with the message to show and nothing is stored.
  bool Save();
  // Stores the file under Name for the chart, replacing the chart's file of that name (found
  // as the new-name dialog finds it) unless ReplaceExisting is false, when it always becomes a
  // new file; returns the SwingsNo, or -1 when refused. Onto the file it was read from it is a
  // Save, made against what is stored.
  int32_t SaveAs(int32_t chartNo, const std::string& name, bool replaceExisting = true);
  // Takes back the pivots kept aside that now lie within the chart's bars; then, unless the
  // file holds pivots past the last bar, runs the file's finder from its last pivot over the
  // bars after it. Modified as before.
  void ExtendToNewBars();
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }

 private:
  TSwings() = default;
  // Every pivot a save writes: those kept aside by trimming that lie before the first or after
  // the last pivot in memory, and the ones in memory, in date order.
  std::unique_ptr<TPivotList> PivotsToStore() const;
  // Moves the aside pivots dated within the chart's bars back in date order; true when some
  // lie after the last bar.
  bool TakeBackAside();
  // Writes the row (a new one, or over the stored one) and the pivots, under the tables' lock;
  // over the file it was read from, against what is stored (Save).
  void WriteStored(const TPivotList& all, bool newRow);

  // What the tables held of the file when it was read or last saved: its row and pivot rows as
  // stored, and as this program writes what it read of them (what its changes are told by).
  struct TStoredFile {
    int32_t SwingsNo = 0;
    TSwingsRec Row;
    TStoredRow RowAsStored;
    std::vector<TStoredRow> PivotsAsStored, PivotsAsWritten;
  };
  std::optional<TStoredFile> stored_;

  TChart* chart_ = nullptr;
  TATRSeriesProvider* atrSeries_ = nullptr;
  std::unique_ptr<TPivotList> pivots_;
  TSwingsRec row_;
  bool modified_ = false;
  TPivotList aside_;  // trimmed off, in date order
};

extern const char* const kPivotsDoNotAlternate;

}  // namespace vx
