// The chart objects' classes by their element names (compared with case).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace vx {

class TLine;
class TObjectView;

// Every element name in the map.
std::vector<std::string_view> ObjectTags();
// A blank object of the class of Tag on View; nullptr for a name not in the map.
std::unique_ptr<TLine> CreateObjectOfTag(std::string_view tag, TObjectView* view);
// The object of Element, read (groups with their members, to kMaxObjectDepth); nullptr for an
// element whose name is not in the map. Depth is the element's nesting below the reading group.
std::unique_ptr<TLine> CreateObjectFromXml(TObjectView* view, const pugi::xml_node& element,
                                           int depth = 0);

}  // namespace vx
