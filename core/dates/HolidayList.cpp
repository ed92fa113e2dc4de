#include "core/dates/HolidayList.h"

#include <algorithm>
#include <fstream>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

THolidayList::THolidayList(const std::string& fileName, const ErrorReporter& report) {
  if (!LoadFromFile(fileName) && report) report("Unable to load Holidays file.");
}

bool THolidayList::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (in.bad()) return false;
  SetLines(std::move(lines));
  return true;
}

void THolidayList::SetLines(std::vector<std::string> lines) {
  // A file written out of order still answers right.
  std::sort(lines.begin(), lines.end());
  lines_ = std::move(lines);
}

bool THolidayList::IsHoliday(double date) const {
  const std::string key = std::to_string(ToYyyymmdd(date));
  return std::binary_search(lines_.begin(), lines_.end(), key);
}

THolidayList& HolidayList() {
  static THolidayList list;
  return list;
}

void LoadHolidayList() {
  HolidayList() = THolidayList(RootPath("Holidays.Vx"), [](const std::string& message) {
    CurrentMessagePrompt().MessageBox(message);
  });
}

}  // namespace vx
