// A chart's price data: its bar list (real bars, then future bars whose dates continue the
// series) and the chart through which windows, tools, studies and reports read bars, dates,
// prices and their texts. Bar indexes are 1-based.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/BarListOptions.h"
#include "core/chart/BarTemplates.h"
#include "core/chart/Bars.h"
#include "core/chart/Mktdata.h"

namespace vx {

class TChart;
class TChartRec;

constexpr int32_t kMaxFutureBars = 300;

// A bar list's bars and what their load learnt, as they stood: put back whole by
// TBarList::Restore (and the chart's what-if mark with them by TChart::RestoreBars).
struct TBarListState {
  std::vector<TBar> Bars;
  std::optional<TVirBarTemplate> TimeTemplate;
  int32_t RealCount = 0, TotalCount = 0, PriceFormat = 0, IntervalMinutes = 0;
  float MaxHigh = 0, MinLow = 0;
  TPeriodicity Periodicity = 0;
  bool IsTickVendor = false;
  bool BuiltOfDays = false;
  TBarListOptions Options;
  TSkippedLines SkippedLines;
  std::vector<TBar> LoadedLastBars;
  std::vector<int32_t> LoadedDayTimes;
  bool ProvisionalBar = false;  // the chart's what-if mark
};

class TBarList : public TBarLoadTarget {
 public:
  // Loads the bars of the chart; Ok tells whether the load succeeded.
  TBarList(TChart* chart, const TBarListOptions& options, bool& ok);
  // No chart, no bars.
  TBarList();
  // No chart; two bars with these values (numbered 1 and 2), then the future bars.
  static std::unique_ptr<TBarList> CreateTwoBars(double date, float open, float high, float low,
                                                 float close, float volume, float openInterest);
  ~TBarList() override;

  bool Load(TBarLoadMode loadMode, int32_t maxBars, double startDate);
  bool ClearAndLoad(TBarLoadMode loadMode, int32_t maxBars, double startDate);
  virtual bool Reload();
  virtual bool ReloadWithCount(int32_t count);
  virtual void ExtendHistory(int32_t /*count*/) {}
  // Frees every bar; the counts are left as they are.
  void ClearBars();
  // The bars and what their load learnt, copied; Take moves them out (the list then holds no
  // bar); Restore puts a state back whole. What the last load gave (LoadResult) stays.
  TBarListState State() const;
  TBarListState TakeState();
  void Restore(TBarListState state);

  // Bar Index (1-based); std::out_of_range ("List index out of bounds") outside 1..Count.
  // Inline: the swing finders and price arrays read every bar of large charts through it. The
  // bars lie side by side: a reference stays valid until the list grows or is loaded again.
  TBar& GetBar(int32_t index) const {
    if (index < 1 || index > Count()) ThrowIndexOutOfBounds(index);
    return const_cast<TBar&>(bars_[std::size_t(index - 1)]);
  }
  int32_t Count() const { return int32_t(bars_.size()); }
  void AppendBar(float open, float high, float low, float close, float volume, float openInterest,
                 double date);
  void UpdateExtremes();
  void GetTimeOfDayRange(int32_t& earliest, int32_t& latest) const;
  // Minutes from one bar to the next of an intraday list, as its bars were loaded: bars added
  // since (a feed's) do not change what the chart is.
  int32_t GetBarIntervalMinutes() const;

  void RebuildVirtualBars();
  // The future bars made again after the real ones as they are now.
  void RemakeVirtualBars();
  void RemoveVirtualBars();
  virtual void AddVirtualBars();
  TBar MakeVirtualBar(const TBar& after);
  double NextBarDate(double date);
  virtual double NextIntradayTime(double date);
  std::unique_ptr<TVirBarTemplate> BuildTimeTemplate() const;

  // Spreads and compression.
  void CombineSpread(TBarList& second);
  void CompressWeekly();
  void CompressMonthly();

  // The loader's side.
  TTickBarOptions TickBarOptions() const override;
  void DropBars() override { bars_.clear(); }
  void SetPeriodicity(char letter, int32_t priceFormat) override;
  // Room for the loaded bars and the future bars that follow them: adding those moves nothing
  // (a copy of a million bars would be 40 MB more at once).
  void SetCapacity(int32_t count) override {
    bars_.reserve(std::size_t(std::max(count, 0)) + std::size_t(kMaxFutureBars));
  }
  void AddLoadedBar(const TBar& bar) override { bars_.push_back(bar); }
  void NoteSkippedLines(const TSkippedLines& skipped) override { SkippedLines = skipped; }
  void NoteFields(const uint8_t (&fields)[8]) override {
    std::copy(std::begin(fields), std::end(fields), LoadedFields);
  }

