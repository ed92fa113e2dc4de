// Formulas evaluated outside the program, on a chart read from a comma-separated file: what the
// formula tool runs, and a way to check formulas from a shell.
//
// The file starts with the line "Date,Time,Open,High,Low,Close,Volume,OpenInt"; dates are
// M/d/yyyy and times hh:mm (00:00 for daily bars), read the same in every locale.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class TChart;
class IFormulaStudies;

// The chart of the file's bars (periodicity 'D' when every time is 00:00, else 'I'); throws
// std::runtime_error naming the line for anything it cannot read.
std::unique_ptr<TChart> ReadChartCsv(std::string_view text);

struct TFormulaRunOptions {
  bool AllBars = false;  // the last text at every bar, bar 1 included
};

// Printed in place of a value where the evaluation read a bar before a series' first valid one
// (or outside the chart without an error): a run over the chart marks no bar there.
inline constexpr const char* kNoValueText = "no value";

// Takes the texts in order: "NAME = ..." (a name that is not a built-in or a constant) defines
// NAME; any other text is evaluated at the last bar and its value printed on a line of its own.
// The last text is always evaluated. With AllBars the last text is evaluated at every bar and
// printed as "bar date time value": kNoValueText where there is none (the text reads a bar
// before a series has one, or before the chart's first bar), and what a call needs where it reads
// past the chart at a bar before the last ("HH(4) needs 4 bars; there are 2 up to bar 2").
// The first error (a definition, a call the formula makes wrongly at any bar, or an evaluation
// at the last bar) prints its message, with AllBars after its bar's "bar date time", and gives 1;
// else 0.
int RunFormulaTexts(TChart& chart, const std::vector<std::string>& texts,
                    const TFormulaRunOptions& options, std::ostream& out,
                    const IFormulaStudies& studies);

// RunFormulaTexts over the chart of the comma-separated file at Path (ReadChartCsv). A file
// that cannot be read, or holds no chart, gives 2 and the reason in Error ("cannot read PATH",
// "PATH: reason").
int RunFormulaFile(const std::string& path, const std::vector<std::string>& texts,
                   const TFormulaRunOptions& options, std::ostream& out,
                   const IFormulaStudies& studies, std::string& error);

// A value as the tool prints it: the shortest text that reads back as the same double.
std::string FormulaValueText(double value);

}  // namespace vx
