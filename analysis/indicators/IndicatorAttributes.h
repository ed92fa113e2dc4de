// The parameters of an indicator as attributes of its XML element, described once per
// parameter block: the attribute's name, the member it fills and the value a missing attribute
// reads. Integers are written in decimal, switches as "0"/"1", decimals in the fixed file form.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "core/text/XmlUtils.h"

namespace vx {

template <class P>
struct TAttribute {
  const char* Name;
  std::variant<int32_t P::*, bool P::*, float P::*> Member;
  double Default = 0;  // a switch is on by default when this is not 0
};

// Reads each attribute (its name followed by Suffix) into the block.
template <class P>
void ReadAttributes(const pugi::xml_node& element, P& params,
                    std::span<const TAttribute<P>> attributes, const std::string& suffix = {}) {
  for (const TAttribute<P>& a : attributes) {
    const std::string name = a.Name + suffix;
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(params.*member)>;
          if constexpr (std::is_same_v<T, bool>)
            params.*member = GetAttrBool(element, name, a.Default != 0);
          else if constexpr (std::is_same_v<T, float>)
            params.*member = float(GetAttrFloat(element, name, a.Default));
          else
            params.*member = GetAttrInt(element, name, int32_t(a.Default));
        },
        a.Member);
  }
}

// Writes each attribute (its name followed by Suffix) in the order of the list.
template <class P>
void WriteAttributes(pugi::xml_node element, const P& params,
                     std::span<const TAttribute<P>> attributes, const std::string& suffix = {}) {
  for (const TAttribute<P>& a : attributes) {
    const std::string name = a.Name + suffix;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(params.*member)>;
          if constexpr (std::is_same_v<T, bool>)
            element.append_attribute(name.c_str()) = params.*member ? "1" : "0";
          else if constexpr (std::is_same_v<T, float>)
            SetAttrFloat(element, name.c_str(), params.*member);
          else
            element.append_attribute(name.c_str()) = std::to_string(params.*member).c_str();
        },
        a.Member);
  }
}

// The block a reader makes of an element whose attributes are all missing.
template <class P>
P DefaultAttributes(std::span<const TAttribute<P>> attributes) {
  P params{};
  ReadAttributes(pugi::xml_node(), params, attributes);
  return params;
}

}  // namespace vx
