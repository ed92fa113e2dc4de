// "Time Between Dates": a small floating window over TTimeBetweenDates. While it shows, the
// active chart is in mouse mode 5, whose clicked bars the chart window hands to PickBar.
#pragma once

#include "core/services/ToolServices.h"
#include "tools/dates/TimeBetweenDates.h"
#include "tools/dates/ui/PickBarForm.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vx {

class TTimeBetweenDatesForm : public TPickBarForm, public ITimeBetweenDatesForm {
  Q_OBJECT
 public:
  explicit TTimeBetweenDatesForm(QWidget* parent = nullptr, IToolFormHost* host = nullptr);

  // ---- ITimeBetweenDatesForm ----
  void ShowAt(int screenX, int screenY) override { TPickBarForm::ShowAt(screenX, screenY); }
  void Hide() override { close(); }
  bool IsShown() const override { return isVisible(); }
  void CloseForm() override { close(); }
  void PickBar(int barNumber) override;

  TTimeBetweenDates Model;
  QLabel* PromptLabel;
  QTableWidget* StringGrid1;
  QPushButton *ClearButton, *CloseButton;

 protected:
  void Started(const TChart* chart, bool calendarDays) override;

 private:
  void ShowModel();
};

}  // namespace vx
