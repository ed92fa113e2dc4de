// Creates the reader of a data-type code and keeps the library's single reader slot.
#pragma once

#include <cstdint>
#include <memory>

#include "marketdata/src/MktFile.h"

namespace vx::mkt {

// The reader class of a data-type row; nullptr when none could be made.
std::unique_ptr<MktFile> MakeReader(const TMktDataTypeRow& row);

// The process-wide reader slot: one reader at a time.
class ReaderSlot {
 public:
  // Deletes the reader in the slot, then creates the reader for the data-type text.
  // 0, -1 (text longer than 20 characters) or -12 (no reader could be made).
  static int32_t Create(const char* dataType);
  static MktFile* Current();
  // Deletes the reader (its destructor closes its files); true when there was one.
  static bool Clear();
};

}  // namespace mkt
