// A test root in a temporary folder with one chart of one-minute TXT bars (09:30 to 16:00 on
// weekdays from 3 January 2000), written once for a benchmark and removed at its end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ScratchFolder.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "platform/datetime/VxDateTime.h"
#include "core/settings/Vxdb.h"
#include "core/dates/HolidayList.h"
#include "platform/ini/IniFile.h"

namespace vx {

// A new root folder of the benchmark's own in the temporary folder with its data folder, laid out
// and in use.
inline std::string NewBenchRoot() {
  const std::string root = bench::NewTempFolder("vxbench") + "/";
  std::filesystem::create_directories(root + "data");
  LayOutRoot(root);
  SetRootFolder(root);
  return root;
}

struct TMinuteRoot {
  std::string root, data;
  int chart = 0;  // its row in the chart table, periodicity 'I'

  explicit TMinuteRoot(int bars) {
    root = NewBenchRoot();
    data = root + "data";
    std::ofstream inf(data + "/MIN.inf", std::ios::binary);
    inf << "delimit = ,\r\nskip = 0\r\ndt = 1\r\nti = 2\r\nop = 3\r\nhi = 4\r\nlo = 5\r\ncl = 6\r\n"
           "vol = 7\r\noi = 0\r\ndtformat = CCYYMMDD\r\ntiformat = HHMM\r\next = txt\r\ncf = 2\r\n";
    std::ofstream txt(data + "/MIN.txt", std::ios::binary);
    double day = vx::EncodeDate(2000, 1, 3);
    int written = 0;
    while (written < bars) {
      const int w = vx::DayOfWeek(day);
      if (w != 1 && w != 7) {
        const int ymd = vx::ToYyyymmdd(day);
        for (int m = 9 * 60 + 30; m < 16 * 60 && written < bars; ++m, ++written) {
          const double c = 100 + (written % 500) * 0.01;
          txt << ymd << ',' << (m / 60) * 100 + m % 60 << ',' << c << ',' << c + 0.5 << ','
              << c - 0.5 << ',' << c << ",100\n";
        }
      }
      day += 1;
    }
    TChartRec rec;
    rec.SetName("MIN");
    rec.Type = 'I';
    rec.Vendor = "TXT";
    rec.Dir = data;
    rec.File = "MIN";
    rec.Append();
    chart = rec.Key;
  }
  ~TMinuteRoot() { std::filesystem::remove_all(root); }
  TMinuteRoot(const TMinuteRoot&) = delete;
  TMinuteRoot& operator=(const TMinuteRoot&) = delete;
};

// The same root with the holiday list read and the load cut-off raised to the bar count, so a
// chart window loads every bar.
struct TWholeMinuteRoot : TMinuteRoot {
  explicit TWholeMinuteRoot(int bars) : TMinuteRoot(bars) {
    vx::LoadHolidayList();
    vx::IniFile ini(GetVXIniPath());
    ini.WriteInteger("Cutoff", "Auto", bars);
    ini.UpdateFile();
  }
};

}  // namespace vx
