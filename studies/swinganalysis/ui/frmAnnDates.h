// "Anniversary Statistics": when the primary pivots of the active chart happened, by month,
// by weekday or (intraday) by time of day: a table of the pivots and a bar graph of the highs,
// lows and totals per bin with their average; both print, the table saves as text.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/swings/PivotInfo.h"
#include "studies/swinganalysis/Anniversary.h"

class QBarSet;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace vx {

class TChart;
class TSwingsManager;

class TfrmAnnDates : public QDialog {
  Q_OBJECT
 public:
  TfrmAnnDates(TSwingsManager& swings, const TChart* chart, QWidget* parent = nullptr);
  ~TfrmAnnDates() override;

  TAnnMode Mode() const { return mode_; }
  void SetMode(TAnnMode mode);
  const TAnnCounts& Counts() const { return counts_; }
  int BinCount() const;
  // The labels of the graph's bins, in order.
  std::vector<std::string> BinLabels() const;
  // The hint of a click on bin Index (0-based).
  std::string BinHint(int index) const;
  // The table in ascending (or descending) order of its key.
  void FillTable(bool ascending);
  void Recompute();
  bool SaveTable(const std::string& path);
  bool PrintGraph();
  bool PrintTable();

  QLabel* lblPivotCount;
  QChartView* grfAnnDates;
  QLabel* lblHint;
  QTableWidget* grdAnnDates;
  QRadioButton *DayofWeekRadioButton, *TimeofDayRadioButton, *MonthRadioButton;
  QLabel *lblInterval, *lblMinutes;
  QSpinBox* BinMinutesEdit;
  QCheckBox* ClosingBarsCheckBox;
  QPushButton *cmdPrintGraph, *cmdPrintTable, *SaveToFileButton, *cmdHelp, *cmdClose;

 protected:
  void showEvent(QShowEvent* event) override;
  // A mouse button let go over the graph hides the hint.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ComputeTimeBins();
  void DrawChart();
  void ShowHint(int index);
  int Shift() const;

  TSwingsManager& swings_;
  const TChart* chart_;
  std::unique_ptr<TPivotInfoList> list_;
  TAnnMode mode_ = amMonth;
  int startMinute_ = 0, endMinute_ = 0, barInterval_ = 0, binMinutes_ = 30, timeBins_ = 0;
  TAnnCounts counts_;
  bool ascending_ = true;
  bool shown_ = false;
  QChart* graph_;
};

}  // namespace vx
