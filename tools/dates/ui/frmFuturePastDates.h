// "Future and Past Dates": a small floating window over TFuturePastDates. While it shows, the
// active chart is in mouse mode 6, whose clicked bars the chart window hands to SetReferenceBar.
#pragma once

#include "core/services/ToolServices.h"
#include "tools/dates/FuturePastDates.h"
#include "tools/dates/ui/PickBarForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vx {

class TfrmFuturePastDates : public TPickBarForm, public IFuturePastDatesForm {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10005;

  explicit TfrmFuturePastDates(QWidget* parent = nullptr, IToolFormHost* host = nullptr);

  // ---- IFuturePastDatesForm ----
  void ShowAt(int screenX, int screenY) override { TPickBarForm::ShowAt(screenX, screenY); }
  void Hide() override { close(); }
  bool IsShown() const override { return isVisible(); }
  void CloseForm() override { close(); }
  void SetReferenceBar(int barNumber) override;

  TFuturePastDates Model;
  QLineEdit *inpReferenceDate, *editDateBefore, *editDateAfter;
  QSpinBox* inpTimeUnits;
  QLabel* LabelTimeUnits;
  QPushButton *HelpButton, *CloseButton;

 protected:
  void Started(const TChart* chart, bool calendarDays) override;

 private:
  void ShowModel();
};

}  // namespace vx
