/*
 * Turns the name of an XML element into the matching indicator by comparing it with the known
 * names in turn and passing the element to that class's CreateFromXml. Pane indicators and price
 * overlays have separate entry points, because only the former need a pane. A pane element passes
 * through a private lookup first and then loses its window number, while an overlay is returned
 * straight from its factory. Names match exactly, including case, and a name known to one entry
 * point gives nullptr from the other.
 */
#include "analysis/indicators/IndicatorCatalog.h"

#include "analysis/indicators/HistogramAnalysis.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/indicators/PriceOverlays.h"
#include "core/text/XmlRead.h"

namespace vx {

namespace {

std::unique_ptr<TTiTimeStudyAnalysis> PaneAnalysisOfName(const std::string& name,
                                                         IAnalysisView& view,
                                                         const pugi::xml_node& element,
                                                         IAnalysisPane* pane) {
  // The alternative spelling is replaced before the comparisons, so both names reach the one
  // vxOscillator branch and a reader needs no second factory.
  const std::string n = name == "storchRsi" ? "vxOscillator" : name;
  if (n == "adx") return TTiADXAnalysis::CreateFromXml(view, element, pane);
  if (n == "di") return TTiDIAnalysis::CreateFromXml(view, element, pane);
  if (n == "vxf") return TTiVXFAnalysis::CreateFromXml(view, element, pane);
  if (n == "hvr") return TTiHVRAnalysis::CreateFromXml(view, element, pane);
  if (n == "macd") return TTiMACDAnalysis::CreateFromXml(view, element, pane);
  if (n == "maosc") return TTiMAOSCAnalysis::CreateFromXml(view, element, pane);
  if (n == "opInt") return TTiOpIntAnalysis::CreateFromXml(view, element, pane);
  if (n == "roc") return TTiRocAnalysis::CreateFromXml(view, element, pane);
  if (n == "rsi") return TTiRSIAnalysis::CreateFromXml(view, element, pane);
  if (n == "stoch") return TTiSTOCHAnalysis::CreateFromXml(view, element, pane);
  if (n == "vxOscillator") return TTiStochRSIAnalysis::CreateFromXml(view, element, pane);
  if (n == "vxstoch") return TVxStochastic::CreateFromXml(view, element, pane);
  if (n == "bollP") return TTiBollingerPositionAnalysis::CreateFromXml(view, element, pane);
  if (n == "bollW") return TTiBollingerWidthAnalysis::CreateFromXml(view, element, pane);
  if (n == "vol") return TTiVOLAnalysis::CreateFromXml(view, element, pane);
  if (n == "histogram") return THistogramAnalysis::CreateFromXml(view, element, pane);
  // An unmatched name is an ordinary result, not an error; the caller tests the pointer.
  return nullptr;
}

}  // namespace

std::unique_ptr<TTiTimeStudyAnalysis> CreatePaneAnalysisFromXml(const std::string& name,
                                                                IAnalysisView& view,
                                                                const pugi::xml_node& element,
                                                                IAnalysisPane* pane) {
  // The analysis is made first, and the window number is handled only if that gave one. For an
  // unknown name, or when a factory throws, this function has not touched the attribute.
  auto analysis = PaneAnalysisOfName(name, view, element, pane);
  // The pane's number is written for other readers: a pane read takes its place among those
  // read, whatever number it had.
  if (analysis) TakeAttribute(element, "windowNumber");
  return analysis;
}

std::unique_ptr<TTiMainWindowAnalysis> CreateOverlayFromXml(const std::string& name,
                                                            IAnalysisView& view,
                                                            const pugi::xml_node& element) {
  // To add an overlay, add its branch here and give its dialog the same string as ElementName,
  // since FormSpecOf finds the dialog by that name.
  if (name == "ma") return TTiMovingAverageLineAnalysis::CreateFromXml(view, element);
  if (name == "trma") return TTiTrueRangeMovingAverageAnalysis::CreateFromXml(view, element);
  if (name == "vma") return TTiVexicMovingAverageAnalysis::CreateFromXml(view, element);
  if (name == "maPercent") return TTiMovingAveragePercentAnalysis::CreateFromXml(view, element);
  if (name == "bollinger") return TTiBollingerAnalysis::CreateFromXml(view, element);
  return nullptr;
}

}  // namespace vx
