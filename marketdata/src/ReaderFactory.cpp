#include "ReaderFactory.h"

#include <new>

#include "UnavailableReader.h"
#include "readers/AIQFile.h"
#include "readers/TC4File.h"
#include "readers/TCFile.h"

namespace mkt {

namespace {
std::unique_ptr<MktFile>& Slot() {
  static std::unique_ptr<MktFile> slot;
  return slot;
}
}  // namespace

std::unique_ptr<MktFile> MakeReader(const TMktDataTypeRow& row) {
  switch (row.index) {
    case mdtAIQ:
      return std::make_unique<AIQFile>(row);
    case mdtTC:
      return std::make_unique<TCFile>(row);
    case mdtTC4:
    case mdtTC4S:
      return std::make_unique<TC4File>(row);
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
