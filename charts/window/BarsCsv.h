// A chart's bars as a CSV file: a header line, then one line per bar, each ended by CR LF, in
// the program's fixed file form whatever the user's locale (dates M/d/yyyy, '.' decimals, ','
// between the fields of every line), so the header and the lines always agree. Volume and open
// interest are the whole numbers the bar list shows.
#pragma once

#include <string>

namespace vx {

class TChart;


// "Date,Open,High,Low,Close,Change,Range,Volume,Op Int" ("Date,Time,..." for intraday charts).
std::string BarsCsvHeader(bool intraday);
// Prices, change and range: at most five decimals, a leading zero, no thousands separators, and
// "0" for zero: 1234.5 -> "1234.5", 0.5 -> "0.5", 0 -> "0". A single is read as the shortest
// decimal that gives it back (1234.56f -> "1234.56").
std::string CsvPriceText(float value);
// The day as "M/d/yyyy" and the time of day as "h:nn" ("9:05").
std::string CsvDateText(double date);
std::string CsvTimeText(double date);

// Bars first..last as CSV text; first -1 is bar 1, last -1 the last real bar; no bar lines when
// last < first.
std::string BarsCsvText(const TChart& chart, int first, int last);

// Writes the CSV file in one step (a failed write leaves no half file behind); false with the
// reason in error when the file cannot be written.
bool SaveBarsCsv(const TChart& chart, int first, int last, const std::string& path,
                 std::string* error = nullptr);

// The export command: the save dialog in the export folder ("csv files (*.csv)|*.csv"), then the
// file; "An error occurred saving: " + the file's name when the write fails. Nothing without a
// chart or when the dialog is cancelled. True when a file was written.
bool ExportBarsCsv(const TChart* chart, int first, int last);

extern const char* const kErrorSavingMessage;  // "An error occurred saving: "

}  // namespace vx
