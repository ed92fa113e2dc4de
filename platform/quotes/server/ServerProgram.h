// The quote server as a program: the data file loaded, the port taken and told, the signals
// that end it, and the serving.
#pragma once

#include <string>

#include "platform/quotes/server/DataFile.h"

namespace vx::quotes {

struct TServeOptions {
  int Port = 7495;   // 0: a free port the system picks
  int PaceMs = -1;   // the replay pace in place of the data file's (0: no replay)
  std::string PortFile;  // written with the port taken, when given
  std::string DataFile;
};

// Serves until "quit" or SIGTERM / SIGINT; messages go to standard error, "vxquoted: listening
// on 127.0.0.1:PORT" to standard output. Exit status: 0, or 1 when it cannot start.
int RunQuoteServer(const TServeOptions& options, const THistoryReader& readHistory);

}  // namespace vx::quotes
