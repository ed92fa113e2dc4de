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
QEvent::Type EventOf(int message) { return QEvent::Type(QEvent::User + (message - kWmUser)); }
}  // namespace

std::unique_ptr<IChartBars> LoadLiveChart(vx::quotes::IQuoteClient& client, TLiveChartForm* form,
                                          const TLiveLoadRequest& r, int& error) {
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
  if (message == WM_LIVERELOAD || message == WM_LIVETICK)
    QCoreApplication::postEvent(this, new QEvent(EventOf(message)));
}

bool TLiveChartEvents::event(QEvent* e) {
  if (e->type() == EventOf(WM_LIVERELOAD)) {
    if (OnReload) OnReload();
    return true;
  }
  if (e->type() == EventOf(WM_LIVETICK)) {
    if (OnTick) OnTick();
    return true;
  }
  return QObject::event(e);
}

namespace {
// The record set's side of a chart window: its messages become the window's posted events.
class TWindowLiveForm : public QObject, public TLiveChartForm {
 public:
  TWindowLiveForm(QObject* window, QObject* parent) : QObject(parent), window_(window) {}
  void PostLiveMessage(int message) override {
    if (message == WM_LIVERELOAD) PostVxEvent(window_, evLiveReload);
    if (message == WM_LIVETICK) PostVxEvent(window_, evLiveTick);
  }

 private:
  QObject* window_;  // the pane's window: it outlives the pane and this child of it
};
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
  TConnectionStatusForm* form = services.QuoteStatus ? services.QuoteStatus->Form() : nullptr;
  return form ? QuoteClientAbsence(form->Client()) : "the quote service is not started";
}

void ConnectProgramLiveLoader(TVxChartBox& box, QObject* window) {
  auto* form = new TWindowLiveForm(window, &box);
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
  box.LiveLoader = [&client, events](const TLiveLoadRequest& r, int& error) {
    return LoadLiveChart(client, events, r, error);
  };
  box.LiveAbsence = [&client] { return QuoteClientAbsence(client); };
  events->OnReload = [&box] {
    if (!box.Chart) return;
    const int before = box.Chart->RealBarCount();
    const bool atEnd = box.View.LastBar >= before;
    if (!box.Reload()) return;
    const int added = box.Chart->RealBarCount() - before;
    if (atEnd && added > 0) box.View.SetRange(box.View.FirstBar + added, box.View.LastBar + added);
    box.AfterBarsChanged();
  };
  events->OnTick = [&box] {
    if (box.ReloadWithCount(1)) box.AfterBarsChanged();
  };
  return events;
}

}  // namespace vx
