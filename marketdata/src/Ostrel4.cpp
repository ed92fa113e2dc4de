// The library's exported calls. Nothing raised inside a reader crosses this boundary.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "marketdata/src/ReaderFactory.h"
#include "marketdata/include/ostrel4.h"

using vx::mkt::ReaderSlot;
namespace mkt = vx::mkt;

namespace {
int32_t ClipLine(int64_t line) { return static_cast<int32_t>(std::min<int64_t>(line, INT32_MAX)); }
}  // namespace

extern "C" {

// On success the reader stays current in ReaderSlot, where MktReadBar and the left-out queries
// find it until MktFileClose. A result of 0 also counts as success and keeps the reader.
OSTREL4_API int32_t MktFileOpen(const char* DataType, const char* Dir, const char* Name,
                                TMktInfoRec* Info) {
  try {
    const int32_t made = ReaderSlot::Create(DataType);
    if (made != 0) return made;
    mkt::MktFile* reader = ReaderSlot::Current();
    // Has to come before Open, which fills the record. A null Info makes the reader use its own.
    reader->SetInfo(Info);
    const int32_t result = reader->Open(Dir ? Dir : "", Name ? Name : "");
    // A failed open keeps nothing open: the reader and its files go now.
    if (result < 0) ReaderSlot::Clear();
    return result;
  } catch (const std::bad_alloc&) {
    // An exception can leave the reader half opened, so it is dropped before the error code goes
    // back.
    ReaderSlot::Clear();
    return mrMemAllocFailed;
  } catch (...) {
    ReaderSlot::Clear();
    return mrFileRead;
  }
}

OSTREL4_API int32_t MktFileOpenPart(const char* DataType, const char* Dir, const char* Name,
                                    TMktInfoRec* Info, int32_t Part, int32_t Count,
                                    double FromDate) {
  // Checked before the slot is touched, so a call with bad parameters leaves the current reader
  // and its position as they were.
  if (Part < mpFirstBars || Part > mpFromDate || Count < 1) return mrInvalidParam;
  try {
    const int32_t made = ReaderSlot::Create(DataType);
    if (made != 0) return made;
    mkt::MktFile* reader = ReaderSlot::Current();
    reader->SetInfo(Info);
    const int32_t result =
        reader->OpenPart(Dir ? Dir : "", Name ? Name : "", Part, Count, FromDate);
    // As in MktFileOpen, a negative result ends the reader, while an empty part of 0 bars keeps
    // it.
    if (result < 0) ReaderSlot::Clear();
    return result;
  } catch (const std::bad_alloc&) {
    ReaderSlot::Clear();
    return mrMemAllocFailed;
  } catch (...) {
    ReaderSlot::Clear();
    return mrFileRead;
  }
}

// Reports the unreadable lines alone; MktFileLeftOut takes the reason as a parameter. Without a
// current reader the count and both line numbers are 0.
OSTREL4_API int32_t MktFileSkipped(int32_t* First, int32_t* Last) {
  try {
    mkt::MktFile* reader = ReaderSlot::Current();
    const mkt::MktFile::LeftOut s =
        reader ? reader->LeftOutLines(mloUnreadable) : mkt::MktFile::LeftOut{};
    if (First) *First = ClipLine(s.first[0]);
    if (Last) *Last = ClipLine(s.last);
    return s.count;
  } catch (...) {
    if (First) *First = 0;
    if (Last) *Last = 0;
    return 0;
  }
}

OSTREL4_API int32_t MktFileLeftOut(int32_t Reason, int32_t* Lines, int32_t Size) {
  mkt::MktFile::LeftOut s;
  try {
    mkt::MktFile* reader = ReaderSlot::Current();
    // An unknown reason or no reader leaves s at its defaults, so the count and the lines come out
    // as 0.
    if (reader && Reason >= 0 && Reason < mloCount) s = reader->LeftOutLines(Reason);
  } catch (...) {
    s = {};
  }
  // Fills the caller's whole array: with Size 5 the last two entries are 0, as at most three lines
  // are named. The return value is the full count, so it can exceed the number of lines written.
  for (int32_t i = 0; Lines && i < Size; ++i)
    Lines[i] = i < mkt::MktFile::kNamedLines ? ClipLine(s.first[i]) : 0;
  return s.count;
}

OSTREL4_API int32_t MktReadBar(TMktBarRec* Bar) {
  try {
    mkt::MktFile* reader = ReaderSlot::Current();
    if (!reader || !Bar) return 0;
    // Callers see the same 0 for the end of the data, a missing reader, a null Bar and an
    // exception.
    return reader->Next(Bar) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

OSTREL4_API bool MktFileClose(void) {
  try {
    return ReaderSlot::Clear();
  } catch (...) {
    return false;
  }
}

// Works through the same slot as the open calls and clears it at the end, so an item that was open
// before a listing has to be opened again.
OSTREL4_API int32_t MktGetItemList(const char* DataType, const char* Dir, TMktItemListProc Proc) {
  int32_t result = 0;
  try {
    result = ReaderSlot::Create(DataType);
    if (result != 0) return result;
    mkt::MktFile* reader = ReaderSlot::Current();
    reader->SetItemProc(Proc);
    result = reader->ItemList(Dir ? Dir : "");
  } catch (const std::bad_alloc&) {
    result = mrMemAllocFailed;
  } catch (...) {
    result = mrFileRead;
  }
  // Runs after success and failure alike, in its own try block so that an exception here cannot
  // replace the result already found.
  try {
    ReaderSlot::Clear();
  } catch (...) {}
  return result;
}

}  // extern "C"
