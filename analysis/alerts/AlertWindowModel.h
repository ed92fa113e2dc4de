// The alert window's view of an alert list: the alerts grouped by symbol (live full-chart alerts
// by symbol and interval) with the state of each group, and the window's commands by alert id.
#pragma once

#include "core/services/AlertListService.h"

namespace vx {

class TAlert;
class TAlertList;

// The group key of an alert: its symbol, for a live full-chart alert symbol + ":" + interval.
std::string AlertGroupKey(const TAlert& alert);

class TAlertWindowModel : public IAlertWindowModel {
 public:
  explicit TAlertWindowModel(TAlertList& list) : list_(list) {}

  // In list order, each alert joins the first group whose key is its own (case ignored) and
  // whose sort is its own (full-chart or not); a new group comes last.
  std::vector<TAlertWindowGroup> Groups() const override;
  int GroupState(uint64_t firstAlert) const override;
  bool Exists(uint64_t id) const override;
  std::string Description(uint64_t id) const override;
  int Count() const override;
  bool AnyTriggered() const override;
  bool Edit(uint64_t id) override;
  void Delete(uint64_t id) override;
  void DeleteTriggered() override;
  void DeleteAll() override;
  bool Paste(uint64_t copied, uint64_t target) override;
  bool CanShowChart(uint64_t id) const override;
  void ShowChart(uint64_t id) override;
  void Resubscribe() override;

 private:
  TAlertList& list_;
};

}  // namespace vx
