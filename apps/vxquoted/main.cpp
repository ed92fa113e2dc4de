// vxquoted: the quote server that stands in for the live quote service on this machine.
//   vxquoted [--port N] [--port-file FILE] [--pace MS] DATAFILE
//       serves the data file on 127.0.0.1:N (7495; 0 picks a free port) and prints
//       "vxquoted: listening on 127.0.0.1:PORT"; --port-file writes the port into FILE;
//       --pace overrides the replay pace (0: no replay)
//   vxquoted ctl HOST:PORT COMMAND [ARGUMENT...]
//       sends one control command and prints the answer (exit 0 when it was accepted)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/live/QuoteHistory.h"
#include "platform/quotes/server/DataFile.h"
#include "platform/quotes/server/QuoteServer.h"
#include "platform/quotes/Wire.h"
#include "platform/fs/AtomicFile.h"

namespace vx {

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vxquoted [--port N] [--port-file FILE] [--pace MS] DATAFILE\n"
               "       vxquoted ctl HOST:PORT COMMAND [ARGUMENT...]\n");
  return 2;
}

void OnSignal(int) { vx::quotes::TQuoteServer::Stop(); }

int Control(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string address = argv[2];
  const auto colon = address.rfind(':');
  long long port = 0;
  if (colon == std::string::npos || !vx::quotes::ParseIntToken(address.substr(colon + 1), port))
    return Usage();
  std::string host = address.substr(0, colon);
  if (host.empty() || host == "localhost") host = "127.0.0.1";
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) return Usage();
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
    std::fprintf(stderr, "vxquoted: cannot reach %s\n", address.c_str());
    return 1;
  }
  std::vector<std::string> tokens{"CTL"};
  for (int i = 3; i < argc; ++i) tokens.emplace_back(argv[i]);
  const std::string line = vx::quotes::JoinTokens(tokens) + "\n";
  if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) return 1;
  std::string buffer;
  std::vector<std::string> lines;
  char chunk[4096];
  while (lines.empty()) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    buffer.append(chunk, std::size_t(n));
    vx::quotes::TakeLines(buffer, lines);
  }
  ::close(fd);
  if (lines.empty()) return 1;
  const auto reply = vx::quotes::SplitTokens(lines[0]);
  if (reply.size() >= 2) std::printf("%s\n", reply[1].c_str());
  return !reply.empty() && reply[0] == "CTLOK" ? 0 : 1;
}

}  // namespace

}  // namespace vx

using namespace vx;

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "ctl") == 0) return Control(argc, argv);
  int port = 7495, pace = -1;
  std::string portFile, dataFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--port" || a == "--pace" || a == "--port-file") && i + 1 < argc) {
      const std::string v = argv[++i];
      long long n = 0;
      if (a == "--port-file")
        portFile = v;
      else if (!vx::quotes::ParseIntToken(v, n) || n < 0)
        return Usage();
      else
        (a == "--port" ? port : pace) = int(n);
    } else if (!a.empty() && a[0] != '-' && dataFile.empty()) {
      dataFile = a;
    } else {
      return Usage();
    }
  }
  if (dataFile.empty() || port > 65535) return Usage();

  vx::quotes::TQuoteBook book;
  vx::quotes::TServerSettings settings;
  std::string error;
  if (!vx::quotes::LoadDataFile(dataFile, vx::quotes::ReadTxtHistory, book, settings, error)) {
    std::fprintf(stderr, "vxquoted: %s\n", error.c_str());
    return 1;
  }
  if (pace >= 0) settings.PaceMs = pace;
  vx::quotes::TQuoteServer server(std::move(book), std::move(settings));
  if (!server.Listen(port, error)) {
    std::fprintf(stderr, "vxquoted: %s\n", error.c_str());
    return 1;
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  if (!portFile.empty()) {
    try {
      vx::WriteFileAtomically(portFile, std::to_string(server.Port()) + "\n");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vxquoted: %s\n", e.what());
      return 1;
    }
  }
  std::printf("vxquoted: listening on 127.0.0.1:%d\n", server.Port());
  std::fflush(stdout);
  server.Run();
  return 0;
}
