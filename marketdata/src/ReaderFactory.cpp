/*
 * Turns a data-type text into the reader for that format and keeps the one current reader in a
 * function-local static. Create looks the text up in the data-type table, empties the slot, has
 * MakeReader choose the class and stores the result; Current lends the reader out and Clear
 * deletes it. The slot owns the reader, so a pointer from Current must not be used after Clear or
 * after a Create that got past its lookup.
 */
#include "marketdata/src/ReaderFactory.h"

#include <new>

#include "marketdata/src/readers/AIQFile.h"
#include "marketdata/src/readers/CANFile.h"
#include "marketdata/src/readers/CQGFile.h"
#include "marketdata/src/readers/CSFFile.h"
#include "marketdata/src/readers/CSIFile.h"
#include "marketdata/src/readers/CTFile.h"
#include "marketdata/src/readers/DJFile.h"
#include "marketdata/src/readers/ESFile.h"
#include "marketdata/src/readers/FSFile.h"
#include "marketdata/src/readers/GTFile.h"
#include "marketdata/src/readers/MSFLFile.h"
#include "marketdata/src/readers/MTFile.h"
#include "marketdata/src/readers/QLKFile.h"
#include "marketdata/src/readers/TC4File.h"
#include "marketdata/src/readers/TCFile.h"
#include "marketdata/src/readers/TTFile.h"
#include "marketdata/src/readers/TXTFile.h"
#include "marketdata/src/readers/VXIFile.h"

namespace vx::mkt {

namespace {
std::unique_ptr<MktFile>& Slot() {
  static std::unique_ptr<MktFile> slot;
  return slot;
}
}  // namespace

std::unique_ptr<MktFile> MakeReader(const TMktDataTypeRow& row) {
  // Codes may share a class: mdtCSI and mdtCSIS both give a CSIFile, and Create sets the
  // difference afterwards. A row without a case gives nullptr, which Create reports as -12.
  switch (row.index) {
    case mdtAIQ:
      return std::make_unique<AIQFile>(row);
    case mdtCAN:
      return std::make_unique<CANFile>(row);
    case mdtCQG:
      return std::make_unique<CQGFile>(row);
    case mdtCSF:
      return std::make_unique<CSFFile>(row);
    case mdtCSI:
    case mdtCSIS:
      return std::make_unique<CSIFile>(row);
    case mdtCT:
    case mdtMS:
    case mdtMSA:
      return std::make_unique<CTFile>(row);
    case mdtDJ:
      return std::make_unique<DJFile>(row);
    case mdtVXI:
      return std::make_unique<VXIFile>(row);
    case mdtES:
      return std::make_unique<ESFile>(row);
    case mdtFS:
      return std::make_unique<FSFile>(row);
    case mdtGT:
      return std::make_unique<GTFile>(row);
    case mdtMSFL:
    case mdtMSFLS:
      return std::make_unique<MSFLFile>(row);
    case mdtMT:
      return std::make_unique<MTFile>(row);
    case mdtQLK:
      return std::make_unique<QLKFile>(row);
    case mdtTC:
      return std::make_unique<TCFile>(row);
    case mdtTC4:
    case mdtTC4S:
      return std::make_unique<TC4File>(row);
    case mdtTT:
      return std::make_unique<TTFile>(row);
    case mdtTXT:
      return std::make_unique<TXTFile>(row);
    default:
      return nullptr;
  }
}

int32_t ReaderSlot::Create(const char* dataType) {
  const int32_t index = LookupDataType(dataType);
  if (index < 0) return -1;
  // The old reader goes first, so its destructor is done with its files before a new one is built.
  // A negative index has already returned and left it in place; a failure from here on leaves the
  // slot empty.
  Slot().reset();
  std::unique_ptr<MktFile> reader;
  try {
    reader = MakeReader(DataTypeTable()[index]);
  } catch (const std::bad_alloc&) {
    reader.reset();
  }
  if (!reader) return -12;
  // The table position is compared with mdt values here, while MakeReader switches on the row's
  // own index, so the rows must stand in mdt order.
  if (index == mdtCSIS || index == mdtMSA || index == mdtMSFLS || index == mdtTC4S)
    reader->SetListBySymbol(true);
  Slot() = std::move(reader);
  return 0;
}

MktFile* ReaderSlot::Current() { return Slot().get(); }

bool ReaderSlot::Clear() {
  if (!Slot()) return false;
  Slot().reset();
  return true;
}

}  // namespace mkt
