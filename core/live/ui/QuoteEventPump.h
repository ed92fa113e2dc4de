// Runs a quote client's events on the Qt main thread: when the client's queue fills, an event is
// posted to a pump object of the application, which has the client dispatch its queue.
#pragma once

namespace vx::quotes {
class IQuoteClient;
}

namespace vx {

// Call on the main thread. Detach before the client goes; a dispatch posted for a detached client
// finds nothing.
void AttachQuoteEventPump(vx::quotes::IQuoteClient& client);
void DetachQuoteEventPump(vx::quotes::IQuoteClient& client);

}  // namespace vx
