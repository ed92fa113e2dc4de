/*
 * Supplies the default answers of the formula interface by passing every call unchanged to the
 * shared bar test of the same name, so formulas and studies agree unless an implementation
 * overrides a method.
 */
#include "core/studies/FormulaStudies.h"

namespace vx {

bool IFormulaStudies::IsInsideBar(const TChart& chart, int32_t bar) const {
  // The vx:: is needed: without it the name would find this member first and the call would
  // recurse without end.
  return vx::IsInsideBar(chart, bar);
}

bool IFormulaStudies::IsOutsideBar(const TChart& chart, int32_t bar) const {
  return vx::IsOutsideBar(chart, bar);
}

bool IFormulaStudies::IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n) const {
  return vx::IsNarrowRangeBar(chart, bar, n);
}

bool IFormulaStudies::IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n) const {
  return vx::IsWideRangeBar(chart, bar, n);
}

float IFormulaStudies::MaxPrice(const TChart& chart, int32_t first, int32_t count,
                                int32_t& index) const {
  // A first below 1 throws before index is written, so the caller's index keeps its old value.
  return vx::MaxPrice(chart, first, count, index);
}

float IFormulaStudies::MinPrice(const TChart& chart, int32_t first, int32_t count,
                                int32_t& index) const {
  return vx::MinPrice(chart, first, count, index);
}

float IFormulaStudies::MaxClose(const TChart& chart, int32_t first, int32_t count,
                                int32_t& index) const {
  return vx::MaxClose(chart, first, count, index);
}

float IFormulaStudies::MinClose(const TChart& chart, int32_t first, int32_t count,
                                int32_t& index) const {
  return vx::MinClose(chart, first, count, index);
}

}  // namespace vx
