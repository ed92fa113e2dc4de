// Charts and sets for the report tests: weekday bars with future bars, primary pivots by date,
// and set grids written into the test root's sets folder.
#pragma once

#include <string>
#include <vector>

#include "core/services/ScriptedPrompt.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/reports/Setscomn.h"
#include "tools/reports/TimeProjection.h"

namespace vx::reporttest {

// Weekday bars from a date (future bars too: the engine does not tell them apart).
inline TProjectionChart Weekdays(int year, int month, int day, int count, bool calendarDays = true,
                                 char periodicity = 'D') {
  TProjectionChart c;
  c.Periodicity = periodicity;
  c.CalendarDays = calendarDays;
  double d = EncodeDate(year, month, day);
  while (static_cast<int>(c.Dates.size()) < count) {
    const int dow = DayOfWeek(d);
    if (dow != 1 && dow != 7) c.Dates.push_back(d);
    d += periodicity == 'W' ? 7 : 1;
  }
  c.RealBars = count;
  return c;
}

inline int BarOf(const TProjectionChart& c, double date) {
  for (size_t i = 0; i < c.Dates.size(); ++i)
    if (c.Dates[i] == date) return static_cast<int>(i) + 1;
  return 0;
}

// A pivot at the bar of a date.
inline void AddPivot(TProjectionChart& c, double date, char kind) {
  c.Pivots.push_back({BarOf(c, date), date, kind});
}

// A grid of the kind's shape with every data cell "0" and the captions given.
inline TGridRows ZeroSet(int kind, const std::vector<std::string>& captions = {}) {
  const TSetKindInfo& k = SetKindInfo(kind);
  TGridRows rows(static_cast<size_t>(k.Rows), TGridRow(static_cast<size_t>(k.Columns), "0"));
  for (size_t c = 0; c < rows[0].size(); ++c)
    rows[0][c] = c < captions.size() ? captions[c] : "";
  for (size_t r = 1; r < rows.size(); ++r) rows[r][0] = std::to_string(r);
  return rows;
}

struct ReportTest : GlobalsTest {
  TestRoot root;
  TScriptedPrompt prompt;
  // Writes the grid as the kind's remembered set.
  void UseSet(int kind, const TGridRows& rows, const std::string& name = "test") {
    const std::string file = name + "." + SetKindInfo(kind).Extension;
    WriteSetFile(GetSetsFolder() + file, rows);
    WriteLastSetFile(kind, file);
  }
};

}  // namespace vx::reporttest
