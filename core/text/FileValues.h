// The one form in which dates and numbers go into the program's own files (chart objects,
// workspaces, undo copies, alerts, time bands), and readers that also take the forms files
// written under other settings may hold. Nothing here looks at the process locale: a file
// written on one machine reads the same on any other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// "M/d/yyyy", followed by " h:nn:ss AM/PM" when the time of day, rounded to the second, is not
// midnight: 45293.395833 -> "1/2/2024 9:30:00 AM"; 36526 -> "1/1/2000".
std::string DateTimeToFileText(double dateTime);

// Reads a date with an optional time of day. Takes the fixed form and also "yyyy-mm-dd" (any of
// '-', '/', '.' between the parts), "d.M.yyyy" and "d-M-yyyy", d/M/yyyy when the month would pass
// 12, two-digit years (the latest such year not after the year after CurrentYear, as
// WidenTwoDigitYear reads them; 0 takes the year of today), times "h:nn", "h:nn:ss" or
// "h:nn:ss.zzz" with or without AM/PM, after a blank or a 'T', and a time alone (on day 0).
// nullopt for anything else.
std::optional<double> ParseFileDateTime(std::string_view text, int currentYear = 0);
// As ParseFileDateTime, Default when the text is not a date.
double FileTextToDateTime(std::string_view text, double Default);

// General format with 15 significant digits and '.' as the separator, no trailing zeros; a
// single passed here is widened exactly, so 1234.56f -> "1234.56005859375". Non-finite values
// and negative zero are written "0".
std::string FloatToFileText(double value);

// The decimal a single stands for: the shortest one that reads back as it, as a double. A volume
// of 7,402,180,000 held in a single widens to 7,402,180,096 and a price of 1234.56 to
// 1234.5600586; this gives back 7402180000 and 1234.56. Non-finite values pass through.
double SingleAsDecimal(float value);

// A number with '.' or ',' as its decimal separator; nullopt when it is not one.
std::optional<double> ParseFileFloat(std::string_view text);
double FileTextToFloat(std::string_view text, double Default);

}  // namespace vx
