// Charts built in memory from (high, low, close) rows, an injected average true range, scripted
// swing windows, and a pane that records what a manager asks of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/Services.h"
#include "core/swings/AtrSeries.h"
#include "core/chart/Charts.h"
#include "core/chart/Prices.h"
#include "core/swings/SwingDialogs.h"
#include "core/swings/SwingsPane.h"

namespace vx::swingtest {

struct HLC {
  float high, low, close;
};

// 2 January 2017, a Monday.
constexpr double kFirstDay = 42737.0;

// Bar i (1-based) dated kFirstDay + i - 1 plus the fraction, numbered i; open = close.
inline std::unique_ptr<TChart> MakeChart(const std::vector<HLC>& rows, int chartNo = 7,
                                         double timeOfDay = 0) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->ChartNo = chartNo;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto bar = std::make_unique<TBar>();
    bar->Number = int32_t(i + 1);
    bar->Date = kFirstDay + double(i) + timeOfDay;
    bar->Open = rows[i].close;
    bar->High = rows[i].high;
    bar->Low = rows[i].low;
    bar->Close = rows[i].close;
    bar->Volume = 1000;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = int32_t(rows.size());
  chart->BarList->Periodicity = 'D';
  chart->BarList->Options.StartDate = kFirstDay;
  return chart;
}

inline void AppendBar(TChart& chart, HLC row) {
  TBarList& list = *chart.BarList;
  auto bar = std::make_unique<TBar>();
  bar->Number = list.RealCount + 1;
  bar->Date = kFirstDay + list.RealCount;
  bar->Open = bar->Close = row.close;
  bar->High = row.high;
  bar->Low = row.low;
  list.AddBar(std::move(bar));
  ++list.RealCount;
  ++list.TotalCount;
}

// An average true range for the finders: element i = Values[i - 1].
struct InjectedATR : TATRSeriesProvider {
  std::vector<float> Values;
  int32_t FirstValid = 1;
  int Calls = 0;
  InjectedATR(std::vector<float> values, int32_t firstValid)
      : Values(std::move(values)), FirstValid(firstValid) {}
  bool AverageTrueRangeSeries(const TChart&, TPriceArray& series, int32_t count, int32_t) override {
    ++Calls;
    for (int32_t i = 1; i <= count; ++i)
      series.SetValue(i, i <= int32_t(Values.size()) ? Values[std::size_t(i - 1)] : 0.0f);
    series.SetFirstValid(FirstValid);
    return FirstValid <= count;
  }
};

// A pane of fixed visible bars and colours; x values are bar numbers (dates before the first
// bar cannot be placed).
struct FakePane : TSwingsPane {
  const TChart* Chart = nullptr;
  int32_t First = 1, Last = 1;
  TSwingColor Up = 32768, Down = 255, Reference = 8421504;
  int32_t FirstVisibleBar() const override { return First; }
  int32_t LastVisibleBar() const override { return Last; }
  TSwingColor SwingUpColor() const override { return Up; }
  TSwingColor SwingDownColor() const override { return Down; }
  TSwingColor ReferenceSwingColor() const override { return Reference; }
  // The bars listed cannot be placed.
  std::vector<int32_t> Refused;
  double XOfPoint(double date) const override {
    if (!Chart || date < Chart->GetBar(1).Date) return -1;
    const int32_t bar = Chart->IndexOfDate(date);
    for (int32_t r : Refused)
      if (r == bar) return -1;
    return bar;
  }
  // Column 10 x bar number, row 10 x price.
  bool MoveToValue(vx::TCanvas& canvas, double x, double price) override {
    canvas.MoveTo(int(x * 10), int(price * 10));
    return true;
  }
  bool LineToValue(vx::TCanvas& canvas, double x, double price) override {
    canvas.LineTo(int(x * 10), int(price * 10));
    return true;
  }
};

// The new-name dialog answering from a queue (none: Cancel), the one of Services while it lives.
struct ScriptedNameDialog : TSwingFileNameDialog {
  std::vector<std::optional<std::string>> Answers;
  std::vector<int32_t> AskedFor;
  explicit ScriptedNameDialog(TServices& services) : services_(services) {
    services.SwingFileName = this;
  }
  ~ScriptedNameDialog() override { services_.SwingFileName = nullptr; }
  std::optional<std::string> AskSwingFileName(int32_t chartNo) override {
    AskedFor.push_back(chartNo);
    if (Answers.empty()) return std::nullopt;
    auto a = Answers.front();
    Answers.erase(Answers.begin());
    return a;
  }

 private:
  TServices& services_;
};

// The swing-update window, the one of Services while it lives; While runs in place of the user
// while it "waits".
struct ScriptedUpdateWindow : TSwingUpdateWindow {
  int32_t MinBars = 0;
  float Percent = 0;
  TSwingsManager* Manager = nullptr;
  std::function<void()> Ok, Cancel;
  bool SelectEnabled = false;
  int Shown = 0, Aborted = 0;
  std::function<void(ScriptedUpdateWindow&)> While;
  explicit ScriptedUpdateWindow(TServices& services) : services_(services) {
    services.SwingUpdate = this;
  }
  ~ScriptedUpdateWindow() override { services_.SwingUpdate = nullptr; }
  void SetValues(int32_t minBars, float percent) override {
    MinBars = minBars;
    Percent = percent;
  }
  void SetSwingsManager(TSwingsManager* m) override { Manager = m; }
  void SetCallbacks(std::function<void()> ok, std::function<void()> cancel) override {
    Ok = std::move(ok);
    Cancel = std::move(cancel);
  }
  void SetSelectSwingEnabled(bool v) override { SelectEnabled = v; }
  void PickSwingAtBar(int32_t) override {}
  float GetUpdatePercent() const override { return Percent; }
  int32_t GetMinBars() const override { return MinBars; }
  bool Busy() const override { return busy; }
  bool busy = false;
  void ShowAndWait() override {
    ++Shown;
    busy = true;
    if (While) While(*this);
    busy = false;
    Ok = Cancel = nullptr;
  }
  void Abort() override {
    ++Aborted;
    if (Cancel) Cancel();
    Ok = Cancel = nullptr;
  }
  void PressOk() {
    if (Ok) Ok();
  }
  void PressCancel() {
    if (Cancel) Cancel();
  }

 private:
  TServices& services_;
};

}  // namespace swingtest
