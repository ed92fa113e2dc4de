/*
 * Sends one control command to a quote server over TCP and turns what comes back, or the failure
 * to get it, into a TControlAnswer. SendControl parses the address, connects, checks which user
 * runs the other end, and only then writes the command and reads until a whole line has come. One
 * deadline taken before connecting covers all these steps, so a slow connect leaves less time for
 * the answer. RunControl prints the outcome and turns it into an exit code.
 */
#include "platform/quotes/ControlClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/quotes/LoopbackAddress.h"
#include "platform/quotes/LoopbackPeer.h"
#include "platform/quotes/Wire.h"

namespace vx::quotes {

namespace {

using Clock = std::chrono::steady_clock;

// %g drops trailing zeros: 1500 gives "1.5" and 2000 gives "2".
std::string Seconds(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", ms / 1000.0);
  return text;
}

// Never negative, because poll takes a negative timeout as a wait without end. A deadline already
// past gives 0, with which poll only looks and returns.
int MsLeft(Clock::time_point until) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return ms > 0 ? int(ms) : 0;
}

}  // namespace

TControlAnswer SendControl(const std::string& address, const std::vector<std::string>& command,
                           int timeoutMs) {
  TControlAnswer answer;
  sockaddr_in a{};
  if (!ParseAddress(address, a)) {
    answer.Text = "\"" + address + "\" is not an address (HOST:PORT)";
    return answer;
  }
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const int fd = ConnectWithin(a, timeoutMs);
  if (fd < 0) {
    answer.Text = "cannot reach " + address + ": " +
                  (errno == ETIMEDOUT ? "no connection within " + Seconds(timeoutMs) + " s"
                                      : std::string(std::strerror(errno)));
    return answer;
  }
  // Closes the socket on each of the returns below.
  struct Closer {
    int Fd;
    ~Closer() { ::close(Fd); }
  } closer{fd};
  // Commands go only to a server this user runs, once it has taken the connection. One of this
  // user's that has already ended the connection (it refused it) is only heard, for its reason.
  const TPeer server = WaitForPeer(fd, MsLeft(until));
  const long long self = ::geteuid();
  // WaitForPeer gives this back only when the time left is too short for another look, so it is
  // told as a timeout.
  if (server.User == kPeerNotAccepted) {
    answer.Text = "no answer from " + address + " within " + Seconds(timeoutMs) + " s";
    return answer;
  }
  if (server.User != self) {
    answer.Text = address + (server.User == kPeerUnknown
                                 ? " is served by a process whose owner cannot be told"
                                 : " is served by a process of another user");
    return answer;
  }
  std::vector<std::string> tokens{"CTL"};
  tokens.insert(tokens.end(), command.begin(), command.end());
  const std::string line = JoinTokens(tokens) + "\n";
  // For a server that is no longer live the whole line counts as sent, so the loop never asks for
  // POLLOUT and only reads.
  std::size_t sent = server.Live ? 0 : line.size();
  std::string buffer;
  std::vector<std::string> lines;
  while (lines.empty()) {
    // POLLOUT is asked for only while something is unsent. A socket with room is writable at once,
    // so asking longer would make poll return over and over without waiting.
    pollfd p{fd, short(POLLIN | (sent < line.size() ? POLLOUT : 0)), 0};
    const int ready = ::poll(&p, 1, MsLeft(until));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      answer.Text = "no answer from " + address + " within " + Seconds(timeoutMs) + " s";
      return answer;
    }
    if ((p.revents & POLLOUT) && sent < line.size()) {
      // MSG_NOSIGNAL makes a connection closed by the server an error here instead of a SIGPIPE
      // that ends the program. A partial send advances sent, and the rest goes in a later round.
      const ssize_t n =
          ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += std::size_t(n);
    }
    // A hang-up or an error also goes on to recv, which tells the end of the connection or its
    // cause.
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) {
      answer.Text = address + " closed the connection without an answer" +
                    (n < 0 ? std::string(": ") + std::strerror(errno) : std::string());
      return answer;
    }
    buffer.append(chunk, std::size_t(n));
    if (!TakeLines(buffer, lines)) {
      answer.Text = address + " sent a line longer than " + std::to_string(kMaxLineLength) + " bytes";
      return answer;
    }
    // A status line in place of the answer tells why the server ends the connection.
    for (const std::string& l : lines) {
      // The third token is the reason; a STATUS line with fewer tokens is told as "no reason".
      const auto t = SplitTokens(l);
      if (!t.empty() && t[0] == "STATUS") {
        answer.Text = address + " ended the connection: " + (t.size() >= 3 ? t[2] : "no reason");
        return answer;
      }
    }
    // A server that no longer listens sent nothing that answers this command.
    if (!server.Live) lines.clear();
  }
  const auto reply = SplitTokens(lines[0]);
  // CTLERR is an answer too: Answered is true and Accepted stays false. Only the first line is
  // looked at.
  answer.Answered = !reply.empty() && (reply[0] == "CTLOK" || reply[0] == "CTLERR");
  answer.Accepted = !reply.empty() && reply[0] == "CTLOK";
  answer.Text = reply.size() >= 2 ? reply[1] : std::string();
  if (!answer.Answered) answer.Text = address + " gave no control answer: " + lines[0];
  return answer;
}

int RunControl(const std::string& address, const std::vector<std::string>& command,
               int timeoutMs) {
  const TControlAnswer answer = SendControl(address, command, timeoutMs);
  if (answer.Answered)
    std::printf("%s\n", answer.Text.c_str());
  else
    std::fprintf(stderr, "vxquoted: %s\n", answer.Text.c_str());
  // A command the server refused also exits 1, though its text went to standard output.
  return answer.Accepted ? 0 : 1;
}

}  // namespace vx::quotes
