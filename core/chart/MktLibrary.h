// The calls of the market data library the loader makes, behind one table so that tests can
// stand a scripted library in for the real one.
#pragma once

#include <cstdint>

#include "marketdata/include/ostrel4.h"

namespace vx {

struct TMktLibraryCalls {
  int32_t (*FileOpen)(const char* dataType, const char* dir, const char* name, TMktInfoRec* info);
  int32_t (*ReadBar)(TMktBarRec* bar);
  bool (*FileClose)();
  // Opens a part of a file; a table without it has the loader read whole files.
  int32_t (*FileOpenPart)(const char* dataType, const char* dir, const char* name,
                          TMktInfoRec* info, int32_t part, int32_t count,
                          double fromDate) = nullptr;
  // The lines of the open file left out for a reason; a table without it reports none.
  int32_t (*FileLeftOut)(int32_t reason, int32_t* lines, int32_t size) = nullptr;
};

// The calls in use: the real library's unless a test replaced them.
const TMktLibraryCalls& MktLibrary();

// Routes the calls to `calls` while it lives (tests only; not for threads). It keeps the table's
// address: the table outlives it, so a temporary one is refused.
class TScopedMktLibrary {
 public:
  explicit TScopedMktLibrary(const TMktLibraryCalls& calls);
  explicit TScopedMktLibrary(const TMktLibraryCalls&& calls) = delete;
  ~TScopedMktLibrary();
  TScopedMktLibrary(const TScopedMktLibrary&) = delete;
  TScopedMktLibrary& operator=(const TScopedMktLibrary&) = delete;

 private:
  const TMktLibraryCalls* previous_;
};

}  // namespace vx
