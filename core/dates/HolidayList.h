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
  // Loads "Holidays.Vx" (LoadFromFile); what is wrong with it goes to Report in one message.
  explicit THolidayList(const std::string& fileName, const ErrorReporter& report = {});

  // One yyyymmdd per line, in any order; blank lines are passed over. A file that cannot be read
  // leaves the list empty (no date is a holiday) and a line that is no date is left out. Returns
  // what the user is to be told: "Unable to load Holidays file." with the file and the reason, or
  // the file and each line left out with why; empty when every line is a date.
  std::string LoadFromFile(const std::string& fileName);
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
// programs' "bin"). Returns the message for the user (THolidayList::LoadFromFile), empty when
// there is none.
std::string ReadHolidayList();
// ReadHolidayList, with its message shown in the message box.
void LoadHolidayList();

}  // namespace vx
