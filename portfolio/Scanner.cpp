#include "portfolio/Scanner.h"

#include <algorithm>
#include <cmath>

#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "core/studies/Studies.h"
#include "core/swings/ATRSwings.h"
#include "core/text/ComUtils.h"
#include "portfolio/ScanStudyList.h"

namespace vx {

namespace {

// A chart made from the portfolio's own chart record: the chart table is not read again.
class TScanChart : public TChart {
 public:
  TScanChart(const TChartRec& Record, const TBarListOptions& Options, bool& Ok) {
    ChartNo = Record.Key;
    ChartRec = std::make_unique<TChartRec>(TChartRec::CreateCopy(Record));
    BarList = std::make_unique<TBarList>(this, Options, Ok);
  }
};

// While a chart is scanned, whatever the studies and indicators would tell the user goes to the
// failure list: a scan never stops for a message box.
class TFailurePrompt : public TMessagePrompt {
 public:
  explicit TFailurePrompt(std::vector<std::string>& Failures)
      : failures_(Failures), previous_(SetMessagePrompt(this)) {}
  ~TFailurePrompt() override { SetMessagePrompt(previous_); }
  void MessageBox(const std::string& Text) override { failures_.push_back(Text); }
  int MessageDialog(const std::string& Text, int Buttons) override {
    failures_.push_back(Text);
    return Buttons & mbNo ? mrNo : mrCancel;
  }

