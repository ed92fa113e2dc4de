#include "ReaderFactory.h"

#include <new>

#include "UnavailableReader.h"
#include "readers/CSIFile.h"
#include "readers/CTFile.h"
#include "readers/MSFLFile.h"

namespace mkt {

namespace {
std::unique_ptr<MktFile>& Slot() {
  static std::unique_ptr<MktFile> slot;
  return slot;
}
}  // namespace

std::unique_ptr<MktFile> MakeReader(const TMktDataTypeRow& row) {
  switch (row.index) {
    case mdtCSI:
    case mdtCSIS:
      return std::make_unique<CSIFile>(row);
    case mdtCT:
    case mdtMS:
    case mdtMSA:
      return std::make_unique<CTFile>(row);
    case mdtMSFL:
    case mdtMSFLS:
      return std::make_unique<MSFLFile>(row);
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
