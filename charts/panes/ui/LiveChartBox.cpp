/*
 * Loads live charts from a quote client and carries the chart's reload and tick messages to the
 * pane. TLiveChartEvents turns the messages into queued Qt events and calls OnReload or OnTick
 * when they are handled. ConnectProgramLiveLoader looks up the program's client at each load and
 * passes the events on to the chart window; ConnectLiveLoader is bound to one given client and
 * updates the pane itself.
 */
#include "charts/panes/ui/LiveChartBox.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/live/ConnectionStatus.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/Services.h"
#include "core/ui/VxEvents.h"
#include "objects/view/ChartLoad.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {
constexpr int kWmUser = 1024;
// Message numbers are counted from 1024 and Qt's own event types from QEvent::User, so 1025
// becomes User + 1.
QEvent::Type EventOf(int message) { return QEvent::Type(QEvent::User + (message - kWmUser)); }
}  // namespace

std::unique_ptr<IChartBars> LoadLiveChart(vx::quotes::IQuoteClient& client, TLiveChartForm* form,
                                          const TLiveLoadRequest& r, int& error) {
  // A blank or zero chart type means none was given, and the letter is then derived from the
  // interval.
  const char letter =
      r.ChartType == ' ' || r.ChartType == 0 ? LivePeriodicityOf(r.Interval) : r.ChartType;
  int32_t status = -1;
  auto chart = std::make_unique<TChartLiveQuoteCom>(client, r.Symbol, r.Interval, r.AllSessions,
                                                    r.BarCount, letter, form, status,
                                                    r.LiveBarCount);
  error = status;
  if (status != 0) return nullptr;
  return std::make_unique<TChartBars>(std::move(chart));
}

void TLiveChartEvents::PostLiveMessage(int message) {
  if (message != WM_LIVERELOAD && message != WM_LIVETICK) return;
  // One of each waits at a time: its handler reads whatever came meanwhile, so a server that
  // pushes faster than the window handles leaves one reload waiting, never a queue of them.
  bool& waiting = message == WM_LIVERELOAD ? reloadWaiting_ : tickWaiting_;
  if (waiting) return;
  waiting = true;
  QCoreApplication::postEvent(this, new QEvent(EventOf(message)));
}

bool TLiveChartEvents::event(QEvent* e) {
  if (e->type() == EventOf(WM_LIVERELOAD)) {
    // Cleared before the handler runs, so a message that comes in during it queues a new event
    // instead of being dropped.
    reloadWaiting_ = false;
    if (OnReload) OnReload();
    return true;
  }
  if (e->type() == EventOf(WM_LIVETICK)) {
    tickWaiting_ = false;
    if (OnTick) OnTick();
    return true;
  }
  return QObject::event(e);
}

namespace {
// The chart window handles the event now, as its own.
void SendVxEvent(QObject* window, TVxEventType type) {
  // sendEvent returns only after the window has handled the event, which is why it may live on the
  // stack; postEvent above needs one from the heap, which Qt deletes.
  QEvent event(static_cast<QEvent::Type>(type));
  QCoreApplication::sendEvent(window, &event);
}
}  // namespace

vx::quotes::IQuoteClient* ProgramQuoteClient(const TServices& services) {
  TConnectionStatusForm* form = EnsureQuoteStatus(services);
  return form ? &form->Client() : nullptr;
}

std::string QuoteClientAbsence(vx::quotes::IQuoteClient& client) {
  const int status = client.Status();
  if (IsConnectedStatus(status)) return {};
  return "no quote server is connected at " + client.ServerName() + " (" + StatusToText(status) +
         ")";
}

std::string QuoteServiceAbsence(const TServices& services) {
  // Asks only for a form that is already there, where ProgramQuoteClient goes through
  // EnsureQuoteStatus.
  TConnectionStatusForm* form = services.QuoteStatus ? services.QuoteStatus->Form() : nullptr;
  return form ? QuoteClientAbsence(form->Client()) : "the quote service is not started";
}

void ConnectProgramLiveLoader(TVxChartBox& box, QObject* window) {
  // The pane's window outlives the pane and this child of it.
  auto* form = new TLiveChartEvents(&box);
  form->OnReload = [window] { SendVxEvent(window, evLiveReload); };
  form->OnTick = [window] { SendVxEvent(window, evLiveTick); };
  box.LiveLoader = [form, &box](const TLiveLoadRequest& r,
                                int& error) -> std::unique_ptr<IChartBars> {
    vx::quotes::IQuoteClient* client = ProgramQuoteClient(box.Services());
    if (!client) {
      error = -1;
      return nullptr;
    }
    return LoadLiveChart(*client, form, r, error);
  };
  box.LiveAbsence = [&box] { return QuoteServiceAbsence(box.Services()); };
}

TLiveChartEvents* ConnectLiveLoader(TVxChartBox& box, vx::quotes::IQuoteClient& client) {
  auto* events = new TLiveChartEvents(&box);
  // The client is held by reference and must outlive the loader and LiveAbsence below.
  box.LiveLoader = [&client, events](const TLiveLoadRequest& r, int& error) {
    return LoadLiveChart(client, events, r, error);
  };
  box.LiveAbsence = [&client] { return QuoteClientAbsence(client); };
  events->OnReload = [&box] {
    if (!box.Chart) return;
    const int before = box.Chart->RealBarCount();
    // Both values are taken before Reload changes the bars. A view reaching the last bar follows
    // the new ones: with 500 bars and a view of 401 to 500, three added bars give 404 to 503. A
    // view further back keeps its bar numbers, as does any view when no bars were added.
    const bool atEnd = box.View.LastBar >= before;
    if (!box.Reload()) return;
    const int added = box.Chart->RealBarCount() - before;
    if (atEnd && added > 0) box.View.SetRange(box.View.FirstBar + added, box.View.LastBar + added);
    box.AfterBarsChanged();
  };
  events->OnTick = [&box] {
    // Unlike a reload, a tick leaves the view's range alone here, and a failed one skips
    // AfterBarsChanged.
    if (box.ReloadWithCount(1)) box.AfterBarsChanged();
  };
  return events;
}

}  // namespace vx
