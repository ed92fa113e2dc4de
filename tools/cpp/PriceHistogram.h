// The custom price projection histogram: the bins of a chart window's price list drawn as
// horizontal bars in the narrow projection column beside the price pane, as long as the count of
// the bin (the longest bars maroon, the others silver). A workspace keeps only the number of the
// saved study in its "cpp" element and loads the study again from the tables.
#pragma once

#include <memory>

#include "core/studies/Analysis.h"

namespace pugi {
class xml_node;
}

namespace vx {

class TCPPGrid;
class TScaleInterface;

class TPriceHistogram : public TVxAnalysis {
 public:
  // Grid: the bins drawn; Column: the column's plot and price scale (the print rectangle while
  // printing). Neither owned; both may be nullptr (nothing is drawn).
  TPriceHistogram(IAnalysisView& view, const TCPPGrid* grid, const TScaleInterface* column,
                  int histogramNumber = -1);
  // From a "cpp" element ("histogramNumber", default -1); another number loads that saved study
  // into the grid.
  static std::unique_ptr<TPriceHistogram> CreateFromXml(IAnalysisView& view,
                                                        pugi::xml_node element, TCPPGrid* grid,
                                                        const TScaleInterface* column);
  int HistogramNumber = -1;
  bool IsValid() const override { return HistogramNumber >= 0; }
  void WriteXml(pugi::xml_node node) const override;
  void Draw(TCanvas& canvas) override;
  void GetElementName(std::string& name) const override { name = "cpp"; }

 private:
  const TCPPGrid* grid_;
  const TScaleInterface* column_;
};

}  // namespace vx
