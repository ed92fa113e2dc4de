// The least-squares line of a chart's prices, computed by the indicator library: what chart
// objects (regression channels) call of the indicator subsystem. The indicators subsystem may
// install its own service; the default calls MktRegression.
#pragma once

#include <cstdint>

class TChart;

namespace vx {

class IRegressionService {
 public:
  virtual ~IRegressionService() = default;
  // Fits y = Intercept + Slope x over the positions x = 1..n of the price series of PriceType
  // over the bars min(BarA, BarB) to max(BarA, BarB); Deviation is the standard error of the fit
  // (0 for two values or fewer). On a library error the message box shows the result's text and
  // " called from Regression"; false then, the outputs untouched.
  virtual bool RegressionLine(const TChart& chart, int32_t barA, int32_t barB, int priceType,
                              double& slope, double& intercept, double& deviation) = 0;
};

IRegressionService& RegressionService();
// Installs Service (not owned); nullptr restores the library's.
void SetRegressionService(IRegressionService* service);

// The library's fit, as the default service computes it.
bool RegressionLine(const TChart& chart, int32_t barA, int32_t barB, int priceType, double& slope,
                    double& intercept, double& deviation);

}  // namespace vx
