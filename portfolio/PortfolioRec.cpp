/*
 * Reads, writes and deletes portfolios and the chart rows that carry their number. TPortfolioRec
 * handles the one table row of a portfolio, while TPortfolio holds that record with its charts in
 * memory. Each change to a table is made under the folder lock, held from reading the table to
 * saving it. Deleting a portfolio goes from its chart list through DeleteChartsWithFiles to its
 * own row, whereas TPortfolio's Add and Delete touch only the lists in memory.
 */
#include "portfolio/PortfolioRec.h"

#include <algorithm>
#include <unordered_set>

#include "core/settings/Folders.h"
#include "core/text/ComUtils.h"
#include "platform/table/DataSet.h"
#include "platform/table/TableLock.h"

namespace vx {

std::string StoredName(const std::string& Name) { return CutText(Name, kPortfolioNameWidth); }

// ---- TPortfolioRec ----

TPortfolioRec TPortfolioRec::CreateByKey(int32_t Key) {
  TPortfolioRec r;
  r.LoadFromTable(Key, "Portfols.cds");
  return r;
}

void TPortfolioRec::ReadRow(DataSet& Ds) {
  Key = Ds.FieldByName("PortfolioNo").AsInteger();
  Name = Ds.FieldByName("Name").AsString();
}

void TPortfolioRec::WriteRow(DataSet& Ds) { Ds.FieldByName("Name").SetAsString(Name); }

void TPortfolioRec::Append() {
  // Held from finding the next number to saving the row; otherwise two writers could give out the
  // same number.
  TableFolderLock lock(GetDbFolder());
  const int32_t number = NextRecordNumber("portfols", "PortfolioNo");
  DataSet ds = OpenTable("Portfols.cds");
  ds.Append();
  ds.FieldByName("PortfolioNo").SetAsInteger(number);
  WriteRow(ds);
  ds.Post();
  SaveTable(ds, "Portfols.cds");
  Key = number;
}

// The charts go before the portfolio's row, so a failure between the two leaves a portfolio that
// is still listed and can be deleted again.
void TPortfolioRec::Delete() {
  TableFolderLock lock(GetDbFolder());
  std::vector<int32_t> charts;
  for (const TChartRec& c : LoadCharts(Key)) charts.push_back(c.Key);
  DeleteChartsWithFiles(charts);
  DeleteFromTable(Key, "Portfols.cds");
}

void TPortfolioRec::Update() {
  TableFolderLock lock(GetDbFolder());
  DataSet ds = OpenTable("Portfols.cds");
  if (!ds.Locate("PortfolioNo", Key)) return;
  ds.Edit();
  WriteRow(ds);
  ds.Post();
  SaveTable(ds, "Portfols.cds");
}

// ---- charts ----

std::vector<TChartRec> LoadCharts(int32_t PortfolioNo) {
  std::vector<TChartRec> list;
  DataSet ds = OpenTable("Charts.cds");
  Field& portfolio = ds.FieldByName("PortfolioNo");
  for (ds.First(); !ds.Eof(); ds.Next())
    if (portfolio.AsInteger() == PortfolioNo) list.emplace_back(ds);
  return list;
}

namespace {

// Deletes the rows whose integer field is one of Keys; true when any went.
bool DeleteRowsOf(DataSet& Ds, const char* FieldName, const std::unordered_set<int32_t>& Keys) {
  Field& f = Ds.FieldByName(FieldName);
  // Null is tested before the value is read, so a row without a number never matches a key.
  return Ds.DeleteWhere([&](DataSet&) { return !f.IsNull() && Keys.count(f.AsInteger()) > 0; }) >
         0;
}

}  // namespace

void DeleteChartsWithFiles(const std::vector<int32_t>& ChartNos) {
  if (ChartNos.empty()) return;
  const std::unordered_set<int32_t> charts(ChartNos.begin(), ChartNos.end());
  TableFolderLock lock(GetDbFolder());
  // Dependent rows go first: a failure half way leaves rows without their chart at worst, never
  // a chart that lost part of its files.
  DataSet swings = OpenTable("Swings.cds");
  // Pivots know their swing file but not their chart, so the swing numbers are collected first.
  // For chart 7 with swing files 3 and 5, the pivots of 3 and 5 go, then those two swing rows,
  // then the histogram rows and the chart row of 7.
  std::unordered_set<int32_t> swingFiles;
  {
    Field& chart = swings.FieldByName("ChartNo");
    Field& number = swings.FieldByName("SwingsNo");
    for (swings.First(); !swings.Eof(); swings.Next())
      if (charts.count(chart.AsInteger())) swingFiles.insert(number.AsInteger());
  }
  if (!swingFiles.empty()) {
    DataSet pivots = OpenTable("Pivots.cds");
    if (DeleteRowsOf(pivots, "SwingsNo", swingFiles)) SaveTable(pivots, "Pivots.cds");
    DeleteRowsOf(swings, "SwingsNo", swingFiles);
    // Saved without a test, because each number in swingFiles came from a row of this very table.
    SaveTable(swings, "Swings.cds");
  }
  DataSet histograms = OpenTable("HISTGRMS.cds");
  if (DeleteRowsOf(histograms, "ChartNo", charts)) SaveTable(histograms, "HISTGRMS.cds");
  DataSet table = OpenTable("Charts.cds");
  if (DeleteRowsOf(table, "ChartNo", charts)) SaveTable(table, "Charts.cds");
}

// ---- TPortfolio ----

TPortfolio TPortfolio::Create(int32_t PortfolioNo) {
  TPortfolio p;
  p.Load(PortfolioNo);
  return p;
}

void TPortfolio::Load(int32_t PortfolioNo) {
  // Both reads finish in locals before any member changes, so an exception leaves the portfolio as
  // it was.
  TPortfolioRec record = TPortfolioRec::CreateByKey(PortfolioNo);
  std::vector<TChartRec> charts = LoadCharts(PortfolioNo);
  Record = std::move(record);
  FreeCharts();
  for (TChartRec& c : charts) {
    // Copied first, because Add takes its name by reference and the record's own text is moved
    // away in the same call.
    std::string name = c.Name;
    Add(name, std::move(c));
  }
}

void TPortfolio::FreeCharts() {
  names_.clear();
  charts_.clear();
}

void TPortfolio::Add(const std::string& Name, TChartRec Chart) {
  names_.push_back(Name);
  charts_.push_back(std::move(Chart));
}

void TPortfolio::Delete(int Index) {
  names_.erase(names_.begin() + Index);
  charts_.erase(charts_.begin() + Index);
}

}  // namespace vx
