/*
 * Loads the data file and serves it on the calling thread. The port is told only once the socket
 * listens and the handlers are set, so whoever waits for it can connect or send SIGTERM at once. A
 * failed load, listen or port file ends the start.
 */
#include "platform/quotes/server/ServerProgram.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "platform/fs/AtomicFile.h"
#include "platform/quotes/server/QuoteServer.h"

namespace vx::quotes {

namespace {

void OnSignal(int) { TQuoteServer::Stop(); }

// Every connection takes a descriptor: as many as the system lets this user have.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    // Raising the soft limit up to the hard one needs no privilege.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int RunQuoteServer(const TServeOptions& options, const THistoryReader& readHistory) {
  TQuoteBook book;
  TServerSettings settings;
  std::string error;
  if (!LoadDataFile(options.DataFile, readHistory, book, settings, error)) {
    std::fprintf(stderr, "vxquoted: %s\n", error.c_str());
    return 1;
  }
  // Below 0 means not given, so a 0 still overrides the file's pace.
  if (options.PaceMs >= 0) settings.PaceMs = options.PaceMs;
  RaiseDescriptorLimit();
  TQuoteServer server(std::move(book), std::move(settings));
  if (!server.Listen(options.Port, error)) {
    std::fprintf(stderr, "vxquoted: %s\n", error.c_str());
    return 1;
  }
  // No SA_RESTART: a signal wakes the loop's wait, which then sees the stop.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  if (!options.PortFile.empty()) {
    try {
      // Asks the server, since options.Port may be 0.
      WriteFileAtomically(options.PortFile, std::to_string(server.Port()) + "\n");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vxquoted: %s\n", e.what());
      return 1;
    }
  }
  std::printf("vxquoted: listening on 127.0.0.1:%d\n", server.Port());
  // Standard output into a pipe is buffered, and Run would hold the line back until it returns.
  std::fflush(stdout);
  server.Run();
  return 0;
}

}  // namespace vx::quotes
