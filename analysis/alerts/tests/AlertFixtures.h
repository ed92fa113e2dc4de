// A host that records what the alerts ask of the program, a quote client whose snapshots take
// scripted quotes, and a list over a temporary alerts folder.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/alerts/Alert.h"
#include "analysis/alerts/AlertHost.h"
#include "analysis/alerts/AlertList.h"
#include "analysis/alerts/AlertShared.h"
#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/chart/Bars.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/quotes/QuoteService.h"
#include "platform/testsupport/TempDir.h"

namespace vx::alerttest {

struct FakeClient;

struct FakeSnapshot : quotes::IQuoteSnapshot {
  explicit FakeSnapshot(FakeClient& c) : client(c) {}
  bool Subscribe(const std::string& symbol) override;
  void Unsubscribe() override { subscribed.clear(); }
  void Start() override { started = true; }
  void BeginRead() override { ++reads; }
  void EndRead() override { --reads; }
  void Pause() override { ++pauses; }
  void Resume() override { --pauses; }
  double Value(int field) const override;
  int64_t IntValue(int field) const override;
  std::string Text(int) const override { return {}; }
  std::string Title() const override { return subscribed; }
  int FieldType(int) const override { return 0; }
  void SetChangedFieldsHandler(ChangedFieldsHandler h) override { handler = std::move(h); }

  FakeClient& client;
  std::string subscribed;
  bool started = false;
  int reads = 0, pauses = 0;
  ChangedFieldsHandler handler;
};

struct FakeClient : quotes::IQuoteClient {
  bool Connect() override { return true; }
  void Disconnect() override {}
  void NextServer() override {}
  int Status() const override { return quotes::qsConnected; }
  std::string ServerName() const override { return "fake"; }
  double ResponseTime() override { return 0; }
  void SetEvents(Events) override {}
  std::unique_ptr<quotes::IRecordSet> CreateRecordSet() override { return nullptr; }
  std::unique_ptr<quotes::IQuoteSnapshot> CreateSnapshot() override {
    auto s = std::make_unique<FakeSnapshot>(*this);
    snapshots.push_back(s.get());
    return s;
  }
  int DispatchEvents() override { return 0; }
  void SetEventNotifier(std::function<void()>) override {}

  // A quote of the symbol: fields 0-3 and the stamp; every snapshot of it hears of it.
  void Quote(const std::string& symbol, double open, double high, double low, double last,
             int64_t stamp);

  int failuresLeft = 0;         // the next subscriptions that fail
  std::set<int> failingCalls;   // 1-based numbers of subscription calls that fail
  int calls = 0;
  std::map<std::string, std::map<int, double>> quotes;
  std::vector<FakeSnapshot*> snapshots;
};

// The set-up dialog as a script: what it is filled with, and what it answers.
struct FakeForm : IAlertSetupForm {
  void SetTemplate(const std::string& t) override { tmpl = t; }
  std::string GetTemplate() const override { return tmpl; }
  std::string GetFormula() const override { return formula; }
  std::string GetDescription() const override { return description; }
  void SetComment(const std::string& t) override { comment = t; }
  std::string GetComment() const override { return comment; }
  void SetCaption(const std::string& t) override { caption = t; }
  void SelectSound(const std::string& name) override { sound = name; }
  std::string GetSound() const override { return sound; }
  void ShowAsTriggered(const std::string& s) override {
    triggeredLook = true;
    scenario = s;
  }
  void ShowWithFixedFormula() override { fixedLook = true; }
  bool ShowModal() override { return ok; }
  void Open(std::function<void(bool)> d) override { done = std::move(d); }

  std::string tmpl, formula, description, comment, caption, sound, scenario;
  bool triggeredLook = false, fixedLook = false, ok = true;
  std::function<void(bool)> done;
};

struct RecordingHost : IAlertHost {
  bool IsChartOpen(const std::string& s, const std::string& i) const override {
    return openCharts.count(s + "," + i) > 0;
  }
  bool IsWindowIdOpen(const std::string& id) const override { return openIds.count(id) > 0; }
  void ActivateWindowById(const std::string& id) override { activated.push_back(id); }
  void RefreshAlertViews() override { ++refreshes; }
  bool PopUpAlerts() const override { return popUp; }
  void FlashAlertButton() override { ++flashes; }
  void PlaySound(const std::string& path) override { sounds.push_back(path); }
  std::unique_ptr<IAlertSetupForm> CreateSetupForm() override;
  void ShowMessageLater(const std::string& text) override { messages.push_back(text); }
  void Post(std::function<void()> call) override { posted.push_back(std::move(call)); }
  quotes::IQuoteClient* QuoteClient() override { return client.get(); }
  // Runs the queued calls, also those they queue.
  void RunPosted() {
    while (!posted.empty()) {
      auto call = std::move(posted.front());
      posted.pop_front();
      call();
    }
  }

  std::set<std::string> openCharts, openIds;
  std::vector<std::string> activated, sounds, messages;
  int refreshes = 0, flashes = 0;
  bool popUp = false;
  std::deque<std::function<void()>> posted;
  std::unique_ptr<FakeClient> client = std::make_unique<FakeClient>();
  // The forms made, in order (kept while the host lives), and how the next ones answer.
  std::vector<std::unique_ptr<FakeForm>> made;
  std::vector<FakeForm*> forms;
  std::function<void(FakeForm&)> scriptForm;
};

// A list over alerts.vx in a fresh folder, the shared objects made on 3/15/2024, no formula
// files; the prompt records the messages shown.
struct AlertWorld {
  TScriptedPrompt prompt;
  TempDir dir;
  RecordingHost host;
  std::unique_ptr<TAlertShared> shared;
  std::unique_ptr<TAlertList> list;

  AlertWorld();
  std::string File() const { return dir / "alerts.vx"; }
  // A new list over the same file (the old one goes first).
  TAlertList& Reopen(bool subscribe = true);
  TAlert* Add(int kind, const std::string& symbol, const std::string& formula,
              const std::string& interval = "Daily", bool live = false);
};

TBar BarOf(double date, float open, float high, float low, float close);

}  // namespace vx::alerttest
