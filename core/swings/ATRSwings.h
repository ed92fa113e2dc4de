// Automatic swings in several degrees: degree n is the ATR finder's zigzag over the chart with
// the degree's own minimum bars and ATR multiple and an ATR length common to all degrees. The
// degrees are rebuilt from the bars whenever the chart changes; their settings live in VX.INI
// [AutoATR], named sets of them (scenarios) in AutoSwings.cds.
#pragma once

#include <memory>
#include <vector>

#include "core/settings/RootLayout.h"
#include "core/swings/SwingFile.h"
#include "core/swings/SwingsManager.h"

namespace vx {

// The most degrees a manager holds (AutoSwings.cds has fields for as many).
constexpr int32_t kMaxATRDegrees = AutoSwingsMaxDegrees;

class TATRSwings : public TSwingsManager {
 public:
  TATRSwings(TSwingsPane* pane, vx::TVxState* state,
             const TServices& services);
  ~TATRSwings() override;

  void ClearDegreeSwings();
  void BuildDegree(int32_t degree);
  // One file per degree of the degree table, built from the bars.
  void BuildAllDegrees();
  TSwings* GetDegreeSwings(int32_t degree);
  // Stores the degree as a swing file of the chart (a new one unless ReplaceExisting); its
  // SwingsNo, or -1 when refused.
  int32_t SaveDegreeAs(int32_t degree, const std::string& name, bool replaceExisting = true);

  void InitDegrees() override { LoadSettings(); }
  std::string GetDegreeName(int32_t degree) override;
  void SetUpdateMinBars(int32_t degree, int32_t value) override;
  void SetUpdatePercent(int32_t degree, double value) override;
  int32_t GetPrimaryId() override { return -1; }
  int32_t GetReferenceId() override { return -1; }
  void GetDefaultDegrees(int32_t&, int32_t&) override {}
  bool IsATRDegree(int32_t) override { return true; }
  int32_t GetMinBars(int32_t degree) override;
  int32_t GetATRLength(int32_t degree) override;
  double GetATRFactor(int32_t degree) override;
  void SetMinBars(int32_t degree, int32_t value) override;
  void SetATRLength(int32_t degree, int32_t value) override;
  void SetATRFactor(int32_t degree, double value) override;
  void WriteXml(pugi::xml_node& node) override;
  void ReadXml(const pugi::xml_node& element) override;
  TSwingsKind GetKind() const override { return skATR; }
  // The primary (reference) degree; a present reference always lies above the primary.
  void SetPrimary(int32_t value) override;
  void SetReference(int32_t value) override;
  void SetSwings(int32_t which, int32_t value) override;
  void ClearPrimary() override { PrimaryDegree = -1; }
  void ClearReference() override { ReferenceDegree = -1; }
  void UpdateSwings() override { BuildAllDegrees(); }
  void TrimPivots(double fromDate, double toDate) override;
  char GetPeriodicity(int32_t degree) override;
  bool HasPrimary() override { return DegreeHasPivots(PrimaryDegree); }
  bool HasReference() override { return DegreeHasPivots(ReferenceDegree); }
  int32_t GetFirstDegree() override { return 1; }
  int32_t GetLastDegree() override { return int32_t(DegreeSwings.size()); }
  int32_t GetLastPivotIndex(int32_t degree) override;
  void GetPivot(int32_t degree, int32_t index, TPivotRef& ref) override;
  void SaveScenario(int32_t scenarioNo) override;
  void LoadScenario(int32_t scenarioNo, int32_t primaryId, int32_t referenceId) override;
  int32_t SavePrimaryAs(const std::string& name) override;
  int32_t SaveReferenceAs(const std::string& name) override;
  int32_t SaveTemporaryFile(bool isPrimary, const std::string& name) override;
  void SaveSettings() override;
  void LoadSettings() override;

 protected:
  const TSwings* DegreeFile(int32_t degree) override { return GetDegreeSwings(degree); }

 private:
  bool DegreeHasPivots(int32_t degree);
  int32_t SaveAsPlainFile(int32_t degree, const std::string& name, bool replaceExisting = true);
  // Degree n's settings as the settings file, the element and the scenarios give them.
  void SetDegreeTable(int32_t count, int32_t atrLength);
  void FillDegree(int32_t degree, bool selected, int32_t minBars, double factor);

  std::vector<std::unique_ptr<TSwings>> DegreeSwings;  // element n - 1 holds degree n
};

}  // namespace vx
