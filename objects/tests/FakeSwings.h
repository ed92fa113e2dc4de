// A swings manager over a fixed list of primary pivots (degree 1), for the layers that read the
// last pivots of the primary swings.
#pragma once

#include <stdexcept>
#include <vector>

#include "core/swings/SwingsManager.h"

namespace vx::test {

struct PivotAt {
  int Bar;
  char Kind;  // 'H' or 'L'
  float Price;
  double Date = 0;  // 0: the bar number as the date
};

class FakeSwings : public TSwingsManager {
 public:
  explicit FakeSwings(std::vector<PivotAt> pivots = {})
      : TSwingsManager(nullptr, nullptr, NoServices()), Pivots(std::move(pivots)) {
    PrimaryDegree = 1;
  }
  std::vector<PivotAt> Pivots;

  void InitDegrees() override {}
  int32_t GetPrimaryId() override { return 0; }
  int32_t GetReferenceId() override { return 0; }
  void GetDefaultDegrees(int32_t& p, int32_t& r) override { p = 1, r = -1; }
  void SetPrimary(int32_t v) override { PrimaryDegree = v; }
  void SetReference(int32_t v) override { ReferenceDegree = v; }
  void ClearPrimary() override { PrimaryDegree = -1; }
  void ClearReference() override { ReferenceDegree = -1; }
  bool HasPrimary() override { return PrimaryDegree == 1 && !Pivots.empty(); }
  bool HasReference() override { return false; }
  int32_t GetFirstDegree() override { return 1; }
  int32_t GetLastDegree() override { return 1; }
  int32_t GetLastPivotIndex(int32_t degree) override {
    return degree == 1 && !Pivots.empty() ? int32_t(Pivots.size()) : -1;
  }
  void GetPivot(int32_t degree, int32_t index, TPivotRef& ref) override {
    if (degree != 1 || index < 1 || index > int32_t(Pivots.size()))
      throw std::out_of_range("no such pivot");
    const PivotAt& p = Pivots[size_t(index - 1)];
    ref.BarNo = p.Bar;
    ref.Bar.Number = p.Bar;
    ref.Bar.Date = p.Date != 0 ? p.Date : p.Bar;
    ref.Kind = p.Kind;
    ref.PriceType = p.Kind;
    ref.Price = p.Price;
  }
};

}  // namespace vx::test
