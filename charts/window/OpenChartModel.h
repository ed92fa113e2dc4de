// The state and rules of the open-chart dialog ("Load a Data File"): portfolios and the charts
// of the chosen portfolio, both ordered by name; the conversion of daily data to weeks or
// months; spreads, ratios and products of two series with three factors; the indicator
// template; the remembered choices of VX.INI [Open], written only when the dialog is accepted.
#pragma once

#include <string>
#include <vector>

#include "core/services/Refusal.h"

namespace vx {

struct TPortfolioRow {
  int PortfolioNo = 0;
  std::string Name;
};

struct TOpenChartRow {
  int ChartNo = 0;
  std::string Name, Type;
  int PortfolioNo = 0;
  std::string Vendor, Dir, File;
};

struct TSpreadSeries {
  int ChartNo = -1;  // -1 until chosen
  std::string Name, Vendor, Dir, File;
};

enum TConversion { cvNone = 0, cvWeekly = 1, cvMonthly = 2 };
enum TSpreadKind { skSpread = 0, skRatio = 1, skProduct = 2 };

extern const char* const kNoChartsMessage;    // "There are no charts in this portfolio"
extern const char* const kNoDataFileMessage;  // "The list of data files."

class TOpenChartModel {
 public:
  // Both tables of the root's "db" folder, each ordered by name. Throws vx::TableError when a
  // table cannot be read.
  void Load();
  // What the dialog shows first: no series, no spread, the templates, the remembered choices.
  void Show();

  // The portfolio at an index of Portfolios: its charts become the chart list, the first of them
  // current. False when the list is then empty (the dialog says kNoChartsMessage).
  bool SelectPortfolio(int index);
  // The chart at an index of Charts (-1: none); false when the list is empty.
  bool SelectChart(int index);
  // The first chart whose name begins with the text, without regard to case; -1 when none.
  int FindChart(const std::string& prefix) const;

  void SetConversion(TConversion c) { Conversion = c; }
  void SetMakeSpread(bool on);
  void SetSpreadKind(TSpreadKind k) { SpreadKind = k; }
  // The current chart becomes the first or second series.
  void TakeSeries(int which);

  bool OkEnabled() const;
  // Writes VX.INI [Open] when a chart is chosen; refused with kNoDataFileMessage without one (the
  // dialog beeps and says it).
  [[nodiscard]] std::optional<TRefusal> Accept();

  // ---- Results ----
  const TOpenChartRow* CurrentChart() const;
  const TPortfolioRow* CurrentPortfolio() const;
  int SelectedChartNumber() const;
  std::string SelectedName() const;
  std::string SelectedVendor() const;
  // The first letter of the chart's type, or 'W' / 'M' while the conversions apply.
  char SelectedPeriodicity() const;
  char SpreadOperator() const;  // '-' spread, '*' product, '/' ratio
  std::string SelectedTemplateFile() const;

  std::vector<TPortfolioRow> Portfolios;
  std::vector<TOpenChartRow> AllCharts;
  std::vector<const TOpenChartRow*> Charts;  // of the current portfolio
  int PortfolioIndex = -1, ChartIndex = -1;

  TConversion Conversion = cvNone;
  bool ConversionsEnabled = true;
  bool MakeSpread = false;
  TSpreadKind SpreadKind = skSpread;
  double Factor1 = 1, Factor2 = 1, Factor3 = 1;
  TSpreadSeries Series1, Series2;

  bool UseTemplate = false;
  bool UseTemplateEnabled = false;
  std::string TemplatesFolder;
  std::vector<std::string> Templates;  // file names of "*.tpl", ordered
  int TemplateIndex = -1;

  std::string DefaultPortfolioText, DefaultChartText;
};

}  // namespace vx