  // The real bars in their own order; for the live lists and for tests.
  void AddBar(const TBar& bar) { bars_.push_back(bar); }
  void AddBar(std::unique_ptr<TBar> bar) { bars_.push_back(*bar); }
  // Removes the last bar (the caller adjusts the counts).
  void RemoveLastBar() {
    if (!bars_.empty()) bars_.pop_back();
  }
  // Keeps the first Count bars; the caller adjusts the counts.
  void KeepFirstBars(int32_t count) { RemoveBarsFrom(std::size_t(std::max(count, 0))); }
  // Removes the first Count bars, or puts Bar in at Index, numbering the bars after it anew; the
  // caller adjusts the counts.
  void RemoveFirstBars(int32_t count);
  void InsertBar(int32_t index, const TBar& bar);

  int32_t PriceFormat = 0;
  int32_t TotalCount = 0;
  float MaxHigh = 0;
  float MinLow = 100000000.0f;
  TPeriodicity Periodicity = 0;
  std::unique_ptr<TVirBarTemplate> TimeTemplate;
  bool IsTickVendor = false;
  // As the chart asked; a load sets StartDate to the date of the first bar it loaded.
  TBarListOptions Options;
  TChart* Chart = nullptr;
  int32_t RealCount = 0;
  // The lines of the data file the last load left out because they did not read as bars.
  TSkippedLines SkippedLines;
  // What the last load gave: 1 when it loaded bars, 0 when the file held none, else the reader's
  // negative result code. A reload that fails leaves the bars, and all the rest, as they were.
  int32_t LoadResult = 1;
  // The reader's field flags of the file the last load opened (date, time, open, high, low,
  // close, volume, open interest).
  uint8_t LoadedFields[8] = {};
  // The file's own bars the last real bar was made of when loaded: the days of a week or month
  // built of days, the last bar alone otherwise. Bars a feed adds since change the list only.
  std::vector<TBar> LoadedLastBars;
  // The bars are weeks or months the last load built of the file's days; else they are the
  // file's own, whatever their interval.
  bool BuiltOfDays = false;
  // Of an intraday file: the times of day its bars have (minutes after midnight, in order, each
  // once) as the last load read them. Bars a feed adds since change the list only.
  std::vector<int32_t> LoadedDayTimes;

 private:
  [[noreturn]] static void ThrowIndexOutOfBounds(int32_t index);
  void CompressBy(bool (*startsNewBar)(const TBar& current, const TBar& next), TPeriodicity letter);
  void RemoveBarsFrom(std::size_t first);
  int32_t MeasureBarIntervalMinutes() const;

  std::vector<TBar> bars_;
  int32_t intervalMinutes_ = 0;  // as measured when the bars were loaded; 0 before
};

// Main x Factor2 combined with Second x Factor3 by the operation, times Factor1, in single
// precision; a zero divisor gives 0.
float CombineSpreadPrice(TSpreadOperation operation, float main, float second, double factor1,
                         double factor2, double factor3);

// The swings of a chart as the chart forwards them (the swings manager implements it).
class TChartSwings {
 public:
  virtual ~TChartSwings() = default;
  virtual bool GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                             int32_t& nextPivotBarNo) = 0;
  virtual int32_t GetPivotBarNoFromEnd(int32_t degree, int32_t n) = 0;
};

class TChart {
 public:
  // The chart of row ChartNo of the chart table, loaded; Ok is false when the row is missing
  // (no bar list then) or the load failed.
  TChart(int32_t chartNo, const TBarListOptions& options, bool& ok);
  static std::unique_ptr<TChart> CreateEmpty();
  // A chart of one bar (and its copy), for running studies and alerts on a single bar.
  static std::unique_ptr<TChart> CreateFromBar(double date, float open, float high, float low,
                                               float close, float volume, float openInterest);
  virtual ~TChart();

  virtual void ExtendHistory(int32_t /*count*/) {}
  virtual bool IsLive() const { return false; }
  virtual std::string GetDisplayName() const;
  virtual std::string GetIntervalText() const;
  virtual std::string GetIntervalCaption() const;
  virtual bool GetAllSessions() const { return false; }
  virtual void ExtendBars(int32_t /*count*/) {}

