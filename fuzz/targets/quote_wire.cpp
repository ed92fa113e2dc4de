// What a quote server sends, as the client reads it on its own thread: every line is taken into
// the stores or queued as an event, and whatever the stores then hold reads back without fault.
// The server first answers the client's greeting, its opening of record set 1 and its request 1
// (so that the input's history lines belong to a request), then sends the input.
#include <chrono>
#include <string>

#include "fuzz/QuoteInputServer.h"
#include "platform/quotes/QuoteService.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Serves every input until the process ends (never destroyed: its thread waits on it).
  static vxfuzz::QuoteInputServer* const server = new vxfuzz::QuoteInputServer;
  server->Begin(std::string(reinterpret_cast<const char*>(data), size));
  auto client = vx::quotes::CreateSocketQuoteClient(server->Address());
  bool ended = false;
  vxfuzz::EventWaiter waiter;
  vx::quotes::IQuoteClient::Events events;
  events.Disconnected = [&] { ended = true; };
  client->SetEvents(events);
  client->SetEventNotifier([&] { waiter.Notify(); });
  // Ids 1 and 2: the record set and the snapshot the input's lines may name.
  auto set = client->CreateRecordSet();
  auto snapshot = client->CreateSnapshot();
  set->SetChangeHandler([](vx::quotes::IRecordSet&, int, int, int) {});
  snapshot->SetChangedFieldsHandler([](vx::quotes::IQuoteSnapshot&) {});
  if (client->Connect() && set->Open("ES,5") && set->RequestRecords(1000, 0) > 0) {
    const auto until = vxfuzz::Clock::now() + std::chrono::seconds(5);
    while (!ended && waiter.Wait(until)) client->DispatchEvents();
    int first, last;
    set->RecordRange(first, last);
    for (int r = first; r <= last && r - first < 1000; ++r) {
      double v;
      vx::quotes::TRecordTime t;
      for (int f = -1; f < 8; ++f) set->FieldValue(r, f, v);
      set->RecordTime(r, true, t);
    }
    set->NameText(0);
    set->NameText(-1);
    for (int f = -1; f <= vx::quotes::kQuoteFieldCount; ++f) {
      snapshot->Value(f);
      snapshot->IntValue(f);
      snapshot->Text(f);
      snapshot->FieldType(f);
    }
    snapshot->Title();
    client->ServerName();
  }
  server->End();
  return 0;
}
