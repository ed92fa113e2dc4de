#include "tools/dates/ui/CalendarForm.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ui/RollBar.h"

namespace vx {

TCalendarForm::TCalendarForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("CalendarForm"));
  setWindowTitle(QStringLiteral("Calendar"));
  RollBar = new TVxRollBar(this);
  RollBar->SetCaption(windowTitle());

  Calendar = new QCalendarWidget(this);
  Calendar->setObjectName(QStringLiteral("Calendar"));
  // Dates in English whatever the desktop's language, as every date of the program.
  Calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  Calendar->setFirstDayOfWeek(Qt::Sunday);
  Calendar->setGridVisible(true);
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  Calendar->setSelectedDate(QDate::currentDate());

  const QColor maroon(128, 0, 0), blue(0, 0, 255), red(255, 0, 0);
  QTextCharFormat dayNames;
  dayNames.setForeground(maroon);
  dayNames.setFontWeight(QFont::Bold);
  Calendar->setHeaderTextFormat(dayNames);
  // A weekday's format colours its name too: only the weekend has one, so the other names keep
  // the header's maroon.
  QTextCharFormat weekend;
  weekend.setForeground(red);
  Calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
  Calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
  QTextCharFormat today;
  today.setForeground(red);
  today.setFontWeight(QFont::Bold);
  Calendar->setDateTextFormat(QDate::currentDate(), today);
  // The days of the neighbouring months grey, the chosen day red on its highlight, the month and
  // the year blue.
  Calendar->setStyleSheet(QStringLiteral(
      "QCalendarWidget QAbstractItemView { color: black; selection-background-color: #ffd0d0; "
      "selection-color: red; }"
      "QCalendarWidget QAbstractItemView:disabled { color: gray; }"
      "QCalendarWidget QToolButton#qt_calendar_monthbutton,"
      "QCalendarWidget QToolButton#qt_calendar_yearbutton { color: blue; font-weight: bold; }"));
  // Days of the neighbouring months are drawn in the view's disabled text colour.
  if (auto* view = Calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"))) {
    QPalette pal = view->palette();
    pal.setColor(QPalette::Active, QPalette::Text, QColor(Qt::black));
    pal.setColor(QPalette::Inactive, QPalette::Text, QColor(Qt::black));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::gray));
    view->setPalette(pal);
  }
  if (auto* month = Calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
    month->setToolTip(QStringLiteral("Change the displayed month"));
  if (auto* year = Calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")))
    year->setToolTip(QStringLiteral("Change the displayed year"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2 + TRollBar::kBarHeight, 2, 2);
  layout->addWidget(Calendar);
  resize(300, 230);
}

void TCalendarForm::ShowAt(int screenX, int screenY) {
  move(screenX, screenY);
  show();
  raise();
}

}  // namespace vx
