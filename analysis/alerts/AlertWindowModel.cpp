/*
 * Turns the alerts of a list into grouped rows for a window and carries the window's commands back
 * to that list. Rows are copies that hold an id, so a command given an id looks its alert up
 * again; when the alert has gone it returns false, 0 or an empty text, or does nothing. The list
 * is only referenced and must outlive the model.
 */
#include "analysis/alerts/AlertWindowModel.h"

#include "analysis/alerts/Alert.h"
#include "analysis/alerts/AlertList.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace {

TAlertWindowRow RowOf(const TAlert& a) {
  TAlertWindowRow r;
  r.Id = a.Id;
  r.Comment = a.Comment;
  r.Description = a.UserFormula;
  r.Triggered = a.TriggerTimeText();
  r.Formula = a.Formula;
  r.Connected = a.Connected;
  r.Error = a.HasError();
  return r;
}

}  // namespace

// A live full-chart alert on ES at interval 5 gives "ES:5"; when not live it gives "ES".
std::string AlertGroupKey(const TAlert& alert) {
  return alert.IsFullChart() && alert.Live ? alert.Symbol + ":" + alert.Interval : alert.Symbol;
}

std::vector<TAlertWindowGroup> TAlertWindowModel::Groups() const {
  std::vector<TAlertWindowGroup> groups;
  for (int i = 0; i < list_.Count(); ++i) {
    const TAlert& a = *list_.Item(i);
    const std::string key = AlertGroupKey(a);
    const bool full = a.IsFullChart();
    TAlertWindowGroup* group = nullptr;
    // A full-chart alert that is not live can share its key with a bar alert, so the sort must
    // match too. During this loop State only marks the sort.
    for (TAlertWindowGroup& g : groups)
      if (SameTextAscii(g.Key, key) && (g.State != 0) == full) {
        group = &g;
        break;
      }
    if (!group) {
      groups.push_back({key, full ? 1 : 0, {}});
      // Taken after push_back, which may move the groups in memory.
      group = &groups.back();
    }
    group->Alerts.push_back(RowOf(a));
  }
  // Each marker becomes the real state, read from the group's first alert.
  for (TAlertWindowGroup& g : groups)
    if (g.State != 0) g.State = GroupState(g.Alerts.front().Id);
  return groups;
}

// 0 when the alert is gone or not full-chart, 1 with its chart open, 2 without.
int TAlertWindowModel::GroupState(uint64_t firstAlert) const {
  const TAlert* a = list_.FindById(firstAlert);
  if (!a || !a->IsFullChart()) return 0;
  return a->IsChartOpen() ? 1 : 2;
}

bool TAlertWindowModel::Exists(uint64_t id) const { return list_.FindById(id) != nullptr; }

std::string TAlertWindowModel::Description(uint64_t id) const {
  const TAlert* a = list_.FindById(id);
  return a ? a->UserFormula : std::string();
}

int TAlertWindowModel::Count() const { return list_.Count(); }
bool TAlertWindowModel::AnyTriggered() const { return list_.AnyTriggered(); }

bool TAlertWindowModel::Edit(uint64_t id) {
  TAlert* a = list_.FindById(id);
  return a && list_.EditAlert(a);
}

void TAlertWindowModel::Delete(uint64_t id) {
  if (TAlert* a = list_.FindById(id)) list_.Delete(a);
}

void TAlertWindowModel::DeleteTriggered() { list_.DeleteTriggered(); }
void TAlertWindowModel::DeleteAll() { list_.DeleteAll(); }

// The new alert takes its kind and condition from the copied one, and its symbol, interval, live
// flag, scenario and comment from the target.
bool TAlertWindowModel::Paste(uint64_t copied, uint64_t target) {
  const TAlert* from = list_.FindById(copied);
  const TAlert* to = list_.FindById(target);
  if (!from || !to) return false;
  TAlertValues v;
  v.SyntaxFormula = from->SyntaxFormula;
  v.Formula = from->Formula;
  v.UserFormula = from->UserFormula;
  v.Symbol = to->Symbol;
  v.Interval = to->Interval;
  v.Live = to->Live;
  v.Scenario = to->Scenario;
  v.Comment = to->Comment;
  return list_.AddAlert(from->Kind(), v, true, false) != nullptr;
}

bool TAlertWindowModel::CanShowChart(uint64_t id) const {
  const TAlert* a = list_.FindById(id);
  return a && a->HasScenario() && a->IsScenarioOpen();
}

void TAlertWindowModel::ShowChart(uint64_t id) {
  if (TAlert* a = list_.FindById(id)) a->ShowScenario();
}

void TAlertWindowModel::Resubscribe() { list_.Resubscribe(); }

}  // namespace vx
