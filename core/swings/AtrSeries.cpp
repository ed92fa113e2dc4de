/*
 * Holds one program-wide pointer to the ATR series provider, null until set; the provider is not
 * owned.
 */
#include "core/swings/AtrSeries.h"

namespace vx {

namespace {

TATRSeriesProvider*& Installed() {
  static TATRSeriesProvider* provider = nullptr;
  return provider;
}

}  // namespace

void SetATRSeriesProvider(TATRSeriesProvider* provider) { Installed() = provider; }
TATRSeriesProvider* CurrentATRSeriesProvider() { return Installed(); }

}  // namespace vx
