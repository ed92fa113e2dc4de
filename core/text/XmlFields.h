// The attributes of one element read each through the reader of what its field holds. A value
// the field cannot hold as written (a number past a single or one a single holds as 0, a whole
// number past its range, an empty date or switch) is noted on the document being read, so that
// the reader of the element can leave it out or fall back, named, rather than use another value
// in silence. A missing attribute reads as the default given.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace vx {

class TXmlFields {
 public:
  explicit TXmlFields(const pugi::xml_node& Element) : element_(Element) {}

  // Each gives Default for a missing attribute, and for one it notes.
  // A price, ratio or count held in single precision.
  float Single(const char* Name, float Default) const;
  // A byte holding 0 to High (a style, a wave, a label type).
  uint8_t Byte(const char* Name, uint8_t Default, uint8_t High = UINT8_MAX) const;
  // A whole number held in 32 bits (a width, a colour, a size).
  int32_t Whole(const char* Name, int32_t Default) const;
  // A switch: a whole number, any but 0 on.
  bool Switch(const char* Name, bool Default) const;
  // A date with its time of day.
  double Date(const char* Name, double Default) const;
  // A text as written (a caption, a font's name, lines); an empty one reads as Default.
  std::string Text(const char* Name, const std::string& Default) const;

 private:
  pugi::xml_node element_;
};

}  // namespace vx
