// The XML element readers: the "state" element and the attribute readers beneath it, over every
// element of a document; what is read writes and reads back the same.
#include <pugixml.hpp>

#include <cstdlib>
#include <string>

#include "core/settings/Vxrstate.h"
#include "core/text/XmlUtils.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  int elements = 0;
  for (const pugi::xpath_node& found : doc.select_nodes("//*")) {
    if (++elements > 1000) break;
    const pugi::xml_node element = found.node();
    vx::TVxState state;
    state.ReadXml(element);
    for (const pugi::xml_attribute a : element.attributes()) {
      GetAttrInt(element, a.name(), 0);
      GetAttrFloat(element, a.name(), 0);
      GetAttrDateTime(element, a.name(), 0);
      GetAttrChar(element, a.name(), ' ');
      GetAttrBool(element, a.name(), false);
    }
    pugi::xml_document out;
    pugi::xml_node root = out.append_child("root");
    state.WriteXmlElement(root);
    vx::TVxState back;
    back.ReadXml(root.child("state"));
    if (back.GetFlags() != state.GetFlags()) std::abort();
  }
  return 0;
}
