// The indicator analyses by their element names: what the workspace readers make of an element.
#pragma once

#include <memory>
#include <string>

#include "analysis/indicators/IndicatorAnalysis.h"

namespace vx {

// The analysis of a pane indicator or the histogram made from its element ("storchRsi" is read
// as "vxOscillator"); nullptr for any other name. Throws what the making throws (an unreadable
// table of the histogram).
std::unique_ptr<TTiTimeStudyAnalysis> CreatePaneAnalysisFromXml(const std::string& name,
                                                                IAnalysisView& view,
                                                                const pugi::xml_node& element,
                                                                IAnalysisPane* pane);
// The overlay of an element name made from the element; nullptr for any other name.
std::unique_ptr<TTiMainWindowAnalysis> CreateOverlayFromXml(const std::string& name,
                                                            IAnalysisView& view,
                                                            const pugi::xml_node& element);

}  // namespace vx
