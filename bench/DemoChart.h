// The last bars of the demo data ("yyyy-mm-dd,open,high,low,close,adjclose,volume") as a chart,
// read the way the formula tool reads its files.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/formulas/FormulaEval.h"
#include "core/chart/Charts.h"

namespace vx::bench {

// Reads the whole daily CSV into rows, since which ones are the last is known only at its end,
// then joins the last bars of them under a new header as the text ReadChartCsv parses.
inline std::unique_ptr<TChart> DemoChart(std::size_t bars) {
  std::ifstream in(std::string(VX_DEMO_DIR) + "/sp500-daily.csv");
  std::string line;
  std::vector<std::string> rows;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string date, open, high, low, close, adj, volume;
    std::getline(s, date, ',');
    std::getline(s, open, ',');
    std::getline(s, high, ',');
    std::getline(s, low, ',');
    std::getline(s, close, ',');
    std::getline(s, adj, ',');
    std::getline(s, volume, ',');
    if (date.size() != 10) continue;
    // Going through stoi drops leading zeros, so 2024-03-07 becomes 3/7/2024; adj is read only to
    // reach volume and is left out.
    rows.push_back(std::to_string(std::stoi(date.substr(5, 2))) + "/" +
                   std::to_string(std::stoi(date.substr(8, 2))) + "/" + date.substr(0, 4) +
                   ",00:00," + open + "," + high + "," + low + "," + close + "," + volume + ",0");
  }
  // With bars above zero, a file that did not open ends here too, having no rows; past this check
  // rows.size() - bars cannot wrap.
  if (rows.size() < bars) throw std::runtime_error("the demo data is too short");
  std::string text = "Date,Time,Open,High,Low,Close,Volume,OpenInt\n";
  for (std::size_t i = rows.size() - bars; i < rows.size(); ++i) text += rows[i] + "\n";
  return ReadChartCsv(text);
}

}  // namespace vx::bench
