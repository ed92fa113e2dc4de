// The formula tool's chart file: read as the tool reads it; a file it takes is a chart whose bars
// follow one another in time, and the tool's run over every bar prints a line a bar, each with
// the date and time of its bar as the file gave them. A file it refuses is named with the
// reason and nothing is evaluated.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/formulas/FormulaEval.h"
#include "core/chart/Charts.h"
#include "core/dates/DateParts.h"
#include "core/services/MessagePrompt.h"
#include "fuzz/FuzzSupport.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

std::string_view Stripped(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The date and time of each bar line of a file the tool took, as the tool prints them:
// "M/d/yyyy hh:mm", read here from the file's own digits.
std::vector<std::string> FileDates(std::string_view text) {
  std::vector<std::string> dates;
  bool header = false;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Stripped(text.substr(from, end - from));
    from = end + 1;
    if (line.empty()) continue;
    if (!header) {
      header = true;
      continue;
    }
    const size_t comma1 = line.find(',');
    const size_t comma2 = line.find(',', comma1 + 1);
    const std::string date(Stripped(line.substr(0, comma1)));
    const std::string time(Stripped(line.substr(comma1 + 1, comma2 - comma1 - 1)));
    int m = 0, d = 0, y = 0, hh = 0, mm = 0;
    if (std::sscanf(date.c_str(), "%d/%d/%d", &m, &d, &y) != 3 ||
        std::sscanf(time.c_str(), "%d:%d", &hh, &mm) != 2)
      std::abort();
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d", m, d, y, hh, mm);
    dates.push_back(text);
  }
  return dates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vx::vxfuzz::QuietPrompt quiet;
  vx::TMessagePromptScope scope(quiet);
  std::unique_ptr<vx::TChart> chart;
  try {
    chart = vx::ReadChartCsv(text);
  } catch (const std::exception&) {
  }
  vx::vxfuzz::RunFolder folder;
  const std::string path = folder.Write("chart.csv", text);
  const std::vector<std::string> texts = {"Fast = MA!(2,Close)", "CL > Fast AND HH(2) > LO"};
  std::ostringstream out;
  std::string error;
  const int status = vx::RunFormulaFile(path, texts, {true}, out, vx::SetupFormulaStudies(), error);
  if (!chart) {
    if (status != 2 || error.rfind(path + ": ", 0) != 0 || !out.str().empty()) std::abort();
    return 0;
  }
  if (status != 0 || !error.empty()) std::abort();
  const int count = chart->GetRealBarCount();
  if (count < 1 || size_t(count) > size) std::abort();
  bool intraday = false;
  for (int b = 1; b <= count; ++b) {
    const vx::TBar& bar = chart->GetBar(b);
    if (b > 1 && !(bar.Date > chart->GetBar(b - 1).Date)) std::abort();
    const vx::TDateParts p = vx::DecodeDateTime(bar.Date);
    if (p.Hour != 0 || p.Minute != 0 || p.Second != 0 || p.MilliSecond != 0) intraday = true;
    // The file gives whole minutes: the bar keeps them.
    if (p.Second != 0 || p.MilliSecond != 0 || p.Hour > 23) std::abort();
  }
  if (chart->BarList->Periodicity != (intraday ? 'I' : 'D')) std::abort();
  // A line a bar, in order, each with the date and time its line in the file gave (a message
  // the run shows, such as a library's, is printed between them).
  const std::vector<std::string> dates = FileDates(text);
  if (dates.size() != size_t(count)) std::abort();
  const std::string printed = "\n" + out.str();
  size_t at = 0;
  for (int b = 1; b <= count; ++b) {
    at = printed.find("\n" + std::to_string(b) + " " + dates[size_t(b - 1)] + " ", at);
    if (at == std::string::npos) std::abort();
    ++at;
  }
  return 0;
}
