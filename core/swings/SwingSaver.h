// The update rule of the primary or reference side and the storing of that side as a swing
// file: under a temporary name, or under the name the user gives.
#pragma once

#include <cstdint>

namespace vx {

class TSwingsManager;

class TSwingSaver {
 public:
  explicit TSwingSaver(TSwingsManager& manager) : m_(manager) {}

  // Each only while the side has swings.
  void SetPrimaryUpdateMinBars(int32_t value);
  void SetPrimaryUpdatePercent(double value);
  void SetReferenceUpdateMinBars(int32_t value);
  void SetReferenceUpdatePercent(double value);
  // The update rule of the side, then the side stored as a new file "tempPri" ("tempRef");
  // its SwingsNo or -1.
  int32_t SaveTemporary(bool isPrimary, int32_t updateMinBars, double updatePercent);
  // The update rule, then the new-name dialog; the new SwingsNo or -1.
  int32_t SaveAsWithDialog(bool isPrimary);

 private:
  TSwingsManager& m_;
};

}  // namespace vx
