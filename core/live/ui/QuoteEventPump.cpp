/*
 * Gives each attached client a number and puts only that number into the events posted from other
 * threads. One QObject receives them on its own thread, looks the number up and has the client
 * dispatch its queue. The table has no lock, so attaching, detaching and dispatching must all
 * happen on that thread.
 */
#include "core/live/ui/QuoteEventPump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <map>

#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

const QEvent::Type kDispatchEvent = QEvent::Type(QEvent::registerEventType());

class TDispatchEvent : public QEvent {
 public:
  explicit TDispatchEvent(int client) : QEvent(kDispatchEvent), Client(client) {}
  const int Client;
};

// Lives as long as the application; events may be posted to it from any thread.
class TPump : public QObject {
 public:
  using QObject::QObject;
  std::map<int, vx::quotes::IQuoteClient*> Clients;
  int NextId = 1;

  bool event(QEvent* e) override {
    if (e->type() != kDispatchEvent) return QObject::event(e);
    auto it = Clients.find(static_cast<TDispatchEvent*>(e)->Client);
    if (it != Clients.end()) it->second->DispatchEvents();
    return true;
  }
};

// The first call must come after the application object exists, since the pump becomes its child.
TPump& Pump() {
  static TPump* pump = new TPump(QCoreApplication::instance());
  return *pump;
}

}  // namespace

void AttachQuoteEventPump(vx::quotes::IQuoteClient& client) {
  TPump& pump = Pump();
  // Numbers are not reused, so a late event of a detached client cannot reach one attached
  // afterwards, even at the same address.
  const int id = pump.NextId++;
  pump.Clients[id] = &client;
  TPump* target = &pump;
  client.SetEventNotifier(
      [target, id] { QCoreApplication::postEvent(target, new TDispatchEvent(id)); });
  // Events queued before the pump was attached.
  QCoreApplication::postEvent(target, new TDispatchEvent(id));
}

void DetachQuoteEventPump(vx::quotes::IQuoteClient& client) {
  // Cleared before the table entry goes, so that the client stops posting first.
  client.SetEventNotifier({});
  auto& clients = Pump().Clients;
  for (auto it = clients.begin(); it != clients.end();)
    it = it->second == &client ? clients.erase(it) : std::next(it);
}

}  // namespace vx
