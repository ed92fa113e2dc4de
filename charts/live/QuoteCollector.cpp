/*
 * Registers for two kinds of updates over a link and remembers which were accepted. Register has
 * to come before Unregister, which otherwise does nothing.
 */
#include "charts/live/QuoteCollector.h"

namespace vx {

const char* const kCollectorRegisterFile = "QCOLLECTOR_REGISTER_FOR_FILE_UPDATES";
const char* const kCollectorRegisterRecord = "QCOLLECTOR_REGISTER_FOR_RECORD_UPDATES";
const char* const kCollectorUnregisterFile = "QCOLLECTOR_UNREGISTER_FOR_FILE_UPDATES";
const char* const kCollectorFileUpdate = "QCOLLECTOR_FILE_UPDATE";
const char* const kCollectorRecordUpdate = "QCOLLECTOR_RECORD_UPDATE";

void TQuoteCollectorRegistration::Register(IQuoteCollectorLink& link) {
  if (!link.CollectorExists()) return;
  // Zero or a negative answer leaves the update message out of the set.
  if (link.Send(kCollectorRegisterFile) > 0) updates_.insert(kCollectorFileUpdate);
  if (link.Send(kCollectorRegisterRecord) > 0) updates_.insert(kCollectorRecordUpdate);
  // Set even when both answers were refusals, so Unregister still sends its message.
  registered_ = true;
}

void TQuoteCollectorRegistration::Unregister(IQuoteCollectorLink& link) {
  if (!registered_) return;
  // No unregistering from the record updates is sent.
  if (link.CollectorExists()) link.Send(kCollectorUnregisterFile);
  registered_ = false;
}

}  // namespace vx
