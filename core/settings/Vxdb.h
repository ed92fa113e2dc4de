#pragma once
// Rows of the tables in the root's "db" folder as objects, record numbers, and the table
// routines that delete dependent rows. A table is never held open: each operation loads the
// whole file, changes it and saves it whole, under the folder's lock, so the main program and the
// portfolio manager never lose each other's writes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx {
class DataSet;
}
namespace vx {

struct TSwingParams;

constexpr size_t MaxTabRecNameLength = 45;

// The table holds no row of the key asked for.
class ERecordNotFound : public std::runtime_error {
 public:
  ERecordNotFound() : std::runtime_error("Unable to find record") {}
};

class TVxTabRec {
 public:
  int32_t Key = 0;
  std::string Name;

  TVxTabRec() = default;
  virtual ~TVxTabRec() = default;

  virtual void ReadRow(vx::DataSet& DataSet) = 0;
  virtual void WriteRow(vx::DataSet& DataSet) = 0;
  virtual std::string GetKeyFieldName() const { return {}; }
  virtual void Append() = 0;
  virtual void Delete() = 0;
  virtual void Update() = 0;

  // Loads the row of the "db" file TableFileName whose key field equals Key; throws
  // ERecordNotFound ("Unable to find record") when there is none.
  void LoadFromTable(int32_t Key, const std::string& TableFileName);
  // Deletes the row whose key field equals Key from an open dataset (nothing when none); the
  // caller saves.
  void LocateAndDelete(int32_t Key, vx::DataSet& DataSet) const;
  // Opens the table (TableFileName with its extension set to ".cds"), LocateAndDelete, saves.
  void DeleteFromTable(int32_t Key, const std::string& TableFileName);
  // Name := the first 45 characters of Text.
  void SetName(const std::string& Text);
};

class TSwingsRec;

class TChartRec : public TVxTabRec {
 public:
  char Type = '\0';  // periodicity letter ('I' intraday)
  int32_t PortfolioNo = 0;
  std::string Vendor;  // data-type code, at most 16 characters; "QCOM" for a live chart
  std::string Dir;     // folder of the data file, kept whole
  std::string File;    // file name of the data file, kept whole
  std::string Symbol;
  std::string Interval;
  bool AllSessions = false;

  TChartRec() = default;
  explicit TChartRec(vx::DataSet& DataSet) { ReadRow(DataSet); }  // from the current row
  static TChartRec CreateByKey(int32_t ChartNo);
  // A row object of a live chart, not stored.
  static TChartRec CreateLive(const std::string& Name, char Type, const std::string& Symbol,
                              const std::string& Interval, bool AllSessions);
  // A chart of an item of a data folder, not stored yet (Key 0, Type '?', no portfolio): the
  // name cut to 45 characters and the data-type code to 16; folder and file stay whole.
  static TChartRec CreateFromItem(const std::string& Name, const std::string& Dir,
                                  const std::string& Vendor, const std::string& File);
  // Key, Name, Type, PortfolioNo, Vendor, Dir and File of Chart; the live fields stay empty.
  static TChartRec CreateCopy(const TChartRec& Chart);

  void ReadRow(vx::DataSet& DataSet) override;
  void WriteRow(vx::DataSet& DataSet) override;  // every field but ChartNo
  std::string GetKeyFieldName() const override { return "ChartNo"; }
  void Append() override;  // new ChartNo into Key
  void Delete() override;  // swing files with their pivots, the row, the chart's histogram rows
  void Update() override;  // nothing when the row is gone

  // The chart's swing files in table order.
  static std::vector<TSwingsRec> GetSwingFiles(int32_t ChartNo);
  void DeleteSwingFiles();
  const std::string& GetVendor() const { return Vendor; }
};

class TSwingsRec : public TVxTabRec {
 public:
  int32_t ChartNo = 0;
  char Type = '\0';
  int32_t TriggerBars = 0;
  int32_t MinBars = 0;
  float SwingPct = 0;
  float UpdatePct = 0;
  int32_t UpdateMinBars = 0;
  bool UseCloses = false;
  bool isATR = false;
  int32_t ATRLength = 0;
  double ATRFactor = 0;

  TSwingsRec() = default;
  explicit TSwingsRec(vx::DataSet& DataSet) { ReadRow(DataSet); }
  static TSwingsRec CreateByKey(int32_t SwingsNo);
  static TSwingsRec CreateFromParams(int32_t ChartNo, char Type, const TSwingParams& Params);

  void ReadRow(vx::DataSet& DataSet) override;
  void WriteRow(vx::DataSet& DataSet) override;  // every field but SwingsNo
  std::string GetKeyFieldName() const override { return "SwingsNo"; }
  void Append() override;
  void Delete() override;  // its pivots, then its row
  void Update() override;
  void Clear();
};

class TPivotsRec : public TVxTabRec {
 public:
  int32_t SwingsNo = 0;
  int32_t BarNo = 0;
  double Date = 0;
  float Price = 0;
  char Type = 'H';       // 'H' or 'L'
  char PriceType = 'H';  // 'H', 'L' or 'C'
  float High = 0, Low = 0, Open = 0, Close = 0;

  TPivotsRec() = default;
  explicit TPivotsRec(vx::DataSet& DataSet) { ReadRow(DataSet); }
  static TPivotsRec CreateByKey(int32_t) { return {}; }

  void ReadRow(vx::DataSet& DataSet) override;
  void WriteRow(vx::DataSet& DataSet) override;
  // Pivot rows are written and deleted in bulk by their swing file.
  void Append() override {}
  void Delete() override {}
  void Update() override {}
};

std::string GetChartsTablePath();
std::string GetSwingsTablePath();
std::string GetPortfolsTablePath();
// The "db" file of a table name, matched to an existing file without regard to case.
std::string GetTablePath(const std::string& TableFileName);

// Loads a whole table (throws vx::TableError when missing or unreadable) and saves it atomically.
vx::DataSet OpenTable(const std::string& TableFileName);
void SaveTable(const vx::DataSet& DataSet, const std::string& TableFileName);

// The next record number of a table: one more than the larger of VX.INI [sequence] Table and
// the table's last key, recorded in [sequence] before it is used, so no number is issued twice.
int32_t NextRecordNumber(const std::string& Table, const std::string& KeyField);
// The largest key of Table + ".cds" (0 for an empty table).
int32_t GetLastTableKey(const std::string& Table, const std::string& KeyField);
void DeleteFilteredRows(vx::DataSet& DataSet, const std::string& Field, int32_t Value);
void DeleteTableRowsByKey(const std::string& Table, const std::string& KeyField, int32_t Value);
void DeleteSwingFilePivots(int32_t SwingsNo);
void DeleteSwingFileRow(const TSwingsRec& Rec, vx::DataSet& SwingsDataSet);
int32_t FindSwingsNo(int32_t ChartNo, const std::string& Name);
int32_t CountSwingFiles(int32_t ChartNo);
int32_t GetHistogramReportType(int32_t HistogramNumber);
void DeleteHistogram(int32_t HistogramNumber);
// Deletes the first histogram of the chart with that name (any name when empty) and report
// type (any type when 4).
void DeleteChartHistogram(const std::string& Name, int32_t ChartNo, int32_t ReportType);

}  // namespace vx
