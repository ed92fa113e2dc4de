// The file library's calls, bound at run time so the data library loads without it.
#pragma once

#include <cstdint>

#include "platform/msfl/include/msfl1.h"

namespace vx::mkt {

struct MsflApi {
  int32_t (*Initialize)(const char*, const char*, int32_t);
  int32_t (*OpenDirectory)(const char*, int32_t*, int32_t);
  int32_t (*GetFirstSecurityInfo)(int32_t, MSFLSecurityInfo*);
  int32_t (*GetNextSecurityInfo)(uint32_t, MSFLSecurityInfo*);
  int32_t (*LockSecurity)(uint32_t, int32_t);
  int32_t (*GetDataRecordCount)(uint32_t, uint32_t*);
  int32_t (*SeekBeginData)(uint32_t);
  int32_t (*ReadDataRec)(uint32_t, MSFLDataRec*);
  int32_t (*Shutdown)();
  // Finds a security by its item key; nullptr when the library has no such call (the reader
  // then walks the folder).
  int32_t (*FindSecurity)(int32_t, const char*, MSFLSecurityInfo*);
};

// The library's file name; it is looked for in the folder of the data library itself.
inline constexpr const char* kMsflLibraryName = "libmsfl70.so";

// The calls of the library, loaded at the first use; nullptr while the library or one of its
// calls cannot be found (each use tries again).
const MsflApi* MsflLibrary();
// Puts a test's calls in place of the library; nullptr returns to the library.
void SetMsflLibraryForTesting(const MsflApi* api);

}  // namespace mkt
