/*
 * Builds XML elements that keep their own document alive, and puts windows that could not open
 * back among the open ones before a save.
 */
#include "charts/workspaces/WorkspaceDocument.h"

#include <algorithm>
#include <utility>

namespace vx {

TXmlElement::TXmlElement(std::shared_ptr<const pugi::xml_document> owner, pugi::xml_node node)
    : owner_(std::move(owner)), node_(node) {}

TXmlElement TXmlElement::Written(const std::function<void(pugi::xml_node)>& write) {
  auto doc = std::make_shared<pugi::xml_document>();
  write(*doc);
  // Skips comments and other nodes that are not elements.
  const pugi::xml_node element =
      doc->find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
  return element ? TXmlElement(std::move(doc), element) : TXmlElement();
}

TXmlElement TXmlElement::Made(const char* name, const std::function<void(pugi::xml_node)>& fill) {
  auto doc = std::make_shared<pugi::xml_document>();
  const pugi::xml_node element = doc->append_child(name);
  fill(element);
  return TXmlElement(std::move(doc), element);
}

void PlaceCarriedWindows(TWorkspaceDocument& Doc, const std::vector<TCarriedWindow>& Carried) {
  for (const TCarriedWindow& c : Carried) {
    // Carried must be in ascending order of Index, since each insertion shifts the later places.
    // With A and C open, C selected (1) and B carried at 1, the result is A, B, C and the
    // selection moves to 2.
    const size_t at = std::min(c.Index, Doc.Windows.size());
    Doc.Windows.insert(Doc.Windows.begin() + static_cast<std::ptrdiff_t>(at), c.Window);
    if (Doc.SelectedIndex >= 0 && at <= static_cast<size_t>(Doc.SelectedIndex)) ++Doc.SelectedIndex;
  }
}

}  // namespace vx