 private:
  std::vector<std::string>& failures_;
  TMessagePrompt* previous_;
};

// Why a chart has no bar on the scan day: the day, and where its bars end or begin when the day
// lies beyond them ("no bar on 15-Dec-2026; data ends 17-Apr-2020").
std::string NoBarReason(const TChart& Chart, TDateTime Day) {
  const char* const picture = "d-mmm-yyyy";
  std::string why = "no bar on " + FormatDateTime(picture, Day);
  const TDateTime first = std::floor(Chart.GetBar(1).Date);
  const TDateTime last = std::floor(Chart.GetBar(Chart.GetRealBarCount()).Date);
  if (Day > last)
    why += "; data ends " + FormatDateTime(picture, last);
  else if (Day < first)
    why += "; data begins " + FormatDateTime(picture, first);
  return why;
}

TBarListOptions ScanLoadOptions(char Periodicity, int32_t Bars) {
  TBarListOptions o;
  o.RequestedPeriodicity = Periodicity;
  o.TickBars.IsDay = true;
  o.TickBars.IsEvening = false;
  o.TickBars.IsBarsPerDay = false;
  o.TickBars.BarsPerDay = 60;
  o.TickBars.ExtendPct = 99;
  o.LoadMode = lmLastBars;
  o.MaxBars = Bars;
  o.StartDate = 0;
  return o;
}

}  // namespace

TScanner::TScanner(const TServices& Services) : services_(Services) {}

TScanner::~TScanner() { Finish(); }

void TScanner::SetPortfolio(int32_t PortfolioNo) {
  portfolio_ = PortfolioNo > 0 ? TPortfolio::Create(PortfolioNo) : TPortfolio::CreateEmpty();
}

int32_t TScanner::BarsToLoad(const TScanStudyList& Studies, int32_t BarsUsed) {
  int32_t bars = BarsUsed;
  for (const TScanItem& item : Studies.Items())
    if (item.Checked && item.Study) bars = std::max(bars, StudyLookBack(*item.Study) + 1);
  return std::max(bars, 1);
}

void TScanner::Begin(TScanStudyList& Studies, int32_t BarsUsed, TDateTime ScanDate) {
  Finish();
  studies_ = &Studies;
  bars_ = BarsToLoad(Studies, BarsUsed);
  date_ = std::floor(ScanDate);
  next_ = 0;
  running_ = true;
  // The options are read once for the whole run.
  studies_->Options().Open();
}

std::string TScanner::NextChartName() const {
  return Done() ? std::string() : portfolio_.GetChart(next_).Name;
}

void TScanner::AddFailureOnce(const std::string& Line) {
  if (std::find(Failures.begin(), Failures.end(), Line) == Failures.end()) Failures.push_back(Line);
}

std::unique_ptr<TChart> TScanner::LoadChart(const TChartRec& Record, int32_t Bars, bool& Ok) {
  Ok = true;
  auto chart = std::make_unique<TScanChart>(Record, ScanLoadOptions(Record.Type, Bars), Ok);
  if (!chart->BarList || chart->GetRealBarCount() <= 0) Ok = false;
  return chart;
}

void TScanner::ScanNext() {
  if (Done()) return;
  const TChartRec& record = portfolio_.GetChart(next_++);
  if (record.Type != 'D') return;
  TFailurePrompt prompt(Failures);
  std::unique_ptr<TChart> chart;
  bool ok = false;
  try {
    chart = LoadChart(record, bars_, ok);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    AddFailureOnce(CutText("Unable to open chart: " + record.Name, 67));
    return;
  }
  int32_t scanBar = chart->IndexOfDate(date_);
  // A date further back than the bars loaded: enough bars before it are loaded as well.
  if (scanBar < bars_ && chart->GetRealBarCount() >= bars_) {
    // The bars from the date on: counted among those loaded, or, for a date before the first of
    // them, at most one a day up to the last bar.
    const int32_t count = chart->GetRealBarCount();
    int32_t after = count - scanBar;
    if (date_ < std::floor(chart->GetBar(1).Date))
      after = std::max(after, int32_t(std::floor(chart->GetBar(count).Date) - date_) + 1);
    try {
      auto more = LoadChart(record, bars_ + after, ok);
      if (ok) chart = std::move(more);
    } catch (...) {
      ok = false;
    }
    if (!ok) {
      // The studies would read a history cut short as if it were whole: no answer beats a wrong one.
      AddFailureOnce(CutText("Unable to load the bars before the scan date: " + record.Name, 67));
      return;
    }
    scanBar = chart->IndexOfDate(date_);
  }
  if (const TSkippedLines& skipped = chart->BarList->SkippedLines; skipped.Count() > 0)
    Results.AddUnreadLines(chart->GetName(), chart->GetDir() + "/" + chart->GetFileName(), skipped);
  if (swings_) swings_->AttachChart(chart.get());
  if (scanBar > chart->GetRealBarCount() || std::floor(chart->GetBar(scanBar).Date) != date_)
    Results.AddRow(chart->GetName(), "N/A", NoBarReason(*chart, date_));
  else
    RunStudies(*chart, scanBar);
  if (swings_) swings_->DetachChart();
}

void TScanner::RunStudies(TChart& Chart, int32_t ScanBar) {
  for (const TScanItem& item : studies_->Items()) {
    if (!item.Checked || !item.Study) continue;
    try {
      if (item.Study->NeedsSwings && !swings_) {
        swings_ = std::make_unique<TATRSwings>(nullptr, nullptr, services_);
        swings_->AttachChart(&Chart);
      }
      std::unique_ptr<TStudyResult> result = item.Study->Evaluate(Chart, ScanBar);
      if (result) {
        result->Study = item.Study.get();
        Results.AddResult(*result, studies_->CategoryOf(item.Study.get()), Chart.GetPriceFormat());
      }
    } catch (...) {
      Failures.push_back(CutText("Error scanning chart: " + Chart.GetName(), 46));
    }
  }
}

void TScanner::Finish() {
  if (running_ && next_ < portfolio_.Count()) Results.SetStopped(next_, portfolio_.Count());
  if (swings_) swings_->DetachChart();
  swings_.reset();
  if (running_ && studies_) studies_->Options().Close();
  running_ = false;
}

bool TScanner::Scan(TScanStudyList& Studies, int32_t BarsUsed, TDateTime ScanDate) {
  Begin(Studies, BarsUsed, ScanDate);
  while (!Done()) ScanNext();
  Finish();
  return true;
}

}  // namespace vx
