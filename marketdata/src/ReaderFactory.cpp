#include "ReaderFactory.h"

#include <new>

#include "UnavailableReader.h"
#include "readers/CANFile.h"
#include "readers/CQGFile.h"
#include "readers/CSFFile.h"
#include "readers/QLKFile.h"
#include "readers/TXTFile.h"
#include "readers/VXIFile.h"

namespace mkt {

namespace {
std::unique_ptr<MktFile>& Slot() {
  static std::unique_ptr<MktFile> slot;
  return slot;
}
}  // namespace

std::unique_ptr<MktFile> MakeReader(const TMktDataTypeRow& row) {
  switch (row.index) {
    case mdtCAN: return std::make_unique<CANFile>(row);
    case mdtCQG: return std::make_unique<CQGFile>(row);
    case mdtCSF: return std::make_unique<CSFFile>(row);
    case mdtVXI: return std::make_unique<VXIFile>(row);
    case mdtQLK: return std::make_unique<QLKFile>(row);
    case mdtTXT: return std::make_unique<TXTFile>(row);
    default:
      return std::make_unique<UnavailableReader>(row);
  }
}

int32_t ReaderSlot::Create(const char* dataType) {
  const int32_t index = LookupDataType(dataType);
  if (index < 0) return -1;
  Slot().reset();
  std::unique_ptr<MktFile> reader;
  try {
    reader = MakeReader(DataTypeTable()[index]);
  } catch (const std::bad_alloc&) {
    reader.reset();
  }
  if (!reader) return -12;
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
