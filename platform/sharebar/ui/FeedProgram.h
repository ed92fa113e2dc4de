// The feed program vxsharebar: one bar written into this user's record array and the main
// program told which record it was, on the main program's local socket.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sharebar/FeedBar.h"

namespace vx::sharebar {

struct TFeedOptions {
  uint32_t Kind = 2;
  bool Notify = true;
  std::string Socket;  // the main program's socket; the user's own when empty
  TFeedBarText Bar;
};

// Exit status: 0 when the main program took the bar (or is not to be told), 2 for a bar that is
// none (the reason on standard error), 1 when the record array cannot be had, 3 when no program
// listens (or the user's socket folder cannot be used), 4 when the socket is held by a process
// of another user (which is told nothing), 5 when the main program listens but the bar did not
// reach it: it took no connection, refused the notice for want of room, kept it waiting past the
// feed program's patience, or hung up.
int RunFeedProgram(const TFeedOptions& options);

}  // namespace vx::sharebar
