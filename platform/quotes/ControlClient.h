// The control program's side of the quote server: one control command sent, its answer awaited
// for a limited time, and every way that can fail told in words.
#pragma once

#include <string>
#include <vector>

namespace vx::quotes {

struct TControlAnswer {
  bool Answered = false;  // the server answered the command (CTLOK or CTLERR)
  bool Accepted = false;  // CTLOK
  std::string Text;       // the answer's text, or why there is none
};

// Sends "CTL" + Command to the server at Address ("host:port") and waits at most TimeoutMs for
// the answer, connecting included.
TControlAnswer SendControl(const std::string& address, const std::vector<std::string>& command,
                           int timeoutMs);

// The control program: prints the answer's text (to standard output; why there is none to
// standard error). Exit 0 when the command was accepted, 1 otherwise.
int RunControl(const std::string& address, const std::vector<std::string>& command,
               int timeoutMs);

}  // namespace vx::quotes
