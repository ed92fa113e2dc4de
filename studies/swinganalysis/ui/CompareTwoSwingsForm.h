// "Compare Two Swings": the tool window that measures two swings of the active chart's primary
// swings, picked by a click on a bar inside each (mouse mode 4), side by side with the second
// over the first.
#pragma once

#include "studies/swinganalysis/CompareSwings.h"
#include "tools/dates/ui/PickBarForm.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vx {

class IOpenCharts;

class TCompareTwoSwingsForm : public TPickBarForm {
  Q_OBJECT
 public:
  // Over Owner, in the floating-tool mode of Tools; the swings of the active price pane of
  // Charts.
  TCompareTwoSwingsForm(QWidget& owner, IToolFormHost* tools, IOpenCharts& charts);
  void Clear();
  // A bar picked on the active chart.
  void SelectSwingAtBar(int bar);
  const TCompareSwings& Model() const { return model_; }

  QTableWidget* ComparisonStringGrid;
  QLabel* lblPrompt;
  QPushButton *ClearButton, *CloseButton;

 protected:
  void Started(const TChart* chart, bool calendarDays) override;

 private:
  void Show();
  IOpenCharts& charts_;
  TCompareSwings model_;
};

}  // namespace vx
