/*
 * Draw reads the bins and their largest count from the shared grid at each paint and scales the
 * bars to the plot width of the column, so the histogram keeps no bins itself. CreateFromXml and
 * WriteXml carry just the study number; the rows come back through the grid's LoadStudy.
 */
#include "tools/cpp/PriceHistogram.h"

#include <cmath>
#include <pugixml.hpp>

#include "core/text/XmlUtils.h"
#include "objects/view/ScaleInterface.h"
#include "tools/cpp/CPPGrid.h"

namespace vx {

TPriceHistogram::TPriceHistogram(IAnalysisView& view, const TCPPGrid* grid,
                                 const TScaleInterface* column, int histogramNumber)
    : TVxAnalysis(view), HistogramNumber(histogramNumber), grid_(grid), column_(column) {}

std::unique_ptr<TPriceHistogram> TPriceHistogram::CreateFromXml(IAnalysisView& view,
                                                                pugi::xml_node element,
                                                                TCPPGrid* grid,
                                                                const TScaleInterface* column) {
  const int number = GetAttrInt(element, "histogramNumber", -1);
  auto histogram = std::make_unique<TPriceHistogram>(view, grid, column, number);
  // -1 stands for no saved study; the grid then keeps whatever rows it holds.
  if (number != -1 && grid) grid->LoadStudy(number);
  return histogram;
}

void TPriceHistogram::WriteXml(pugi::xml_node node) const {
  node.append_attribute("histogramNumber") = HistogramNumber;
}

void TPriceHistogram::Draw(TCanvas& canvas) {
  const TBrush brush = canvas.Brush;
  const TPen pen = canvas.Pen;
  const int most = grid_ ? grid_->MaxCount() : 0;
  if (most > 0 && column_) {
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = TPenStyle::Solid;
    const int width = column_->PlotWidth();
    const int right = column_->PlotLeft() + width;
    for (const TCPPBin& bin : grid_->Bins()) {
      const auto top = column_->ValueToRow(bin.High), bottom = column_->ValueToRow(bin.Low);
      // A bin is left out whole, not clipped, when either of its ends has no row on the scale.
      if (bin.Count <= 0 || !top || !bottom) continue;
      // With a width of 30 and a top count of 2, a count of 1 gives 30 * 1 / 2 = 15. The cast to
      // double keeps the quotient's fraction until nearbyint rounds it.
      const int length = static_cast<int>(std::nearbyint(static_cast<double>(width) * bin.Count / most));
      canvas.Brush.Color = bin.Count == most ? clMaroon : clSilver;
      canvas.FillRect(right - length, *top, right + 1, *bottom + 1);
      // Open at the right edge, where the bars stand.
      canvas.MoveTo(right, *top);
      canvas.LineTo(right - length, *top);
      canvas.LineTo(right - length, *bottom);
      canvas.LineTo(right, *bottom);
    }
  }
  canvas.Brush = brush;
  canvas.Pen = pen;
}

}  // namespace vx
