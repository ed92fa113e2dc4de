/*
 * Drives alerts in tests without a quote server or real dialogs. A scripted quote is stored in the
 * client and then pushed to the handlers of the snapshots subscribed to its symbol, which read the
 * values back through the same client. Set-up dialogs are forwarding handles over forms the host
 * owns. The world ties one host, one set of shared objects and one alert list to a file in a
 * temporary folder.
 */
#include "analysis/alerts/tests/AlertFixtures.h"

#include "analysis/formulas/tests/FormulaFixtures.h"
#include "core/chart/Bars.h"
#include "platform/datetime/VxDateTime.h"

namespace vx::alerttest {

bool FakeSnapshot::Subscribe(const std::string& symbol) {
  // Counted before any failure is decided, so refused calls use up numbers too: with failingCalls
  // {2}, the second call fails and its retry after a third is call 4.
  const int call = ++client.calls;
  if (client.failuresLeft > 0) {
    --client.failuresLeft;
    return false;
  }
  if (client.failingCalls.count(call)) return false;
  subscribed = symbol;
  return true;
}

double FakeSnapshot::Value(int field) const {
  auto q = client.quotes.find(subscribed);
  if (q == client.quotes.end()) return 0;
  auto f = q->second.find(field);
  return f == q->second.end() ? 0 : f->second;
}

int64_t FakeSnapshot::IntValue(int field) const { return int64_t(Value(field)); }

void FakeClient::Quote(const std::string& symbol, double open, double high, double low,
                       double last, int64_t stamp) {
  // Stored before the handlers run, so they read the new values; a snapshot that subscribes later
  // finds them too.
  quotes[symbol] = {{quotes::qfOpen, open},
                    {quotes::qfHigh, high},
                    {quotes::qfLow, low},
                    {quotes::qfLast, last},
                    {quotes::qfTradeTime, double(stamp)}};
  // Walks a copy, since a handler that makes another snapshot would grow the vector under the
  // loop.
  for (FakeSnapshot* s : std::vector<FakeSnapshot*>(snapshots))
    if (s->subscribed == symbol && s->started && s->pauses == 0 && s->handler) s->handler(*s);
}

namespace {

// The dialog an alert holds and lets go: the form behind it stays with the host, so a test reads
// what a dialog was shown with after it has gone.
struct FormHandle : IAlertSetupForm {
  explicit FormHandle(FakeForm& f) : form(f) {}
  void SetTemplate(const std::string& t) override { form.SetTemplate(t); }
  std::string GetTemplate() const override { return form.GetTemplate(); }
  std::string GetFormula() const override { return form.GetFormula(); }
  std::string GetDescription() const override { return form.GetDescription(); }
  void SetComment(const std::string& t) override { form.SetComment(t); }
  std::string GetComment() const override { return form.GetComment(); }
  void SetCaption(const std::string& t) override { form.SetCaption(t); }
  void SelectSound(const std::string& name) override { form.SelectSound(name); }
  std::string GetSound() const override { return form.GetSound(); }
  void ShowAsTriggered(const std::string& s) override { form.ShowAsTriggered(s); }
  void ShowWithFixedFormula() override { form.ShowWithFixedFormula(); }
  bool ShowModal() override { return form.ShowModal(); }
  void Open(std::function<void(bool)> d) override { form.Open(std::move(d)); }
  // Owned by the host's made list, so the host must outlive the handle.
  FakeForm& form;
};

}  // namespace

std::unique_ptr<IAlertSetupForm> RecordingHost::CreateSetupForm() {
  made.push_back(std::make_unique<FakeForm>());
  FakeForm& form = *made.back();
  forms.push_back(&form);
  // Runs before the alert gets the form, so answers set here are in place when it is shown.
  if (scriptForm) scriptForm(form);
  return std::make_unique<FormHandle>(form);
}

AlertWorld::AlertWorld() {
  shared = std::make_unique<TAlertShared>(formulatest::NoDayStudies(), "",
                                          double(EncodeDate(2024, 3, 15)));
  list = std::make_unique<TAlertList>(host, *shared, File(), "/snd/", true);
}

TAlertList& AlertWorld::Reopen(bool subscribe) {
  // Assignment alone would build the new list while the old one still lived. Host and client carry
  // on, so subscription call numbers continue across a reopen.
  list.reset();
  list = std::make_unique<TAlertList>(host, *shared, File(), "/snd/", subscribe);
  return *list;
}

TAlert* AlertWorld::Add(int kind, const std::string& symbol, const std::string& formula,
                        const std::string& interval, bool live) {
  TAlertValues v;
  v.Symbol = symbol;
  v.Interval = interval;
  v.Live = live;
  v.Formula = formula;
  v.SyntaxFormula = formula;
  v.UserFormula = formula;
  // With an empty formula the list opens the set-up dialog even though none is asked for here.
  return list->AddAlert(kind, v, true, false);
}

TBar BarOf(double date, float open, float high, float low, float close) {
  TBar b;
  b.Date = date;
  b.Open = open;
  b.High = high;
  b.Low = low;
  b.Close = close;
  return b;
}

}  // namespace vx::alerttest
