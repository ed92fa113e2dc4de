// The attributes of one chart object's element as the object reads them, each through the reader
// of what its field holds (core/text/XmlFields.h). A value the field cannot hold as written (a
// price past a single or one a single holds as 0, a wave past wave C, a style past a byte, an
// empty date or switch) is noted on the document being read, and the object is then left out and
// named (ObjectFactory.h) rather than drawn and saved at another value. An object is handed these
// readers and never its element, so none of its attributes is read another way.
#pragma once

#include "core/text/XmlFields.h"

namespace vx {

class TObjectAttributes : public TXmlFields {
 public:
  using TXmlFields::TXmlFields;
};

}  // namespace vx
