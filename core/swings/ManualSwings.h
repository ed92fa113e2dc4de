// The swings of a chart kept in saved swing files: degree 1 ("Primary") shows one file and
// degree 2 ("Reference") another. Files are loaded (and extended over the bars that arrived
// since), built with a swing finder, edited pivot by pivot and stored under names.
#pragma once

#include <memory>
#include <string>

#include "core/swings/SwingFile.h"
#include "core/swings/SwingsManager.h"

namespace vx {

class TManualSwings : public TSwingsManager {
 public:
  TManualSwings(TSwingsPane* pane, vx::TVxState* state,
                const TServices& services);
  ~TManualSwings() override;

  // Loads a stored file into the degree, extended to the loaded bars, its pivots outside them
  // kept aside for the next save. SwingsNo 0 leaves the degree as it is; a file that cannot be
  // loaded shows "Error loading primary swings" (or reference) and leaves the degree without a
  // file, as does a manager without a chart.
  void LoadPrimary(int32_t swingsNo);
  void LoadReference(int32_t swingsNo);
  void ClosePrimary();
  void CloseReference();
  // Whether building with the parameters would give another file than the loaded one.
  bool ParamsDiffer(bool isPrimary, const TSwingParams& params);
  // Asks for the update rule in the program's swing-update window; false on Cancel, without a
  // pane or window, or when the manager goes away or the program quits meanwhile.
  bool AskUpdateRule(int32_t& minBars, double& percent);
  // A file needs an update rule before it is stored: true when it has one or one was given.
  bool EnsureUpdateRule(TSwings& swings);
  void UpdateDialogOk();
  void UpdateDialogCancel();

  TSwings* PrimaryFile() const { return PrimarySwings.get(); }
  TSwings* ReferenceFile() const { return ReferenceSwings.get(); }

  void InitDegrees() override;
  std::string GetDegreeName(int32_t degree) override;
  int32_t GetUpdateMinBars(int32_t degree) override;
  void SetUpdateMinBars(int32_t degree, int32_t value) override;
  double GetUpdatePercent(int32_t degree) override;
  void SetUpdatePercent(int32_t degree, double value) override;
  int32_t GetPrimaryId() override { return PrimarySwings ? PrimaryId : 0; }
  int32_t GetReferenceId() override { return ReferenceSwings ? ReferenceId : 0; }
  void GetDefaultDegrees(int32_t& primary, int32_t& reference) override;
  int32_t GetPrimaryMinBars() override;
  int32_t GetReferenceMinBars() override;
  double GetPrimarySwingPercent() override;
  double GetReferenceSwingPercent() override;
  bool GetPrimaryUseCloses() override;
  bool GetReferenceUseCloses() override;
  bool IsATRDegree(int32_t degree) override;
  int32_t GetMinBars(int32_t degree) override;
  int32_t GetATRLength(int32_t degree) override;
  double GetATRFactor(int32_t degree) override;
  bool ConfirmUpdateRule(bool isPrimary) override;
  // A side whose swings were never stored has no file to name: it is written as no swings.
  void WriteXml(pugi::xml_node& node) override;
  void ReadXml(const pugi::xml_node& element) override;
  TSwingsKind GetKind() const override { return skManual; }
  void SetPrimary(int32_t swingsNo) override;
  void SetReference(int32_t swingsNo) override;
  void SetSwings(int32_t which, int32_t value) override;
  void ClearPrimary() override;
  void ClearReference() override;
  void UpdateSwings() override;
  void TrimPivots(double fromDate, double toDate) override;
  char GetPeriodicity(int32_t degree) override;
  bool HasPrimary() override { return PrimarySwings != nullptr; }
  bool HasReference() override { return ReferenceSwings != nullptr; }
  bool IsPrimaryModified() override;
  bool IsReferenceModified() override;
  void ClearModified() override;
  int32_t GetFirstDegree() override { return 1; }
  int32_t GetLastDegree() override { return 2; }
  int32_t GetLastPivotIndex(int32_t degree) override;
  void GetPivot(int32_t degree, int32_t index, TPivotRef& ref) override;
  bool PrimaryHasChanges() override { return IsPrimaryModified(); }
  bool ReferenceHasChanges() override { return IsReferenceModified(); }
  void LoadScenario(int32_t scenarioNo, int32_t primaryId, int32_t referenceId) override;
  int32_t SavePrimaryAs(const std::string& name) override;
  int32_t SaveReferenceAs(const std::string& name) override;
  void SavePrimary() override;
  void SaveReference() override;
  bool IsPrimarySaved() override;
  bool IsReferenceSaved() override;
  void BuildSwings(int32_t chartNo, char periodicity, bool isPrimary,
                   const TSwingParams& params) override;
  void EditPivot(char command, bool isPrimary, const TBar& bar) override;
  bool LoadSwingsCopy(bool isPrimary, int32_t swingsNo) override;
  void TogglePivot(bool isPrimary, const TBar& bar, float price) override;

  int32_t PrimaryId = 0, ReferenceId = 0;
  bool UpdateDone = false, UpdateAccepted = false, UpdateCancelled = false;

 protected:
  void ChartChanged() override;
  const TSwings* DegreeFile(int32_t degree) override { return FileOf(degree); }

 private:
  // The file shown in the degree; nullptr when none.
  TSwings* FileOf(int32_t degree) const;
  void Load(bool isPrimary, int32_t swingsNo);
  // Why a side was not loaded: Failed false when its file loaded (or none was asked for);
  // NoFile when the number names no stored swing file; else the reason in Why.
  struct TLoadFailure {
    bool Failed = false, NoFile = false;
    std::string Why;
  };
  // Load without a message.
  TLoadFailure TryLoad(bool isPrimary, int32_t swingsNo);
  int32_t SaveSideAs(bool isPrimary, const std::string& name);
  void SaveSide(bool isPrimary);
  // A file just stored takes the pivots a load of it gives (its update rule's extension).
  void ExtendAsLoaded(TSwings& file);

  std::unique_ptr<TSwings> PrimarySwings, ReferenceSwings;
  // Shared with a wait in AskUpdateRule: false once the manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool waiting_ = false;
};

}  // namespace vx
