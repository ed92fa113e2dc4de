// The market hours file and the holiday file: every query over a damaged file answers.
#include <stdexcept>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "core/dates/MktHours.h"
#include "core/dates/HolidayList.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const vxfuzz::Input in = vxfuzz::Split(data, size);
  vxfuzz::RunFolder folder;
  const std::string_view hours = in.parts.empty() ? std::string_view() : in.parts[0];
  const std::string_view holidays = in.parts.size() < 2 ? std::string_view() : in.parts[1];
  vx::SetMarketHoursFile(folder.Write("mkthours.inf", hours));
  static const char* const kVendors[] = {"CT", "TXT", "GT", ""};
  static const char* const kSymbols[] = {"ES", "SP500", "CLZ9", ""};
  // Dates around a weekend, a leap day and the ends of the calendar (the files are fuzzed here,
  // not the dates the bars carry).
  static const double kDates[] = {37806.5, 37808.0, 43890.25, 0.0, -1.0, 2958465.0};
  for (const char* vendor : kVendors)
    for (const char* symbol : kSymbols)
      for (int session = -1; session <= 2; ++session)
        for (double date : kDates) {
          bool closed = false;
          double open = 0, close = 0;
          try {
            vx::GetTradingTimes(vendor, symbol, session, date, closed, open, close);
          } catch (const std::runtime_error&) {}
        }
  vx::ResetMarketHoursLines();

  vx::THolidayList list;
  list.LoadFromFile(folder.Write("Holidays.Vx", holidays));
  for (double date : kDates) list.IsHoliday(date);
  return 0;
}
