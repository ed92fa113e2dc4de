/*
 * Writes an update rule, made of minimum bars and percent, into the primary or reference swings
 * and has the manager save them. The setters do nothing when the swings concerned are absent.
 */
#include "core/swings/SwingSaver.h"

#include <optional>
#include <string>

#include "core/swings/SwingDialogs.h"
#include "core/swings/SwingsManager.h"

namespace vx {

void TSwingSaver::SetPrimaryUpdateMinBars(int32_t value) {
  if (m_.HasPrimary()) m_.SetUpdateMinBars(m_.PrimaryDegree, value);
}

void TSwingSaver::SetPrimaryUpdatePercent(double value) {
  if (m_.HasPrimary()) m_.SetUpdatePercent(m_.PrimaryDegree, value);
}

void TSwingSaver::SetReferenceUpdateMinBars(int32_t value) {
  if (m_.HasReference()) m_.SetUpdateMinBars(m_.ReferenceDegree, value);
}

void TSwingSaver::SetReferenceUpdatePercent(double value) {
  if (m_.HasReference()) m_.SetUpdatePercent(m_.ReferenceDegree, value);
}

// The rule is set before the save call, so the swings already carry it when the manager saves
// them.
int32_t TSwingSaver::SaveTemporary(bool isPrimary, int32_t updateMinBars, double updatePercent) {
  if (isPrimary) {
    SetPrimaryUpdateMinBars(updateMinBars);
    SetPrimaryUpdatePercent(updatePercent);
    return m_.SaveTemporaryFile(true, "tempPri");
  }
  SetReferenceUpdateMinBars(updateMinBars);
  SetReferenceUpdatePercent(updatePercent);
  return m_.SaveTemporaryFile(false, "tempRef");
}

// Returns -1 if the rule is not confirmed, no dialog is available or no name is given; otherwise
// the manager's save result is passed on.
int32_t TSwingSaver::SaveAsWithDialog(bool isPrimary) {
  if (!m_.ConfirmUpdateRule(isPrimary)) return -1;
  TSwingFileNameDialog* dialog = m_.Services().SwingFileName;
  if (!dialog) return -1;
  const std::optional<std::string> name =
      dialog->AskSwingFileName(m_.Chart ? m_.Chart->ChartNo : 0);
  if (!name) return -1;
  return isPrimary ? m_.SavePrimaryAs(*name) : m_.SaveReferenceAs(*name);
}

}  // namespace vx
