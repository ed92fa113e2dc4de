// Registration with the quote collector, an outside program: at the first show the main window
// registers for its file and record updates, at its end it unregisters from the file updates
// only. A collector that is not running means no registration and no message.
#pragma once

#include <set>
#include <string>

namespace vx {

extern const char* const kCollectorRegisterFile;    // "QCOLLECTOR_REGISTER_FOR_FILE_UPDATES"
extern const char* const kCollectorRegisterRecord;  // "QCOLLECTOR_REGISTER_FOR_RECORD_UPDATES"
extern const char* const kCollectorUnregisterFile;  // "QCOLLECTOR_UNREGISTER_FOR_FILE_UPDATES"
extern const char* const kCollectorFileUpdate;      // "QCOLLECTOR_FILE_UPDATE"
extern const char* const kCollectorRecordUpdate;    // "QCOLLECTOR_RECORD_UPDATE"

// How the main window reaches the collector.
class IQuoteCollectorLink {
 public:
  virtual ~IQuoteCollectorLink() = default;
  // A collector is running.
  virtual bool CollectorExists() = 0;
  // Sends a message with the main window's address; the collector's answer (0 when none came).
  virtual long Send(const std::string& message) = 0;
};

class TQuoteCollectorRegistration {
 public:
  // At the first show of the main window.
  void Register(IQuoteCollectorLink& link);
  // At the main window's end, when registered.
  void Unregister(IQuoteCollectorLink& link);
  bool Registered() const { return registered_; }
  // The update messages registered after a positive answer (the main window acts on neither).
  const std::set<std::string>& UpdateMessages() const { return updates_; }

 private:
  bool registered_ = false;
  std::set<std::string> updates_;
};

}  // namespace vx
