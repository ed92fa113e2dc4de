// Market holidays: future bars skip the dates of the holiday list.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vx {

class THolidayList {
 public:
  using ErrorReporter = std::function<void(const std::string& message)>;

  THolidayList() = default;
  // Loads "Holidays.Vx": one yyyymmdd per line. A file that cannot be read reports
  // "Unable to load Holidays file." and leaves the list empty (no date is a holiday).
  explicit THolidayList(const std::string& fileName, const ErrorReporter& report = {});

  bool LoadFromFile(const std::string& fileName);
  void SetLines(std::vector<std::string> lines);
  // True when the date, written as yyyymmdd, is one of the lines (a line with further text on
  // it is no holiday).
  bool IsHoliday(double date) const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;  // kept sorted for the halving search
};

// The program-wide list, made at start-up; empty until then.
THolidayList& HolidayList();
// Start-up: fills the program-wide list from "Holidays.Vx" in the root (the folder above the
// programs' "bin"); a file that cannot be read shows "Unable to load Holidays file." in the
// message box and leaves the list empty.
void LoadHolidayList();

}  // namespace vx
