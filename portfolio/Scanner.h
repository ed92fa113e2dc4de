// The set-up scanner's run: every daily chart of a portfolio loaded from its data file (only its
// last bars), the checked studies evaluated at the bar of the scan date, their hits collected in
// the result table and every failure (a chart that cannot be loaded, a study that fails, a message
// of the indicators) in the failure list. The run goes chart by chart so that a window can show
// its progress between charts and stop it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/datetime/VxDateTime.h"
#include "portfolio/PortfolioRec.h"
#include "portfolio/ScanResults.h"

namespace vx {

class TATRSwings;
class TChart;
class TScanStudyList;
struct TServices;

class TScanner {
 public:
  // The services give the automatic swings their average true range.
  explicit TScanner(const TServices& Services);
  ~TScanner();
  TScanner(const TScanner&) = delete;
  TScanner& operator=(const TScanner&) = delete;

  // The portfolio of the number with its charts (none for 0 or less); "Unable to find record"
  // for a number not in the table.
  void SetPortfolio(int32_t PortfolioNo);
  const TPortfolio& Portfolio() const { return portfolio_; }

  // Starts a run: the checked studies of the list, at least BarsUsed bars per chart (more when a
  // checked study looks further back), the scan date's day.
  void Begin(TScanStudyList& Studies, int32_t BarsUsed, TDateTime ScanDate);
  bool Done() const { return !running_ || next_ >= portfolio_.Count(); }
  // Charts scanned so far and in all.
  int Position() const { return next_; }
  int ChartCount() const { return portfolio_.Count(); }
  // The name of the chart the next step scans.
  std::string NextChartName() const;
  // Scans the next chart.
  void ScanNext();
  // Ends the run (also one stopped half way, which the results then say): the automatic swings
  // are freed.
  void Finish();
  // Begin, every chart, Finish. True: the result table has its heading row at least.
  bool Scan(TScanStudyList& Studies, int32_t BarsUsed, TDateTime ScanDate);

  // Bars loaded per chart: the larger of BarsUsed and one more than the longest look-back of the
  // checked studies.
  static int32_t BarsToLoad(const TScanStudyList& Studies, int32_t BarsUsed);

  TScanResults Results;
  std::vector<std::string> Failures;

 private:
  std::unique_ptr<TChart> LoadChart(const TChartRec& Record, int32_t Bars, bool& Ok);
  void RunStudies(TChart& Chart, int32_t ScanBar);
  void AddFailureOnce(const std::string& Line);

  const TServices& services_;
  TPortfolio portfolio_;
  TScanStudyList* studies_ = nullptr;
  std::unique_ptr<TATRSwings> swings_;
  int32_t bars_ = 0;
  TDateTime date_ = 0;
  int next_ = 0;
  bool running_ = false;
};

}  // namespace vx
