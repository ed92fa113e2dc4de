#include "core/text/XmlFields.h"

#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"

namespace vx {

namespace {

// Whether the attribute is there with no text: read as missing it would stand at the default
// (a date of 1/1/2000, a switch on) and be written back as that.
bool NoteIfEmpty(const pugi::xml_node& Element, const char* Name, const char* As) {
  const pugi::xml_attribute a = TakeAttribute(Element, Name);
  if (!a || *a.value() != '\0') return false;
  NoteNotConverted(Element, Name, As);
  return true;
}

}  // namespace

float TXmlFields::Single(const char* Name, float Default) const {
  return GetAttrSingle(element_, Name, Default);
}

uint8_t TXmlFields::Byte(const char* Name, uint8_t Default, uint8_t High) const {
  return static_cast<uint8_t>(GetAttrInt(element_, Name, Default, 0, High));
}

int32_t TXmlFields::Whole(const char* Name, int32_t Default) const {
  return GetAttrInt(element_, Name, Default);
}

bool TXmlFields::Switch(const char* Name, bool Default) const {
  if (NoteIfEmpty(element_, Name, "switch (0 or 1)")) return Default;
  return GetAttrBool(element_, Name, Default);
}

double TXmlFields::Date(const char* Name, double Default) const {
  if (NoteIfEmpty(element_, Name, "date")) return Default;
  return GetAttrDateTime(element_, Name, Default);
}

std::string TXmlFields::Text(const char* Name, const std::string& Default) const {
  return GetAttrString(element_, Name, Default);
}

}  // namespace vx
