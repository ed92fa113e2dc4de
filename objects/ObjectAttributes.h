// The attributes of one chart object's element as the object reads them, each through the reader
// of what its field holds. A value the field cannot hold as written (a price past a single or one
// a single holds as 0, a wave past wave C, a style past a byte, an empty date or switch) is noted
// on the document being read, and the object is then left out and named (ObjectFactory.h) rather
// than drawn and saved at another value. An object is handed these readers and never its element,
// so none of its attributes is read another way.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace vx {

class TObjectAttributes {
 public:
  explicit TObjectAttributes(const pugi::xml_node& Element) : element_(Element) {}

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
