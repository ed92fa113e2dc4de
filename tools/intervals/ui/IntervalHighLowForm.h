// "Interval High Low": the modal table of weekly or monthly highs and lows over the visible bars
// of the active daily chart, built by BuildIntervalRows; "Save..." writes it with its caption row
// as grid text.
#pragma once

#include <QDialog>
#include <vector>

#include "tools/intervals/IntervalHighLow.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace vx {

class IToolPane;

class TIntervalHighLowForm : public QDialog {
  Q_OBJECT
 public:
  explicit TIntervalHighLowForm(QWidget* parent = nullptr);

  // The active chart's price pane, set before the show.
  void SetChartBox(IToolPane* pane) { pane_ = pane; }
  // Builds the rows of the chosen interval and closes choice and shows them.
  void Build();
  // "Save...": the file chosen in the save dialog, then the grid text; false when cancelled or
  // not written (a message says why).
  bool SaveAs();

  QComboBox* IntervalComboBox;
  QCheckBox* ClosesButton;
  QTableWidget* Grid;
  QPushButton *SaveButton, *CloseButton, *HelpButton;
  std::vector<TIntervalRow> Rows;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  IToolPane* pane_ = nullptr;
  bool building_ = false;
};

}  // namespace vx
