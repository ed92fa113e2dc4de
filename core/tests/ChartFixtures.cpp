/*
 * Writes small text data files with matching descriptors and adds the chart table rows that point
 * at them, so tests can load charts by number. A test usually makes its bars with Weekdays or by
 * hand, writes them to a folder, then registers the same folder and name. The column numbers in a
 * descriptor must agree with the order in which the rows are written.
 */
#include "core/tests/ChartFixtures.h"

#include <fstream>

#include "platform/datetime/VxDateTime.h"
#include "core/settings/Vxdb.h"

namespace vx::charttest {

void WriteTxt(const std::string& folder, const std::string& name, const std::vector<DayBar>& bars) {
  // The first bar decides for the whole file, so daily and intraday bars can't be mixed. An empty
  // list gives a daily descriptor and an empty data file.
  const bool intraday = !bars.empty() && !bars[0].time.empty();
  std::ofstream inf(folder + "/" + name + ".inf", std::ios::binary);
  inf << "delimit  = ,\r\nskip     = 0\r\ndt       = 1\r\n"
      << "ti       = " << (intraday ? 2 : 0) << "\r\n";
  // The time column pushes the prices right by one: open to volume are columns 2 to 6 for daily
  // bars and 3 to 7 for intraday ones.
  const int first = intraday ? 3 : 2;
  inf << "op       = " << first << "\r\nhi       = " << first + 1 << "\r\nlo       = " << first + 2
      << "\r\ncl       = " << first + 3 << "\r\nvol      = " << first + 4 << "\r\noi       = 0\r\n"
      << "dtformat = CCYYMMDD\r\ntiformat = " << (intraday ? "HHMM" : "N/A")
      << "\r\next      = txt\r\ncf       = 2\r\n";
  std::ofstream txt(folder + "/" + name + ".txt", std::ios::binary);
  for (const DayBar& b : bars) {
    txt << b.date << ",";
    if (intraday) txt << b.time << ",";
    txt << b.open << "," << b.high << "," << b.low << "," << b.close << "," << b.volume << "\n";
  }
}

void WriteCloses(const std::string& folder, const std::string& name,
                 const std::vector<DayClose>& closes) {
  std::ofstream(folder + "/" + name + ".inf", std::ios::binary)
      << "delimit  = ,\r\nskip     = 1\r\ndt       = 1\r\ncl       = 2\r\n"
      << "dtformat = MM_DD_CCYY\r\next      = txt\r\n";
  std::ofstream txt(folder + "/" + name + ".txt", std::ios::binary);
  // This heading is the one line that skip = 1 in the descriptor passes over.
  txt << "Date,Close\r\n";
  for (const DayClose& c : closes)
    txt << c.date.substr(4, 2) << "/" << c.date.substr(6, 2) << "/" << c.date.substr(0, 4) << ","
        << c.close << "\r\n";
}

int AddChartRow(const std::string& folder, const std::string& name, char type) {
  TChartRec rec;
  rec.SetName(name);
  rec.Type = type;
  rec.Vendor = "TXT";
  rec.Dir = folder;
  rec.File = name;
  rec.Append();
  return rec.Key;
}

std::vector<DayBar> Weekdays(const std::string& from, int count) {
  std::vector<DayBar> bars;
  double day = *vx::FromYyyymmdd(from);
  // The day moves on at every pass but i only when a bar is added, so weekends use up neither the
  // count nor a close. Two bars from Friday 20030606 are that day at 100 and Monday 20030609 at
  // 101.
  for (int i = 0; i < count; ++day) {
    const int w = vx::DayOfWeek(day);
    if (w == 1 || w == 7) continue;
    const double c = 100 + i;
    bars.push_back({std::to_string(vx::ToYyyymmdd(day)), "", c - 0.5, c + 1, c - 1, c, 1000.0 + i});
    ++i;
  }
  return bars;
}

}  // namespace charttest