  bool Reload();
  bool ReloadWithCount(int32_t count);
  // The bars as they stand (a what-if bar among them), to be put back whole by RestoreBars.
  TBarListState SaveBars() const;
  void RestoreBars(TBarListState bars);

  int32_t GetRealBarCount() const;
  int32_t GetTotalBarCount() const;
  // Clamped: below 1 gives bar 1, above the count the last bar (future bars included).
  TBar& GetBar(int32_t index) const {
    if (!BarList) ThrowNoBars();
    const int32_t count = BarList->Count();
    return BarList->GetBar(index < 1 ? 1 : index > count ? std::max(count, 1) : index);
  }
  TBar& GetLastRealBar() const { return GetBar(GetRealBarCount()); }
  float GetOpen(int32_t index) const { return GetBar(index).Open; }
  float GetHigh(int32_t index) const { return GetBar(index).High; }
  float GetLow(int32_t index) const { return GetBar(index).Low; }
  float GetClose(int32_t index) const { return GetBar(index).Close; }
  float GetRange(int32_t index) const { return GetBar(index).GetRange(); }
  float GetMaxHigh() const;
  float GetMinLow() const;
  double GetFirstDate() const;
  double GetLastDate() const;
  int32_t IndexOfDate(double date) const { return FindDateFrom(1, date); }
  TBar& GetBarAtDate(double date) const { return GetBar(IndexOfDate(date)); }
  int32_t FindDateFrom(int32_t startIndex, double date) const;
  // The bar whose week, month or day holds the date, whichever day a vendor dates its weeks and
  // months by; the bar nearest in date when none holds it.
  int32_t IndexOfBarHolding(double date) const;
  // The first and the last date the real bars hold: the first bar's date and the last's, or on a
  // chart of weeks or months the first and last day of their periods, whichever day dates them.
  std::pair<double, double> DatesHeld() const;
  float GetNetChange(int32_t index) const;
  bool RangeTouched(double date1, float price1, double date2, float price2) const;

  std::string GetName() const;
  std::string GetDir() const;
  std::string GetFileName() const;
  std::string GetVendor() const;
  TPeriodicity GetPeriodicity() const;
  bool IsIntraday() const;

  int32_t GetPriceFormat() const;
  int32_t GetPriceDenominator() const;
  bool IsFineFraction() const;
  float GetTickSize() const;
  std::string FormatPrice(bool keepLeadingBlanks, bool ticksOnly, float price) const;
  std::string GetOpenText(int32_t index) const;
  std::string GetHighText(int32_t index) const;
  std::string GetLowText(int32_t index) const;
  std::string GetCloseText(int32_t index) const;
  std::string GetRangeText(int32_t index) const;
  std::string GetNetChangeText(int32_t index) const;

  std::string DateToText(double date) const;
  std::string DateToIntradayText(double date) const;
  std::string DateToLongText(double date) const;
  std::string DateToMediumText(double date) const;
  std::string GetDateText(int32_t index) const;
  std::string GetIntradayDateText(int32_t index) const;
  std::string GetBarDateText(int32_t index) const;
  std::string GetBarLongDateText(int32_t index) const;
  std::string GetBarDateTimeText(int32_t index) const;

  void AppendBar(float open, float high, float low, float close, float volume, float openInterest,
                 double date);
  void AppendCopyOfLastBar();
  bool AddProvisionalBar();
  void RemoveProvisionalBar();
  void DeleteLastBar();
  void ReplaceLastBar(const TBar& bar);
  void SetLastClose(float price);
  // A day's bar taken into the last real bar, the bar of its week or month: its high, low and
  // volume, and when it is the latest day the bar holds its date and close (FoldIntoPeriod).
  void FoldIntoLastBar(const TBar& day, bool latestDay = true);

  bool HasSwings() const { return SwingsManager != nullptr; }
  bool GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                     int32_t& nextPivotBarNo) const;
  int32_t GetPivotBarNoFromEnd(int32_t degree, int32_t n) const;

  bool ProvisionalBar = false;
  int32_t ChartNo = 0;
  std::unique_ptr<TBarList> BarList;
  std::unique_ptr<TChartRec> ChartRec;
  TChartSwings* SwingsManager = nullptr;  // not owned

 protected:
  TChart() = default;

 private:
  [[noreturn]] static void ThrowNoBars();
};

// "Ja", "Fb", ... "Dc" for the months 1 to 12; empty otherwise.
std::string MonthCode(int32_t month);
// The tick size of a price-format code.
float TickSizeOfFormat(int32_t priceFormat);

}  // namespace vx
