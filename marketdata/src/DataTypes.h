// The table of data-type codes: which reader reads which vendor format.
#pragma once

#include <cstdint>

namespace vx::mkt {

struct TMktDataTypeRow {
  int32_t index;
  const char* code;
  const char* extension;  // nullptr when the type has no default extension
};

// The 23 rows in table order; the row index is the TMktDataType value.
const TMktDataTypeRow* DataTypeTable();
int32_t DataTypeCount();

// The row index of a data-type text (as the caller passes it), or -1 when the text is longer
// than 20 characters. The text is cut at its first blank; an unknown code selects TXT.
int32_t LookupDataType(const char* text);

}  // namespace mkt
