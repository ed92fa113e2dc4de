// A portfolio: a named group of charts. Its row lives in "Portfols.cds" (PortfolioNo, Name of 24
// characters); its charts are the rows of "Charts.cds" that carry its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/Vxdb.h"

namespace vx {

// The characters of a portfolio's or chart's name that the tables keep and compare.
inline constexpr std::size_t kPortfolioNameWidth = 24;
// A name as the tables keep it.
std::string StoredName(const std::string& Name);

class TPortfolioRec : public TVxTabRec {
 public:
  TPortfolioRec() = default;
  // The row of the portfolio; std::runtime_error("Unable to find record") when there is none.
  static TPortfolioRec CreateByKey(int32_t Key);

  void ReadRow(vx::DataSet& DataSet) override;
  void WriteRow(vx::DataSet& DataSet) override;  // the name only
  std::string GetKeyFieldName() const override { return "PortfolioNo"; }
  // A new row under the next portfolio number, which becomes Key.
  void Append() override;
  // The portfolio's charts with their swing files, pivots and histogram rows, then its row.
  void Delete() override;
  // The row's name; nothing when the row is gone.
  void Update() override;
};

// The chart rows of a portfolio in table order.
std::vector<TChartRec> LoadCharts(int32_t PortfolioNo);

// Deletes the chart rows of these numbers with their swing files (and the pivots of those), and
// their rows of "HISTGRMS.cds"; every table is loaded and saved once, under the tables' lock.
// The scores and projection lines of the deleted histograms stay, as a single chart's delete
// leaves them.
void DeleteChartsWithFiles(const std::vector<int32_t>& ChartNos);

// The chart records of one portfolio, each under the name it is listed by, and the portfolio's
// own record.
class TPortfolio {
 public:
  TPortfolioRec Record;

  // Record and charts of the portfolio from the tables; "Unable to find record" when missing.
  static TPortfolio Create(int32_t PortfolioNo);
  // No number, no name, no charts.
  static TPortfolio CreateEmpty() { return {}; }
  void Load(int32_t PortfolioNo);
  void FreeCharts();

  int32_t GetKey() const { return Record.Key; }
  const std::string& GetName() const { return Record.Name; }
  void SetName(const std::string& Text) { Record.SetName(Text); }

  int Count() const { return int(charts_.size()); }
  TChartRec& GetChart(int Index) { return charts_.at(std::size_t(Index)); }
  const TChartRec& GetChart(int Index) const { return charts_.at(std::size_t(Index)); }
  const std::string& GetListName(int Index) const { return names_.at(std::size_t(Index)); }
  void Add(const std::string& Name, TChartRec Chart);
  void Delete(int Index);

 private:
  std::vector<std::string> names_;
  std::vector<TChartRec> charts_;
};

}  // namespace vx
