// Live charts on the price pane: the loader the pane's LiveLoader hook takes, and the chart
// window's side of a live chart, where the record set's posted messages arrive as queued events.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "charts/panes/ui/VxChartBox.h"
#include "core/live/ChartLiveQuoteCom.h"

namespace vx::quotes {
class IQuoteClient;
}

namespace vx {

// The chart, or nullptr with the error (-1) when the record set did not open or brought no bars.
// A blank chart type takes the letter of the interval ('D', 'W', 'M', else 'I').
std::unique_ptr<IChartBars> LoadLiveChart(vx::quotes::IQuoteClient& client, TLiveChartForm* form,
                                          const TLiveLoadRequest& request, int& error);

// Takes WM_LIVERELOAD and WM_LIVETICK as posted events and runs their handlers when the event
// loop comes to them; a message posted while one of its kind waits is that one.
class TLiveChartEvents : public QObject, public TLiveChartForm {
 public:
  using QObject::QObject;
  void PostLiveMessage(int message) override;
  std::function<void()> OnReload, OnTick;

 protected:
  bool event(QEvent* event) override;

 private:
  bool reloadWaiting_ = false, tickWaiting_ = false;
};

// The program's quote service: the client of the services' connection-status window (made when
// needed); nullptr when the window cannot be made.
vx::quotes::IQuoteClient* ProgramQuoteClient(const TServices& services);
// Why no live chart can be had from the client now: that no quote server is connected at its
// address, with the connection's status; empty while it is connected.
std::string QuoteClientAbsence(vx::quotes::IQuoteClient& client);
// The same of the services' quote service, or that it was never started (nothing is made or
// shown to find out).
std::string QuoteServiceAbsence(const TServices& services);

// The chart window's live charts: the pane loads them from the quote service of its services, and
// the record set's messages are posted to Window as its live events (evLiveReload, evLiveTick);
// the pane's LiveAbsence asks that service.
void ConnectProgramLiveLoader(TVxChartBox& box, QObject* window);

// Gives the pane a loader of live charts from the client, whose messages reload the pane's
// chart (WM_LIVERELOAD, keeping the newest bar in view when it was) or take its last bar anew
// (WM_LIVETICK). The chart window sets its own handlers on the returned object.
TLiveChartEvents* ConnectLiveLoader(TVxChartBox& box, vx::quotes::IQuoteClient& client);

}  // namespace vx
