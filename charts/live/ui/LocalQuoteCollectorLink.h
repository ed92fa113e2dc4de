// The quote collector reached over the local socket "TQCollectorMain" of the user (in the user's
// runtime folder when there is one): each message is a line of its name and the main window's
// address, answered by a line holding a number. A collector of another user is not spoken to.
#pragma once

#include <QString>

#include "charts/live/QuoteCollector.h"

namespace vx {

// The collector's socket of the current user.
QString QuoteCollectorSocketName();

class TLocalQuoteCollectorLink : public IQuoteCollectorLink {
 public:
  // Address: how the collector reaches the main window (its own socket name).
  explicit TLocalQuoteCollectorLink(QString address, QString socketName = {});
  bool CollectorExists() override;
  long Send(const std::string& message) override;

 private:
  QString address_, socketName_;
};

}  // namespace vx
