// The calendar: a floating month calendar with a roll-up title bar. Long date format, short day
// names, the year, days of the neighbouring months, today marked, navigation buttons; the active
// day red, day names maroon, days black, other months' days grey, month and year blue, weekends
// red.
#pragma once

#include <QWidget>

class QCalendarWidget;

namespace vx {

class TVxRollBar;

class TCalendarForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCalendarForm(QWidget* parent = nullptr);
  void ShowAt(int screenX, int screenY);

  TVxRollBar* RollBar;
  QCalendarWidget* Calendar;
};

}  // namespace vx
