#include "core/services/ToolServices.h"

#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/text/XmlUtils.h"

namespace vx {

void SaveLastReportType(int kind) { WriteVXIniInteger("Sets", "LastReport", kind); }

std::unique_ptr<TPriceHistogram> TPriceHistogram::CreateFromXml(IAnalysisView& view,
                                                                pugi::xml_node element,
                                                                ICPPGridForm* gridForm) {
  const int number = GetAttrInt(element, "histogramNumber", -1);
  if (number != -1 && gridForm) gridForm->LoadStudy(number);
  return std::make_unique<TPriceHistogram>(view, number);
}

void TPriceHistogram::WriteXml(pugi::xml_node node) const {
  node.append_attribute("histogramNumber") = HistogramNumber;
}

}  // namespace vx
