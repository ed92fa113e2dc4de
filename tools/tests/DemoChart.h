// The demo chart of the tools' tests: the S&P 500 daily bars of the project's demo folder (to
// Friday 17 April 2020, with their 300 future bars), loaded through a chart row of a test root.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "core/chart/Charts.h"
#include "core/tests/ChartFixtures.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"

namespace vx::tooltest {

inline std::unique_ptr<TChart> LoadDemoChart() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  const std::string demo = std::string(source ? source : ".") + "/demo";
  TBarListOptions o;
  o.LoadMode = lmFirstBars;
  o.MaxBars = 100000;
  bool ok = false;
  auto chart = std::make_unique<TChart>(charttest::AddChartRow(demo, "SP500", 'D'), o, ok);
  return ok ? std::move(chart) : nullptr;
}

// The bar of a day of the chart.
inline int BarOf(const TChart& chart, int year, int month, int day) {
  return chart.IndexOfDate(EncodeDate(year, month, day));
}

}  // namespace vx::tooltest
