/*
 * Keeps the call table in use behind one global pointer, which scopes swap and restore.
 */
#include "core/chart/MktLibrary.h"

namespace vx {

namespace {
const TMktLibraryCalls kRealLibrary{&MktFileOpen, &MktReadBar, &MktFileClose, &MktFileOpenPart,
                                    &MktFileLeftOut};
const TMktLibraryCalls* g_calls = &kRealLibrary;
}  // namespace

const TMktLibraryCalls& MktLibrary() { return *g_calls; }

TScopedMktLibrary::TScopedMktLibrary(const TMktLibraryCalls& calls) : previous_(g_calls) {
  g_calls = &calls;
}

// Nested scopes must end in reverse order, or an ended scope's table comes back.
TScopedMktLibrary::~TScopedMktLibrary() { g_calls = previous_; }

}  // namespace vx
